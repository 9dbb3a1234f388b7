// Statements that begin with a word (terminate, throw, calls, labels, assignments to variables,
// elements, whole arrays and the special variables), and #const, #define and declare.
#include "script/interpreter/Basic.h"

#include "platform/files/NumberText.h"
#include "script/interpreter/BasicArrayNames.h"
#include "script/interpreter/BasicNumbers.h"

#include <string_view>
#include <utility>

using platform::CFormat;
using namespace std::string_view_literals;

namespace {

bool IsLineMarker(int tok) { return tok == KW_BREAKPOINT_ON || tok == KW_BREAKPOINT_OFF; }

// Built-ins whose result may be dropped, so that they can stand as statements.
bool IsStatementBuiltIn(std::string_view name)
{
    return name == "SaveString"sv || name == "SaveVarTable"sv || name == "LoadVarTable"sv ||
           name == "SetClipboardText"sv;
}

}  // namespace

bool CBasic::IsCallableName() const
{
    const std::string& name = TokenString();
    return IsStatementBuiltIn(name) || (!m_Functions.empty() && m_Functions.count(name) != 0) ||
           (!m_LibraryFunctions.empty() && m_LibraryFunctions.count(name) != 0);
}

void CBasic::ExecWordStatement()
{
    SetLineEnds(true);
    Next();
    // The word's text is read in place when the list keeps it, else from a copy.
    std::string copied;
    const std::string* word = &TokenString();
    if (!m_Tokenizer.TextStaysPut()) {
        copied = *word;
        word = &copied;
    }
    const std::string& name = *word;
    const int wordPosition = m_Tokenizer.TextStaysPut() ? m_Tokenizer.m_nListIndex - 1 : -1;
    if (!IsPlainWord(PLAIN_AS_STATEMENT)) {
        if (name == "terminate"sv) {
            OutputText(CFormat(">Terminate called on line :%d", m_Tokenizer.m_nLine), true, true);
            SetLineEnds(false);
            m_bStop = true;
            return;
        }
        if (name == "throw"sv) {
            ExecThrow();
            return;
        }
        _Variable hostResult;
        if (CallHostFunction(&hostResult)) {
            // Further statements may follow a host call on its line.
            SetLineEnds(false);
            return;
        }
        if (IsCallableName()) {
            PushBack();
            _Variable result;
            EvalExpression(result);
            DeleteIfTempArray(&result);
            EndCheck();
            return;
        }
        MarkPlainWord(PLAIN_AS_STATEMENT);
    }
    std::string indexed;
    const std::string* target = &name;
    ElementTarget element{name, -1};
    int suffixes = 0;
    int tok = Next();
    if (tok == '[') {
        indexed = name;
        while (tok == '[') {
            tok = ParseIndexSuffix(indexed, &element.index);
            ++suffixes;
        }
        target = &indexed;
    }
    if (tok == ':') {
        // A label; the pre-scan registered it.
        SetLineEnds(false);
        return;
    }
    if (tok != '=') {
        if (tok == '(')
            Fail("Expecting 'variable = " + name + " ( " + m_Tokenizer.GetRestOfLine() + "'");
        Fail("Expecting assign operation: '" + name + " = ... '");
    }
    const bool oneIndex = suffixes == 1 && element.index >= 0;
    ExecAssignment(*target, target == &name ? wordPosition : -1, oneIndex ? &element : nullptr);
    EndCheck();
}

void CBasic::ExecThrow()
{
    const int tok = Next();
    if (tok == TT_EOL || tok == TT_EOF)
        RaiseError(BASIC_ERR_USER, "User error");
    PushBack();
    _Variable value;
    EvalExpression(value);
    if (value.type == VAR_STRING)
        RaiseError(BASIC_ERR_USER, "User error: " + value.text);
    RaiseError(BASIC_ERR_USER, CFormat("User error: %d", scriptmath::FloatToInt(value.GetFloat())));
}

void CBasic::RecordLastAssignment(std::string_view target, int index, const _Variable& value)
{
    m_LastAssigned.CopyFrom(value, 0, &m_TextPace);
    m_strLastAssignedName = target;
    m_nLastAssignedIndex = index;
}

std::string CBasic::LastAssignedName() const
{
    std::string name = m_strLastAssignedName;
    if (m_nLastAssignedIndex >= 0)
        AppendIndex(name, m_nLastAssignedIndex);
    return name;
}

void CBasic::WriteVariable(_Variable& variable, const std::string& target, _Variable& value)
{
    RecordLastAssignment(target, -1, value);
    // The text moves: a long string is copied once, into the record of the last assignment.
    variable.TakeAssigned(value);
    // Last: what the check lets run may be at the variables.
    AfterLongText(m_LastAssigned.text);
}

void CBasic::WriteElement(const ElementTarget& element, VariableTable::ElementPlace place, _Variable& value)
{
    RecordLastAssignment(element.base, element.index, value);
    if (place)
        place.TakeAssigned(value);
    else
        m_Variables.AssignElement(element.base, static_cast<std::uint32_t>(element.index), value);
    AfterLongText(m_LastAssigned.text);
}

void CBasic::ExecAssignment(const std::string& target, int wordPosition, const ElementTarget* element)
{
    _Variable value;
    EvalExpression(value);
    StoreAssignment(target, wordPosition, element, value);
}

bool CBasic::IsPlainNumberStore(const _Variable* existing, const _Variable& value) const
{
    return (!existing || !existing->bInitialised || existing->type == value.type) &&
           (value.type == VAR_INT || value.type == VAR_FLOAT) && m_Constants.empty();
}

void CBasic::StoreAssignment(const std::string& target, int wordPosition, const ElementTarget* element,
                             _Variable& value)
{
    if (AssignSpecialVariable(target, value))
        return;
    // An element kept in pages is read as it stands and written through the table, so that a
    // page that keeps numbers goes on keeping them where it can.
    const bool paged = element && VariableTable::IsPagedElement(element->base, element->index);
    _Variable current;
    _Variable* variable = paged ? nullptr : FindVariableAt(wordPosition, target);
    const VariableTable::ElementPlace place =
        paged ? m_Variables.FindElementPlace(element->base, element->index) : VariableTable::ElementPlace();
    const _Variable* existing = place ? &place.View(current) : variable;
    ConvertForAssignment(target, existing, value);

    if (IsArrayName(target)) {
        if (!value.IsRef())
            Fail("Assigning non-array value to an array: \a08,04'<array>" + target + " = " + value.FormatTyped() +
                 "' \a00,04");
        CopyArray(target, value.text);
        RecordLastAssignment(target, -1, value);
        DeleteIfTempArray(&value);
        return;
    }
    if (value.IsRef() && IsTempArray(value.text)) {
        // An array result goes into the array that an existing reference variable names.
        if (!existing || !existing->IsRef() || IsTempArray(existing->text))
            Fail("You can't create a new reference to expression or function return. Did you mean  \a08,04'" +
                 target + "[ ] = ...' \a00,04 instead?");
        const std::string referenced = existing->text;
        CopyArray(referenced, value.text);
        RecordLastAssignment(target, -1, value);
        DeleteIfTempArray(&value);
        return;
    }
    if (!m_Constants.empty()) {
        const auto constant = m_Constants.find(target);
        if (constant != m_Constants.end())
            Fail("Assigning value to a constant. \a08,04" + target + " is " + constant->second.FormatTyped());
    }
    if (paged) {
        // Found again: what ran since (a warning) may have let other code at the variables.
        WriteElement(*element, {}, value);
        return;
    }
    if (!variable) {
        variable = &m_Variables.FindOrAdd(target);
        RememberVariableAt(wordPosition, variable);
    }
    WriteVariable(*variable, target, value);
}

void CBasic::EndCheck()
{
    const int tok = Next();
    switch (tok) {
    case TT_EOL:
    case TT_EOF:
        SetLineEnds(false);
        return;
    case KW_ELSE:
        SetLineEnds(false);
        ExecElse();
        return;
    case KW_ENDIF:
        SetLineEnds(false);
        ExecEndif();
        return;
    case '(':
        Fail("Unexpected '(',  Misspelled or non-existing function name?");
    default:
        if (IsLineMarker(tok))
            Fail("Unexpected end of the line");
        Fail("Unexpected parameter: " + Describe());
    }
}

bool CBasic::IsSpecialVariableName(std::string_view name)
{
    return name == "SETTIMEOUT_MS"sv || name == "OUTPUT"sv || name == "MIDIvalue"sv || name == "step"sv;
}

bool CBasic::AssignSpecialVariable(const std::string& name, const _Variable& value)
{
    if (!IsSpecialVariableName(name))
        return false;
    if (name == "SETTIMEOUT_MS"sv) {
        // Taken unsigned: a negative limit is never reached.
        m_nTimeout = static_cast<std::uint32_t>(value.GetInt());
        return true;
    }
    if (name == "OUTPUT"sv) {
        m_strOutput = value.text;
        return true;
    }
    if (name == "MIDIvalue"sv) {
        m_nMIDIValue = value.GetInt();
        return true;
    }
    if (name != "step"sv)
        return false;
    if (m_nLoopDepth == 0)
        Fail("'step' used outside 'for' loop");
    if (value.type != VAR_INT)
        Fail("'step' can be assigned only integer values: step = " + value.FormatTyped());
    if (value.iValue == 0)
        Fail("The value of 'step' was assigned value of 0 in 'for-next' loop - infinity loop");
    m_LoopStack[m_nLoopDepth - 1].step = value.iValue;
    return true;
}

void CBasic::ExecConst()
{
    SetLineEnds(true);
    if (Next() != TT_WORD)
        Fail("Wrong use of #const, expecting string identifier ");
    const std::string name = TokenString();
    _Variable value;
    EvalExpression(value);
    const int tok = Next();
    if (tok != TT_EOL && tok != TT_EOF)
        PushBack();
    m_Constants[name] = value;
    SetLineEnds(false);
}

// The definitions were applied when the text was compiled; at run time the line is passed over.
void CBasic::ExecDefine()
{
    SetLineEnds(true);
    if (Next() != TT_WORD)
        Fail("Wrong use of #define, expecting string identifier ");
    SkipToLineEnd(Next());
    SetLineEnds(false);
}

void CBasic::ExecDeclare()
{
    SetLineEnds(true);
    if (Next() != TT_WORD)
        Fail("'declare' Syntax error. Expecting Variable: " + Describe());
    const std::string name = TokenString();
    if (Next() != TT_WORD)
        Fail("'declare' Syntax error, expecting keyword 'as'");
    if (TokenString() != "as"sv)
        Fail("'declare' Syntax error, expecting keyword 'as' instead:  " + Describe());
    Next();
    const std::string typeName = m_Tokenizer.GetTokenText();
    _Variable declared;
    if (typeName == "INTEGER")
        declared.type = VAR_INT;
    else if (typeName == "FLOAT")
        declared.type = VAR_FLOAT;
    else if (typeName == "STRING")
        declared.type = VAR_STRING;
    else if (typeName == "REFERENCE")
        declared.SetRef(kTempArrayRef);
    else
        Fail("'declare' Syntax error, expecting 'INTEGER','FLOAT','STRING' or 'REFERENCE' not: " + typeName);
    // Not initialised: the first assignment keeps its own type.
    m_Variables[name] = declared;
    const int tok = Next();
    if (tok != TT_EOL && tok != TT_EOF)
        Fail("'declare' Too many parameters. Syntax: \a08,04declare\a00,04 <variable> \a08,04as\a00,04 INTEGER | "
             "FLOAT | STRING");
    SetLineEnds(false);
}
