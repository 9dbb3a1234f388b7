// Expressions compiled by list position: the second time an expression of the running token
// list is evaluated, it is compiled when every part of it can be (see CompiledExpression.h), and
// from then on it runs without its tokens being read again. Which words are variables is what
// the first evaluation learnt; the compiled expressions are forgotten together with it.
#include "script/interpreter/Basic.h"

#include "script/interpreter/BasicNumbers.h"
#include "script/interpreter/BinaryLevels.h"
#include "script/interpreter/CompiledExpression.h"
#include "script/interpreter/ExpressionCompiler.h"
#include "script/interpreter/NumberOperators.h"

#include <utility>

using namespace basiclevels;
using namespace compiledforms;

void CBasic::EvalLevels(_Variable& out, int level)
{
    if (!EvalCompiled(out, level))
        EvalBinaryLevels(out, level);
}

bool CBasic::EvalCompiled(_Variable& out, int level)
{
    if (!m_Tokenizer.IsListInUse() || NameTablesChanged())
        return false;
    // The expression starts at the next token of the list, or at the token just given back
    // when it was read from the list.
    int start = m_Tokenizer.m_nListIndex;
    if (m_Tokenizer.m_bTokenPushedBack) {
        if (m_Tokenizer.CurrentListIndex() != start - 1)
            return false;
        --start;
    }
    const SharedTokenArray& tokens = std::as_const(m_Tokenizer.m_Tokens);
    const auto position = static_cast<std::size_t>(start);
    if (position >= tokens.size())
        return false;
    std::int32_t& state = StateAt(m_pWords->expressionAt, position, tokens.size());
    if (state == kNeverMet) {
        state = kMetOnce;
        return false;
    }
    if (state == kMetOnce && m_bPlainPath)
        state = kNotCompiled;
    if (state == kMetOnce) {
        auto compiled = std::make_unique<CompiledExpression>();
        ExpressionCompiler compiler(tokens, m_pWords->plainWords, PLAIN_IN_EXPRESSION);
        int end = start;
        if (!compiler.Levels(end, level, compiled->root)) {
            state = kNotCompiled;
            return false;
        }
        compiled->level = level;
        compiled->nesting = NestingBound(compiled->root) + 1;
        compiled->terminator = end;
        compiled->terminatorIsLineEnd = compiler.Type(end) == TT_EOL;
        state = static_cast<std::int32_t>(m_pWords->compiledExpressions.size());
        m_pWords->compiledExpressions.push_back(std::move(compiled));
    }
    if (state < 0)
        return false;
    const CompiledExpression& expression = *m_pWords->compiledExpressions[static_cast<std::size_t>(state)];
    // Where line ends do not count, the expression may go on past the line end that ended it; the
    // token evaluator counts the nesting that may be too deep.
    if (expression.level != level || (expression.terminatorIsLineEnd && !m_Tokenizer.m_bEolSignificant) ||
        !NestingGuard::Allows(expression.nesting))
        return false;
    RunCompiledNode(expression.root, out);
    StopAt({expression.terminator, true});
    return true;
}

void CBasic::ForgetPlainWords()
{
    ForgetShared(m_pWords, [](LearntWords& words) { words.Clear(); });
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

inline void CBasic::RunOperand(const CompiledOperand& operand, _Variable& out)
{
    if (operand.kind == CompiledOperand::Kind::Integer) {
        out.type = VAR_INT;
        out.iValue = operand.integer;
        return;
    }
    if (operand.kind == CompiledOperand::Kind::Variable) {
        if (const _Variable* remembered = RememberedVariableAt(operand.word)) {
            out.CopyFrom(*remembered, kRoomToJoin, &m_TextPace);
            AfterLongText(out.text);
            return;
        }
    }
    RunCompiledOperand(operand, out);
}

void CBasic::RunCompiledNode(const CompiledNode& node, _Variable& out)
{
    RunOperand(node.first, out);
    if (!node.runs.empty())
        RunCompiledRuns(node, out);
}

void CBasic::RunCompiledRuns(const CompiledNode& node, _Variable& out)
{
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
            // A right operand without operators of its own, the most common, is read at once.
            const CompiledNode& right = step.right.front();
            if (right.runs.empty())
                RunOperand(right.first, scratch);
            else
                RunCompiledNode(right, scratch);
            // Plain numbers neither fail nor warn: nobody looks at the tokenizer.
            if (!scriptmath::ApplyNumberOperator(step.op, out, scratch)) {
                StopAt({step.following, true});
                ApplyOperator(step.op, out, scratch);
            }
            if (protectedLeft)
                DeleteTemp2Array();
        }
    }
}

// Every kind of operand; RunOperand takes the most common ones without a call.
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
    case CompiledOperand::Kind::Variable:
        if (const _Variable* remembered = RememberedVariableAt(operand.word)) {
            out.CopyFrom(*remembered, kRoomToJoin, &m_TextPace);
            AfterLongText(out.text);
        } else {
            ReadCompiledVariable(operand, out);
        }
        return;
    case CompiledOperand::Kind::Element:
        ReadCompiledElement(operand, out);
        return;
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

void CBasic::ReadCompiledVariable(const CompiledOperand& operand, _Variable& out)
{
    const std::string& name = std::as_const(m_Tokenizer.m_Tokens)[static_cast<std::size_t>(operand.word)].text;
    if (const _Variable* found = LookUpVariableAt(operand.word, name)) {
        out.CopyFrom(*found, kRoomToJoin, &m_TextPace);
        AfterLongText(out.text);
        return;
    }
    StopAt(operand.after);
    ReadNamedVariable(name, operand.word, out);
}

void CBasic::ReadCompiledElement(const CompiledOperand& operand, _Variable& out)
{
    _Variable indexValue;
    RunCompiledNode(operand.inner.front(), indexValue);
    // The index passes through single precision, as ReadIndexValue takes it.
    const int index = scriptmath::FloatToInt(indexValue.GetFloat());
    const std::string& word = std::as_const(m_Tokenizer.m_Tokens)[static_cast<std::size_t>(operand.word)].text;
    if (m_Variables.CopyElement(word, index, out, kRoomToJoin, &m_TextPace)) {
        AfterLongText(out.text);
        return;
    }
    StopAt(operand.after);
    std::string name = word;
    AppendIndex(name, index);
    ReadNamedVariable(name, -1, out);
}
