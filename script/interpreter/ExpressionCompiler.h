// Compiles parts of a running token list into the forms of CompiledExpression.h: the same
// grammar the token evaluator reads, for the parts that can be compiled; anything else ends
// the compile. Which words are variables comes from what earlier readings marked.
#pragma once

#include "script/interpreter/BasicNumbers.h"
#include "script/interpreter/BinaryLevels.h"
#include "script/interpreter/CompiledExpression.h"
#include "script/tokens/SharedTokenArray.h"

#include <cstdint>
#include <vector>

namespace compiledforms {

// The state of a list position in a table of compiled forms, besides the index of its form:
// the first meeting only teaches which words are variables, the second compiles.
constexpr std::int32_t kNeverMet = -1;
constexpr std::int32_t kMetOnce = -2;
constexpr std::int32_t kNotCompiled = -3;

// The state of the position, the table grown to the list's size when needed.
inline std::int32_t& StateAt(std::vector<std::int32_t>& table, std::size_t position, std::size_t listSize)
{
    if (table.size() < listSize)
        table.resize(listSize, kNeverMet);
    return table[position];
}

// Deeper expressions are left to the token evaluator, which counts its nesting.
constexpr int kMaxCompiledNesting = 64;

// Mirrors the token evaluator's grammar over the list, from a position on, for the parts it can
// compile; anything else ends the compile.
class ExpressionCompiler {
public:
    ExpressionCompiler(const SharedTokenArray& tokens, const std::vector<std::uint8_t>& plainWords,
                       std::uint8_t variableMark)
        : m_tokens(tokens), m_plainWords(plainWords), m_variableMark(variableMark)
    {
    }

    // The binary levels from level to the tightest, as EvalBinaryLevels reads them.
    bool Levels(int& position, int level, CompiledNode& node)
    {
        if (++m_nesting > kMaxCompiledNesting)
            return false;
        if (!Operand(position, node.first))
            return false;
        for (;;) {
            int op = Type(position);
            const int opLevel = basiclevels::BinaryLevelOf(op);
            if (opLevel < level) {
                --m_nesting;
                return true;
            }
            CompiledRun run{opLevel, {}};
            do {
                CompiledStep step;
                step.op = op;
                step.opPosition = position++;
                if (!Levels(position, opLevel + 1, step.right.emplace_back()))
                    return false;
                step.following = position;
                run.steps.push_back(std::move(step));
                op = Type(position);
            } while (basiclevels::BinaryLevelOf(op) == opLevel);
            node.runs.push_back(std::move(run));
        }
    }

    int Type(int position) const
    {
        const auto index = static_cast<std::size_t>(position);
        return index < m_tokens.size() ? m_tokens[index].type : TT_EOF;
    }

private:
    bool IsVariableWord(int position) const
    {
        const auto index = static_cast<std::size_t>(position);
        return Type(position) == TT_WORD && index < m_plainWords.size() && (m_plainWords[index] & m_variableMark) != 0;
    }

    // EvalOperand.
    bool Operand(int& position, CompiledOperand& operand)
    {
        if (IsVariableWord(position))
            return Variable(position, operand);
        return Parenthesized(position, operand);
    }

    // EvalParenthesizedToken: the inside is a whole expression without a conditional.
    bool Parenthesized(int& position, CompiledOperand& operand)
    {
        if (Type(position) != '(')
            return Primary(position, operand);
        int inside = position + 1;
        if (!Levels(inside, basiclevels::LEVEL_LOGICAL, operand.inner.emplace_back()) || Type(inside) != ')')
            return false;
        operand.kind = CompiledOperand::Kind::Parenthesized;
        operand.after = {inside + 1, false};
        position = inside + 1;
        return true;
    }

    // EvalPrimaryToken for numbers, variables and the minus sign.
    bool Primary(int& position, CompiledOperand& operand)
    {
        const int type = Type(position);
        if (type == TT_INTEGER || type == TT_REAL) {
            const double value = m_tokens[static_cast<std::size_t>(position)].value;
            operand.kind = type == TT_INTEGER ? CompiledOperand::Kind::Integer : CompiledOperand::Kind::Real;
            operand.integer = scriptmath::DoubleToInt(value);
            operand.real = scriptmath::DoubleToFloat(value);
            operand.after = {++position, false};
            return true;
        }
        if (IsVariableWord(position))
            return Variable(position, operand);
        if (type != '-' || ++m_nesting > kMaxCompiledNesting)
            return false;
        ++position;
        CompiledNode& negated = operand.inner.emplace_back();
        if (!Parenthesized(position, negated.first))
            return false;
        --m_nesting;
        operand.kind = CompiledOperand::Kind::Negated;
        operand.after = negated.first.after;
        return true;
    }

    // ReadVariable for a plain name or an element of one index.
    bool Variable(int& position, CompiledOperand& operand)
    {
        operand.word = position;
        if (Type(position + 1) != '[') {
            operand.kind = CompiledOperand::Kind::Variable;
            operand.after = {position + 1, true};
            ++position;
            return true;
        }
        int index = position + 2;
        if (Type(index) == ']' || !Levels(index, basiclevels::LEVEL_ADDITIVE, operand.inner.emplace_back()) ||
            Type(index) != ']' || Type(index + 1) == '[')
            return false;
        operand.kind = CompiledOperand::Kind::Element;
        operand.after = {index + 1, true};
        position = index + 1;
        return true;
    }

    const SharedTokenArray& m_tokens;
    const std::vector<std::uint8_t>& m_plainWords;
    std::uint8_t m_variableMark;
    int m_nesting = 0;
};

}  // namespace compiledforms
