// The expression evaluator: precedence climbing straight over the token stream, evaluating
// into the destination it is given, with the results of one function per precedence level.
// What cannot change during a run (which words are variables, where each variable lives) is
// remembered by list position, and an expression met again is compiled from what the first
// reading learnt (BasicCompiledExpressions.cpp); anything not compiled is read from its tokens
// on every pass.
#include "script/interpreter/Basic.h"

#include "platform/files/NumberText.h"
#include "script/interpreter/BasicArrayNames.h"
#include "script/interpreter/BasicNumbers.h"
#include "script/interpreter/BinaryLevels.h"
#include "script/tokens/LineMarkers.h"

#include <array>
#include <charconv>
#include <string_view>
#include <vector>

using namespace basiclevels;

namespace {

// A string literal that spans lines carries the line markers of the lines it crosses.
void TakeStringLiteral(_Variable& out, const std::string& text)
{
    out.type = VAR_STRING;
    if (text.find("\nbRkPt") != std::string::npos)
        out.text = StripBreakPointMarkers(text);
    else
        out.text = text;
}

enum class LiteralWord { None, Raw, True, False, Null };

// The words with a meaning of their own in an expression, recognised without a string compare
// per candidate.
LiteralWord ClassifyWord(std::string_view word)
{
    using namespace std::string_view_literals;
    switch (word.size()) {
    case 2:
        return word == "_R"sv ? LiteralWord::Raw : LiteralWord::None;
    case 3:
        return word == "nil"sv ? LiteralWord::False : LiteralWord::None;
    case 4:
        if (word == "true"sv || word == "TRUE"sv)
            return LiteralWord::True;
        if (word == "NULL"sv || word == "null"sv)
            return LiteralWord::Null;
        return LiteralWord::None;
    case 5:
        return word == "false"sv || word == "FALSE"sv ? LiteralWord::False : LiteralWord::None;
    default:
        return LiteralWord::None;
    }
}

}  // namespace

namespace {

// A level of nesting takes about half a kilobyte of stack in an optimised build and a few times
// that under the sanitizers: a thousand levels leave a wide margin in the smallest stack a run
// has, while no script written by hand comes near them.
constexpr int kMaxExpressionNesting = 1000;
thread_local int tExpressionNesting = 0;

}  // namespace

CBasic::NestingGuard::NestingGuard(CBasic& basic)
{
    if (tExpressionNesting >= kMaxExpressionNesting)
        basic.Fail(platform::CFormat("Expression nested too deeply: more than %d levels", kMaxExpressionNesting));
    ++tExpressionNesting;
}

CBasic::NestingGuard::~NestingGuard() { --tExpressionNesting; }

bool CBasic::NestingGuard::Allows(int levels) { return tExpressionNesting + levels <= kMaxExpressionNesting; }

// The binary levels from `level` to the tightest, as if each level were a function of its own
// over the next tighter one: the first operand into out, then each level's run of operators
// from the tightest level outwards. The right operands of a run go into a scratch value that
// lives as long as the run, so a right operand that sets only some of its fields carries the
// other fields of the previous one. Climbing straight to the level of the operator that follows
// an operand spares the descent through every level for each operand.
void CBasic::EvalBinaryLevels(_Variable& out, int level)
{
    const NestingGuard nesting(*this);
    EvalOperand(out);
    for (;;) {
        int op = Next();
        const int opLevel = BinaryLevelOf(op);
        if (opLevel < level) {
            PushBack();
            return;
        }
        // The shift level does not protect a temporary left operand: {1, 2} << {3} is too complex.
        const bool protectTemp = opLevel != LEVEL_SHIFT;
        _Variable scratch;
        do {
            const bool protectedLeft = protectTemp && out.IsRef() && ProtectTempArray(out);
            EvalBinaryLevels(scratch, opLevel + 1);
            ApplyOperator(op, out, scratch);
            if (protectedLeft)
                DeleteTemp2Array();
            op = Next();
        } while (BinaryLevelOf(op) == opLevel);
        PushBack();
    }
}

void CBasic::EvalExpression(_Variable& out)
{
    EvalLogical(out);
    if (Next() != '?') {
        PushBack();
        return;
    }
    // The branches are whole expressions: a chain of "?" nests as deep as parentheses do.
    const NestingGuard nesting(*this);
    // Both branches are evaluated, with all their side effects.
    if (out.type == VAR_INT) {
        const int condition = out.iValue;
        _Variable ifTrue;
        EvalExpression(ifTrue);
        if (Next() != ':')
            Fail("Conditional operator error. Expecting ':' operand1 ? operand2 \a08,04:\a00,04 " + Describe());
        _Variable ifFalse;
        EvalExpression(ifFalse);
        const _Variable& chosen = condition != 0 ? ifTrue : ifFalse;
        out.type = chosen.type;
        out.iValue = chosen.iValue;
        out.fValue = chosen.fValue;
        out.text = chosen.text;
    } else if (out.IsRef()) {
        _Variable ifTrue;
        EvalExpression(ifTrue);
        if (Next() != ':')
            Fail("Conditional operator error. Expecting ':' operand1[] ? operand2[] \a08,04:\a00,04 " + Describe());
        _Variable ifFalse;
        EvalExpression(ifFalse);
        ArrayConditional(&out, &ifTrue, &ifFalse);
    } else {
        Fail("Conditional operator error. The expression before ? must be of integer type or array[]:" +
             out.FormatTyped());
    }
    Next();
    PushBack();
}

void CBasic::EvalLogical(_Variable& out) { EvalLevels(out, LEVEL_LOGICAL); }
void CBasic::EvalComparison(_Variable& out) { EvalLevels(out, LEVEL_COMPARISON); }
void CBasic::EvalShift(_Variable& out) { EvalLevels(out, LEVEL_SHIFT); }
void CBasic::EvalAdditive(_Variable& out) { EvalLevels(out, LEVEL_ADDITIVE); }
void CBasic::EvalMultiplicative(_Variable& out) { EvalLevels(out, LEVEL_MULTIPLICATIVE); }
void CBasic::EvalPower(_Variable& out) { EvalLevels(out, LEVEL_POWER); }

// The operand that opens a binary level. The words known to be variables, most operands, are
// read here without the calls of the general way.
void CBasic::EvalOperand(_Variable& out)
{
    const int tok = Next();
    if (tok == TT_WORD && m_Tokenizer.TextStaysPut() && IsPlainWord(PLAIN_IN_EXPRESSION)) {
        ReadVariable(TokenString(), m_Tokenizer.m_nListIndex - 1, out);
        return;
    }
    EvalParenthesizedToken(out, tok);
}

void CBasic::EvalParenthesized(_Variable& out) { EvalParenthesizedToken(out, Next()); }

void CBasic::EvalParenthesizedToken(_Variable& out, int first)
{
    if (first != '(') {
        EvalPrimaryToken(out, first);
        return;
    }
    EvalExpression(out);
    const int tok = Next();
    if (tok == ')')
        return;
    if (tok == '=')
        Fail("Wrong use of assign '=' operand. For boolean 'is equal' use '==' ");
    Fail("Missing matching ')', found:  " + Describe());
}

void CBasic::EvalPrimary(_Variable& out) { EvalPrimaryToken(out, Next()); }

void CBasic::EvalPrimaryToken(_Variable& out, int tok)
{
    const NestingGuard nesting(*this);
    switch (tok) {
    case TT_INTEGER:
        out.type = VAR_INT;
        out.iValue = scriptmath::DoubleToInt(m_Tokenizer.m_dValue);
        return;
    case TT_REAL:
        out.type = VAR_FLOAT;
        out.fValue = scriptmath::DoubleToFloat(m_Tokenizer.m_dValue);
        return;
    case TT_STRING:
        TakeStringLiteral(out, TokenString());
        return;
    case TT_WORD:
        EvalName(out);
        return;
    case '!':
        EvalNot(out, '!');
        return;
    case '~':
        EvalNot(out, '~');
        return;
    case '-':
        EvalNegation(out);
        return;
    case '{':
        ParseImplicitArray(out);
        return;
    default:
        FailPrimary(tok);
    }
}

void CBasic::FailPrimary(int tok)
{
    if (tok == ')')
        Fail("Syntax error. Function expects parameters, not: \a08,04" + Describe());
    if (tok == '[')
        Fail("Syntax error: \a08,04" + Describe() + "\a00,04 To specify implicit array use curly braces {..}, not [..]");
    Fail("Syntax error. Expecting number, string or variable, not: \a08,04" + Describe());
}

// "!" and "~": the operand binds tighter than "^" (-2 ^ 2 is 4).
void CBasic::EvalNot(_Variable& out, int op)
{
    EvalParenthesized(out);
    switch (out.type) {
    case VAR_INT:
        out.iValue = op == '!' ? (out.iValue == 0 ? 1 : 0) : ~out.iValue;
        return;
    case VAR_FLOAT: {
        const int whole = scriptmath::FloatToInt(out.fValue);
        out.fValue = op == '!' ? (whole == 0 ? 1.0f : 0.0f) : static_cast<float>(~whole);
        return;
    }
    case VAR_REFERENCE: {
        _Variable none;
        std::string example;
        ReportArrayOperation(ArrayOperation(&out, &none, op, &example), example);
        return;
    }
    default:
        Fail(std::string(op == '!' ? "Expecting numerical values after '!': \a08,04"
                                   : "Expecting numerical values after '~': \a08,04") +
             Describe());
    }
}

void CBasic::EvalNegation(_Variable& out)
{
    EvalParenthesized(out);
    NegateValue(out);
}

void CBasic::NegateValue(_Variable& out)
{
    if (out.type == VAR_INT)
        out.iValue = scriptmath::WrapNeg(out.iValue);
    else if (out.type == VAR_FLOAT)
        out.fValue = -out.fValue;
    else
        Fail("Expecting number after '-': \a08,04" + Describe());
}

// A word in primary position: a call, a raw string, a constant, a literal word or a variable.
void CBasic::EvalName(_Variable& out)
{
    // A word known to be a variable is read straight from the list, without a copy of its text.
    const bool plain = IsPlainWord(PLAIN_IN_EXPRESSION);
    if (plain && m_Tokenizer.TextStaysPut()) {
        ReadVariable(TokenString(), m_Tokenizer.m_nListIndex - 1, out);
        return;
    }
    const std::string name = TokenString();
    if (!plain) {
        if (CallBuiltInFunction(out) || CallHostFunction(&out))
            return;
        const LiteralWord literal = ClassifyWord(name);
        if (literal == LiteralWord::Raw) {
            m_Tokenizer.m_bRawString = 1;
            const int tok = Next();
            m_Tokenizer.m_bRawString = 0;
            if (tok == TT_STRING) {
                TakeStringLiteral(out, TokenString());
                return;
            }
            PushBack();
        }
        if (!m_Constants.empty()) {
            const auto constant = m_Constants.find(name);
            if (constant != m_Constants.end()) {
                out = constant->second;
                return;
            }
        }
        if (literal == LiteralWord::True || literal == LiteralWord::False) {
            out.type = VAR_INT;
            out.iValue = literal == LiteralWord::True ? 1 : 0;
            return;
        }
        if (literal == LiteralWord::Null) {
            out.type = VAR_STRING;
            out.text.clear();
            return;
        }
        if (literal == LiteralWord::None)
            MarkPlainWord(PLAIN_IN_EXPRESSION);
    }
    ReadVariable(name, -1, out);
}

// The word must stay put while the index suffixes after it are read.
void CBasic::ReadVariable(const std::string& word, int wordPosition, _Variable& out)
{
    if (Next() != '[') {
        PushBack();
        ReadNamedVariable(word, wordPosition, out);
        return;
    }
    // An element of one index, the common case, is found by its index without its name.
    std::string name = word;
    int tok = Next();
    if (tok == ']') {
        name += "[]";
        tok = Next();
    } else {
        PushBack();
        const int index = ReadIndexValue();
        tok = Next();
        if (tok != '[') {
            PushBack();
            if (m_Variables.CopyElement(word, index, out, kRoomToJoin, &m_TextPace)) {
                AfterLongText(out.text);
                return;
            }
            AppendIndex(name, index);
            ReadNamedVariable(name, -1, out);
            return;
        }
        AppendIndex(name, index);
    }
    while (tok == '[')
        tok = ParseIndexSuffix(name);
    PushBack();
    ReadNamedVariable(name, -1, out);
}

void CBasic::ReadNamedVariable(const std::string& name, int wordPosition, _Variable& out)
{
    if (const _Variable* found = FindVariableAt(wordPosition, name)) {
        out.CopyFrom(*found, kRoomToJoin, &m_TextPace);
        AfterLongText(out.text);
        return;
    }
    if (IsArrayName(name)) {
        _Variable reference;
        reference.SetRef(name);
        reference.bInitialised = 1;
        if (!ArrayExists(name)) {
            Warning("The Array \a00,02 " + name +
                    " \a07,01 was used without being initialized first. \a00,05 Possible error in this context! ");
            reference.bInitialised = 0;
            if (!VariableTable::StartsWithGlobalPrefix(name))
                m_Variables.Set(name, reference);
        }
        out = reference;
        return;
    }
    out = _Variable();
    m_Variables.Set(name, out);
    if (!VariableTable::StartsWithGlobalPrefix(name))
        Warning("\a00,02 " + name +
                " \a07,01 was used without being initialized first. \a00,05 Possible error in this context! ");
}

void CBasic::RestampPlainWords()
{
    ForgetPlainWords();
    m_nPlainWordsStamp = m_nNameTableChanges;
}

void CBasic::MarkPlainWord(PlainWord sense)
{
    const int position = m_Tokenizer.m_nListIndex - 1;
    if (m_bPlainPath || !m_Tokenizer.IsListInUse() || position < 0 || NameTablesChanged())
        return;
    std::vector<std::uint8_t>& plainWords = m_pWords->plainWords;
    if (plainWords.size() < m_Tokenizer.m_Tokens.size())
        plainWords.resize(m_Tokenizer.m_Tokens.size(), 0);
    if (static_cast<std::size_t>(position) < plainWords.size())
        plainWords[position] |= sense;
}

void CBasic::MarkBuiltInCall(std::uint8_t place)
{
    MarkPlainWord(BUILT_IN_CALL);
    const auto position = static_cast<std::size_t>(m_Tokenizer.m_nListIndex - 1);
    LearntWords& words = *m_pWords;
    if (position >= words.plainWords.size() || (words.plainWords[position] & BUILT_IN_CALL) == 0)
        return;
    if (words.builtInAt.size() < words.plainWords.size())
        words.builtInAt.resize(words.plainWords.size(), 0);
    words.builtInAt[position] = place;
}

_Variable* CBasic::LookUpVariableAt(int position, const std::string& name)
{
    _Variable* found = m_Variables.Find(name);
    if (found)
        RememberVariableAt(position, found);
    return found;
}

void CBasic::RememberVariableAt(int position, _Variable* variable)
{
    if (m_bPlainPath || position < 0 || !m_Tokenizer.IsListInUse())
        return;
    if (m_VariableSlots.size() < m_Tokenizer.m_Tokens.size())
        m_VariableSlots.resize(m_Tokenizer.m_Tokens.size());
    if (static_cast<std::size_t>(position) >= m_VariableSlots.size())
        return;
    m_VariableSlots[position] = VariableSlot{variable, m_nVariableEpoch};
    if (m_nVariableEpoch == m_nParameterPlacesEpoch && !IsParameterPlace(variable))
        m_LocalSlots.push_back(position);
}

void CBasic::ReadIndexSuffixes(std::string& name)
{
    int tok = Next();
    while (tok == '[')
        tok = ParseIndexSuffix(name);
    PushBack();
}

int CBasic::ParseIndexSuffix(std::string& name, int* index)
{
    if (Next() == ']') {
        name += "[]";
        return Next();
    }
    PushBack();
    const int value = ReadIndexValue();
    AppendIndex(name, value);
    if (index)
        *index = value;
    return Next();
}

int CBasic::ReadIndexValue()
{
    _Variable index;
    EvalAdditive(index);
    if (Next() != ']')
        Fail("Expecting matching ']' instead of " + Describe());
    // The index passes through single precision: a[1.9] is a[1].
    return scriptmath::FloatToInt(index.GetFloat());
}

void CBasic::AppendIndex(std::string& name, int index)
{
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, index);
    name += '[';
    name.append(digits, written.ptr);
    name += ']';
}

int CBasic::ParseImplicitArray(_Variable& out)
{
    int tok = Next();
    if (tok == '}') {
        out.SetRef(kNullArrayRef);
    } else {
        PushBack();
        // The items are all evaluated before "_TEMP_" is made anew, so that an item may itself
        // use a literal, and nothing of an earlier literal stays in it.
        std::vector<_Variable> items;
        do {
            _Variable& item = items.emplace_back();
            EvalAdditive(item);
            item.bInitialised = 1;
            tok = Next();
        } while (tok == ',');
        if (tok != '}')
            Fail("Missing matching '}'");
        DeleteArray(kTempArray);
        for (std::size_t i = 0; i < items.size(); ++i)
            m_Variables.Set(std::string(kTempArray) + "[" + std::to_string(i) + "]", std::move(items[i]));
        out.SetRef(kTempArrayRef);
    }
    tok = Next();
    PushBack();
    return tok;
}

// While the right operand is evaluated a temporary left operand waits as "_TEMP2_", so the
// right one may build its own "_TEMP_".
bool CBasic::ProtectTempArray(_Variable& left)
{
    if (!left.IsRef() || left.text != kTempArrayRef)
        return false;
    CopyArray(kTemp2Array, kTempArrayRef);
    left.text = kTemp2ArrayRef;
    DeleteArray(kTempArray);
    return true;
}

void CBasic::DeleteTemp2Array() { DeleteArray(kTemp2Array); }
