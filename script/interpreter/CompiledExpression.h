// An expression of a running token list, compiled once it is met a second time, so that a loop
// evaluates it without reading its tokens again. Only expressions made of numbers, variables,
// elements with one index, parentheses, minus signs and binary operators are compiled: the
// nodes keep the shape in which the token evaluator climbs the precedence levels, so that a
// compiled expression applies the same operators to the same values in the same order. Each
// node remembers the list positions at which the token evaluator would stand when it reads a
// variable or applies an operator, so that messages, warnings and the statement that follows
// see the tokenizer exactly where they would have seen it.
#pragma once

#include <algorithm>
#include <vector>

struct CompiledNode;

// Where the token evaluator stands after a part of the expression: the list position after the
// last token it read, and whether it read the token there and gave it back.
struct TokenStop {
    int position = 0;
    bool readAndGivenBack = false;
};

struct CompiledOperand {
    enum class Kind { Integer, Real, Variable, Element, Parenthesized, Negated };
    Kind kind = Kind::Integer;
    int integer = 0;
    float real = 0.0f;
    int word = 0;  // list position of a variable's or an element's name
    // The index of an element, the inside of parentheses or the negated operand.
    std::vector<CompiledNode> inner;
    TokenStop after;  // where the evaluator stands once the operand is read
};

// The operators of one precedence level that follow each other, with their right operands: the
// token evaluator gives them one scratch value for all their right operands.
struct CompiledStep {
    int op = 0;
    int opPosition = 0;  // list position of the operator
    std::vector<CompiledNode> right;  // one node
    int following = 0;   // list position of the token after the right operand
};

struct CompiledRun {
    int level = 0;
    std::vector<CompiledStep> steps;
};

// One climb over the binary levels from a level to the tightest.
struct CompiledNode {
    CompiledOperand first;
    std::vector<CompiledRun> runs;
};

// A bound of the levels of nesting that the token evaluator counts for the node: at most one
// for its climb and one for a primary at each level of the compiled form, and one for a number.
inline int NestingBound(const CompiledNode& node)
{
    int deepest = node.first.inner.empty() ? 0 : NestingBound(node.first.inner.front());
    for (const CompiledRun& run : node.runs) {
        for (const CompiledStep& step : run.steps)
            deepest = std::max(deepest, NestingBound(step.right.front()));
    }
    return deepest + 2;
}

struct CompiledExpression {
    int level = 0;        // the loosest level it was compiled for
    int nesting = 0;      // at most the levels of nesting the token evaluator would count
    int terminator = 0;   // list position of the token that ends it
    bool terminatorIsLineEnd = false;
    CompiledNode root;
};

// An assignment statement of one line, target = value, whose target is a plain variable or an
// element of one index and whose value compiled.
struct CompiledAssignment {
    int word = 0;          // list position of the target's name
    bool element = false;  // the target is word[index]
    CompiledNode index;    // the element's index, at the additive level
    int valueStart = 0;    // list position of the value's first token
    CompiledNode value;
    int lineEnd = 0;       // list position of the line end after the value
    int nesting = 0;       // as CompiledExpression's, for the index and the value
};
