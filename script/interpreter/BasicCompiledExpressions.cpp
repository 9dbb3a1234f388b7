// Expressions compiled by list position: the second time an expression of the running token
// list is evaluated, it is compiled when every part of it can be (see CompiledExpression.h), and
// from then on it runs without its tokens being read again. Which words are variables is what
// the first evaluation learnt; the compiled expressions are forgotten together with it.
#include "script/interpreter/Basic.h"

#include "script/interpreter/BasicNumbers.h"
#include "script/interpreter/BinaryLevels.h"
#include "script/interpreter/CompiledExpression.h"

#include <utility>

using namespace basiclevels;

namespace {

// States of a list position in m_ExpressionAt besides the index of its compiled expression.
constexpr std::int32_t kNeverEvaluated = -1;
constexpr std::int32_t kEvaluatedOnce = -2;
constexpr std::int32_t kNotCompiled = -3;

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
            const int opLevel = BinaryLevelOf(op);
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
            } while (BinaryLevelOf(op) == opLevel);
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
        if (!Levels(inside, LEVEL_LOGICAL, operand.inner.emplace_back()) || Type(inside) != ')')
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
        if (type != '-')
            return false;
        ++position;
        CompiledNode& negated = operand.inner.emplace_back();
        if (!Parenthesized(position, negated.first))
            return false;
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
        if (Type(index) == ']' || !Levels(index, LEVEL_ADDITIVE, operand.inner.emplace_back()) ||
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

}  // namespace

void CBasic::EvalLevels(_Variable& out, int level)
{
    if (!EvalCompiled(out, level))
        EvalBinaryLevels(out, level);
}

bool CBasic::EvalCompiled(_Variable& out, int level)
{
    if (m_Tokenizer.m_bTokenPushedBack || !m_Tokenizer.IsListInUse() || NameTablesStamp() != m_nPlainWordsStamp)
        return false;
    const SharedTokenArray& tokens = std::as_const(m_Tokenizer.m_Tokens);
    const auto position = static_cast<std::size_t>(m_Tokenizer.m_nListIndex);
    if (position >= tokens.size())
        return false;
    if (m_ExpressionAt.size() < tokens.size())
        m_ExpressionAt.resize(tokens.size(), kNeverEvaluated);
    std::int32_t& state = m_ExpressionAt[position];
    if (state == kNeverEvaluated) {
        state = kEvaluatedOnce;
        return false;
    }
    if (state == kEvaluatedOnce) {
        auto compiled = std::make_unique<CompiledExpression>();
        ExpressionCompiler compiler(tokens, m_PlainWords, PLAIN_IN_EXPRESSION);
        int end = static_cast<int>(position);
        if (!compiler.Levels(end, level, compiled->root)) {
            state = kNotCompiled;
            return false;
        }
        compiled->level = level;
        compiled->terminator = end;
        compiled->terminatorIsLineEnd = compiler.Type(end) == TT_EOL;
        state = static_cast<std::int32_t>(m_CompiledExpressions.size());
        m_CompiledExpressions.push_back(std::move(compiled));
    }
    if (state < 0)
        return false;
    const CompiledExpression& expression = *m_CompiledExpressions[static_cast<std::size_t>(state)];
    // Where line ends do not count, the expression may go on past the line end that ended it.
    if (expression.level != level || (expression.terminatorIsLineEnd && !m_Tokenizer.m_bEolSignificant))
        return false;
    RunCompiledNode(expression.root, out);
    StopAt({expression.terminator, true});
    return true;
}

void CBasic::ForgetPlainWords()
{
    m_PlainWords.clear();
    m_ExpressionAt.clear();
    m_CompiledExpressions.clear();
}

void CBasic::StopAt(const TokenStop& stop)
{
    m_Tokenizer.m_bTokenPushedBack = 0;
    if (!stop.readAndGivenBack) {
        m_Tokenizer.SkipTo(stop.position);
        return;
    }
    // Reading the token there serves it in place, unless it is a line end that does not count.
    const auto position = static_cast<std::size_t>(stop.position);
    if (std::as_const(m_Tokenizer.m_Tokens)[position].type == TT_EOL && !m_Tokenizer.m_bEolSignificant) {
        m_Tokenizer.SkipTo(stop.position);
        Next();
    } else {
        m_Tokenizer.SkipTo(stop.position + 1);
    }
    PushBack();
}

void CBasic::RunCompiledNode(const CompiledNode& node, _Variable& out)
{
    const NestingGuard nesting(*this);
    RunCompiledOperand(node.first, out);
    for (const CompiledRun& run : node.runs) {
        // As in EvalBinaryLevels: one scratch value for the run, no protection at the shift level.
        const bool protectTemp = run.level != LEVEL_SHIFT;
        _Variable scratch;
        for (const CompiledStep& step : run.steps) {
            bool protectedLeft = false;
            if (protectTemp && out.IsRef()) {
                StopAt({step.opPosition + 1, false});
                protectedLeft = ProtectTempArray(out);
            }
            RunCompiledNode(step.right.front(), scratch);
            // Plain numbers neither fail nor warn: nobody looks at the tokenizer.
            if (!ApplyNumberOperator(step.op, out, scratch)) {
                StopAt({step.following, true});
                ApplyOperator(step.op, out, scratch);
            }
            if (protectedLeft)
                DeleteTemp2Array();
        }
    }
}

void CBasic::RunCompiledOperand(const CompiledOperand& operand, _Variable& out)
{
    switch (operand.kind) {
    case CompiledOperand::Kind::Integer:
        out.type = VAR_INT;
        out.iValue = operand.integer;
        return;
    case CompiledOperand::Kind::Real:
        out.type = VAR_FLOAT;
        out.fValue = operand.real;
        return;
    case CompiledOperand::Kind::Variable: {
        const std::string& name = std::as_const(m_Tokenizer.m_Tokens)[static_cast<std::size_t>(operand.word)].text;
        if (const _Variable* found = FindVariableAt(operand.word, name)) {
            out = *found;
            return;
        }
        StopAt(operand.after);
        ReadNamedVariable(name, operand.word, out);
        return;
    }
    case CompiledOperand::Kind::Element: {
        _Variable indexValue;
        RunCompiledNode(operand.inner.front(), indexValue);
        // The index passes through single precision, as ReadIndexValue takes it.
        const int index = scriptmath::FloatToInt(indexValue.GetFloat());
        const std::string& word = std::as_const(m_Tokenizer.m_Tokens)[static_cast<std::size_t>(operand.word)].text;
        if (const _Variable* element = m_Variables.FindElement(word, index)) {
            out = *element;
            return;
        }
        StopAt(operand.after);
        std::string name = word;
        AppendIndex(name, index);
        ReadNamedVariable(name, -1, out);
        return;
    }
    case CompiledOperand::Kind::Parenthesized:
        RunCompiledNode(operand.inner.front(), out);
        return;
    case CompiledOperand::Kind::Negated:
        RunCompiledNode(operand.inner.front(), out);
        if (out.type != VAR_INT && out.type != VAR_FLOAT)
            StopAt(operand.after);
        NegateValue(out);
        return;
    }
}
