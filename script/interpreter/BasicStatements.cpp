// Control flow: the pre-scan of labels and functions, goto, gosub and return, for, next, break
// and continue, if, else and endif. Jumps move the token stream to a stored position; if, else,
// break, continue and an empty for skip forward token by token, taking the line of every line
// marker they pass.
#include "script/interpreter/Basic.h"

#include "platform/files/NumberText.h"
#include "script/interpreter/BasicArrayNames.h"
#include "script/interpreter/BasicNumbers.h"

using platform::CFormat;

namespace {

bool IsLineMarker(int tok) { return tok == KW_BREAKPOINT_ON || tok == KW_BREAKPOINT_OFF; }

constexpr char kRedundantEndif[] =
    "Redundant 'endif'. Check if you have same amount of if and matching endifs!";

}  // namespace

// ---- Token skipping ---------------------------------------------------------------------------

void CBasic::ReadLineMarkerIndex()
{
    Next();
    m_Tokenizer.m_nLine = scriptmath::DoubleToInt(m_Tokenizer.m_dValue) + 1;
}

void CBasic::SkipLineMarkerIndex()
{
    // Reading the next token from the list serves it in place, its line included, which is all
    // that reading the index would have left behind.
    const CBasicTokenizer& tokenizer = m_Tokenizer;
    const auto index = static_cast<std::size_t>(tokenizer.m_nListIndex);
    const SharedTokenArray& tokens = std::as_const(tokenizer.m_Tokens);
    if (!tokenizer.m_bTokenPushedBack && tokenizer.IsListInUse() && index + 1 < tokens.size() &&
        tokens[index].type == TT_INTEGER && tokens[index + 1].type != TT_EOL) {
        ++m_Tokenizer.m_nListIndex;
        return;
    }
    ReadLineMarkerIndex();
}

bool CBasic::ConsumeLineMarker(int tok)
{
    if (!IsLineMarker(tok))
        return false;
    ReadLineMarkerIndex();
    return true;
}

int CBasic::SkipToLineEnd(int tok)
{
    while (tok != TT_EOL && tok != TT_EOF)
        tok = Next();
    return tok;
}

bool CBasic::SkipToMatchingNext()
{
    int open = 0;
    for (;;) {
        const int tok = Next();
        if (ConsumeLineMarker(tok))
            continue;
        if (tok == TT_EOF)
            return false;
        if (tok == KW_FOR) {
            ++open;
        } else if (tok == KW_NEXT) {
            if (open == 0)
                return true;
            --open;
        }
    }
}

void CBasic::SkipIfBranch(int fromLine, bool stopAtElse)
{
    // A branch is skipped the same way from the same list position every time: the second
    // time, the run goes straight to where the first one ended.
    const int start = m_Tokenizer.m_nListIndex;
    const bool fromList = m_Tokenizer.IsListInUse() && !m_Tokenizer.m_bTokenPushedBack && start >= 0;
    if (fromList) {
        const auto known = m_pBranchSkips->find(start);
        if (known != m_pBranchSkips->end() && known->second.stopAtElse == stopAtElse &&
            static_cast<std::size_t>(known->second.end) <= m_Tokenizer.m_Tokens.size()) {
            m_nIfDepth += known->second.ifDepthChange;
            m_Tokenizer.SkipTo(known->second.end);
            return;
        }
    }
    const int ifDepth = m_nIfDepth;
    ScanIfBranch(fromLine, stopAtElse);
    if (fromList && !m_bPlainPath)
        (*m_pBranchSkips)[start] = BranchSkip{m_Tokenizer.m_nListIndex, m_nIfDepth - ifDepth, stopAtElse};
}

void CBasic::ForgetBranchSkips()
{
    ForgetShared(m_pBranchSkips, [](BranchSkips& skips) { skips.clear(); });
}

void CBasic::ScanIfBranch(int fromLine, bool stopAtElse)
{
    int open = 0;
    for (;;) {
        const int tok = Next();
        if (ConsumeLineMarker(tok))
            continue;
        switch (tok) {
        case KW_IF:
            ++m_nIfDepth;
            ++open;
            break;
        case KW_ENDIF:
            --m_nIfDepth;
            if (open == 0)
                return;
            --open;
            break;
        case KW_ELSE:
            if (stopAtElse && open == 0)
                return;
            break;
        case TT_EOF:
            if (open > 0)
                RaiseError(BASIC_ERR_SCRIPT,
                           CFormat("'Reached end [from line %d] with mismatched if-endif pairs (Found more 'if' "
                                   "than 'endif')",
                                   fromLine),
                           fromLine);
            RaiseError(BASIC_ERR_SCRIPT,
                       CFormat("'Reached end [from line %d] while looking for matching 'endif' (Every 'if' needs "
                               "one 'endif')",
                               fromLine),
                       fromLine);
        default:
            break;
        }
    }
}

// ---- Pre-scan -----------------------------------------------------------------------------------

void CBasic::ScanLabelsAndFunctions()
{
    m_Tokenizer.Rewind();
    SetLineEnds(true);
    m_Labels.clear();
    m_Functions.clear();
    for (;;) {
        int tok = Next();
        if (ConsumeLineMarker(tok))
            tok = Next();
        if (tok == TT_EOF)
            break;
        if (tok == KW_FUNCTION) {
            Next();
            const std::string name = m_Tokenizer.GetTokenText();
            const auto earlier = m_Functions.find(name);
            if (earlier != m_Functions.end())
                RaiseError(BASIC_ERR_SCRIPT, "Function already defined: " + name, earlier->second.line);
            _RecursiveFunction entry;
            entry.name = name;
            entry.nParams = 0;
            ParseFunctionDeclaration(entry);
            tok = SkipToLineEnd(Next());
            entry.position = m_Tokenizer.GetPosition();
            entry.line = m_Tokenizer.m_nLine;
            m_Functions[name] = entry;
        } else if (tok == TT_WORD) {
            const std::string name = TokenString();
            tok = Next();
            if (tok == ':') {
                const auto earlier = m_Labels.find(name);
                if (earlier != m_Labels.end())
                    RaiseError(BASIC_ERR_SCRIPT, "Label Already defined: " + name, earlier->second.line);
                m_Labels[name] = _Label{name, m_Tokenizer.GetPosition(), m_Tokenizer.m_nLine};
                tok = Next();
            }
            tok = SkipToLineEnd(tok);
        } else {
            tok = SkipToLineEnd(tok);
        }
        if (tok == TT_EOF)
            break;
    }
    SetLineEnds(false);
}

void CBasic::ParseFunctionDeclaration(_RecursiveFunction& entry)
{
    if (Next() != '(')
        Fail("Expecting '(' in function declaration");
    int tok = Next();
    while (tok != ')') {
        // Any token is taken as the name: the declaration is only checked for its shape.
        if (entry.nParams + 1 > BASIC_MAX_PARAMS)
            Fail("Function definition has too many arguments!");
        entry.paramNames[entry.nParams++] = m_Tokenizer.GetTokenText();
        tok = Next();
        if (tok == ')')
            break;
        if (tok != ',')
            Fail("Expecting closing ')' for function declaration");
        tok = Next();
    }
    PushBack();
}

// ---- goto, gosub, return ------------------------------------------------------------------------

void CBasic::ExecGoto()
{
    if (m_bInLibrary)
        Fail("Goto command inside User Library is unsupported");
    if (Next() != TT_WORD)
        Fail("GOTO needs a label");
    const auto label = m_Labels.find(TokenString());
    if (label == m_Labels.end())
        Fail("GOTO the specified label is not found: " + TokenString());
    if (m_bInFunction && label->second.position < m_nFunctionStart)
        Fail("Goto command out of function bounds.");
    m_Tokenizer.SetPosition(label->second.position);
    m_Tokenizer.m_nLine = label->second.line;
}

void CBasic::ExecGosub()
{
    if (m_bInFunction)
        Fail("'gosub' inside function is unsupported");
    if (Next() != TT_WORD)
        Fail("GOSUB needs a label");
    const auto label = m_Labels.find(TokenString());
    if (label == m_Labels.end())
        Fail("GOSUB can't find the label: " + TokenString());
    if (m_nGosubDepth >= BASIC_MAX_GOSUB_DEPTH)
        Fail(CFormat("Maximum %d recursive levels reached in GOSUB", BASIC_MAX_GOSUB_DEPTH));
    const _GosubEntry entry{m_Tokenizer.GetPosition(), m_Tokenizer.m_nLine};
    if (static_cast<std::size_t>(m_nGosubDepth) == m_GosubStack.size())
        m_GosubStack.push_back(entry);
    else
        m_GosubStack[m_nGosubDepth] = entry;
    ++m_nGosubDepth;
    m_Tokenizer.SetPosition(label->second.position);
    m_Tokenizer.m_nLine = label->second.line;
}

void CBasic::ExecReturn()
{
    if (m_bInFunction) {
        SetLineEnds(true);
        const int tok = Next();
        if (tok == TT_EOL || tok == TT_EOF) {
            Warning("Function has no explicit return value. Value of '\a08,01" + LastAssignedName() + "\a07,01' " +
                    m_LastAssigned.FormatTyped() + " will be used");
            m_ReturnValue.type = m_LastAssigned.type;
            m_ReturnValue.iValue = m_LastAssigned.iValue;
            m_ReturnValue.fValue = m_LastAssigned.fValue;
            m_ReturnValue.text = m_LastAssigned.text;
            m_ReturnValue.bInitialised = 0;
        } else {
            PushBack();
            EvalExpression(m_ReturnValue);
            m_ReturnValue.bInitialised = 1;
        }
        SetLineEnds(false);
        m_bStop = true;
        return;
    }
    if (m_nGosubDepth == 0)
        Fail("Return found while not in subroutine: Did you forgot to put END in the main program?");
    const _GosubEntry& entry = m_GosubStack[--m_nGosubDepth];
    m_Tokenizer.SetPosition(entry.position);
    m_Tokenizer.m_nLine = entry.line;
    // The rest of the gosub's line is not run again; its next line's marker is.
    if (IsLineMarker(Next()))
        PushBack();
}

// ---- for, next, break, continue -------------------------------------------------------------------

void CBasic::ExecFor()
{
    if (Next() != TT_WORD)
        Fail("'for'- 'next' Syntax error. Expecting Variable: \a08,04" + Describe());
    const std::string name = TokenString();
    if (Next() != '=')
        Fail("'for'- 'next' Syntax error, expecting '='");
    _Variable start;
    EvalExpression(start);
    if (start.type != VAR_INT)
        Fail("for-next Syntax error, expecting integer value: \a08,04" + Describe());
    ConvertForAssignment(name, start);
    _Variable& variable = m_Variables[name];
    variable.type = start.type;
    variable.iValue = start.iValue;
    variable.fValue = start.fValue;
    variable.text = start.text;
    variable.bInitialised = 1;

    if (Next() != KW_TO)
        Fail("'for'- 'next' Syntax error, expecting 'to': \a08,04" + Describe());
    SetLineEnds(true);
    _Variable end;
    EvalExpression(end);
    if (end.type != VAR_INT)
        Fail("'for'- 'next' Syntax error, expecting integer value after 'to': \a08,04" + Describe());
    int step = 1;
    const int tok = Next();
    if (IsLineMarker(tok)) {
        PushBack();
    } else if (tok == TT_WORD) {
        if (TokenString() != std::string_view("step"))
            Fail("'for'- 'next' Syntax error, unknown command after 'to': \a08,04" + TokenString());
        _Variable stepValue;
        EvalExpression(stepValue);
        if (stepValue.type != VAR_INT)
            Fail("'for'- 'next' Syntax error, expecting integer value after 'to': \a08,04" + Describe());
        if (stepValue.iValue == 0)
            Fail("The value of step in 'for-next' loop is zero - infinity loop");
        step = stepValue.iValue;
        const int after = Next();
        if (IsLineMarker(after))
            PushBack();
        else if (after != TT_EOL && after != TT_EOF)
            Fail("'for - to - step ' Syntax error, too many parameters after 'step': \a08,04" + Describe());
    }
    SetLineEnds(false);

    // The variable may have been made a float by the conversion: its integer field decides.
    const int value = m_Variables[name].iValue;
    if (step > 0 ? value <= end.iValue : value >= end.iValue) {
        if (!PushLoop(_LoopEntry{name, end.iValue, m_Tokenizer.GetPosition(), m_Tokenizer.m_nLine, step}))
            Fail(CFormat("Maximum %d nested loops reached", BASIC_MAX_LOOP_DEPTH));
        return;
    }
    if (!SkipToMatchingNext())
        Fail("'for'- 'next' Syntax error, No matching \a08,04next");
    SetLineEnds(true);
    SkipToLineEnd(Next());
    SetLineEnds(false);
}

void CBasic::ExecNext()
{
    if (m_nLoopDepth == 0)
        Fail("Too many 'next' commands for too few 'for'");
    // Popped; the slot keeps the entry, so going round again only counts it back in.
    const _LoopEntry& entry = m_LoopStack[--m_nLoopDepth];
    if (Next() != TT_WORD || TokenString() != entry.name)
        Fail("for-next mismatch: \a08,04" + Describe() + "\a00,04 doesn't match the initial variable: \a08,04" +
             entry.name);
    const int wordPosition = m_Tokenizer.TextStaysPut() ? m_Tokenizer.m_nListIndex - 1 : -1;
    _Variable* found = FindVariableAt(wordPosition, entry.name);
    if (!found) {
        found = &m_Variables[entry.name];
        RememberVariableAt(wordPosition, found);
    }
    _Variable& variable = *found;
    variable.bInitialised = 1;
    variable.iValue = scriptmath::WrapAdd(variable.iValue, entry.step);
    if ((entry.step > 0 && variable.iValue <= entry.end) || (entry.step < 0 && variable.iValue >= entry.end)) {
        ++m_nLoopDepth;
        m_Tokenizer.SetPosition(entry.position);
        m_Tokenizer.m_nLine = entry.line;
        return;
    }
    SetLineEnds(true);
    SkipToLineEnd(Next());
    SetLineEnds(false);
}

void CBasic::ExecBreak()
{
    const int line = m_Tokenizer.m_nLine;
    if (!SkipToMatchingNext()) {
        m_Tokenizer.m_nLine = line;
        Fail("Break error: break not used inside a loop or missing matching 'next'");
    }
    Next();  // the loop variable, not compared
    if (m_nLoopDepth == 0)
        Fail("No matching for - next ???");
    --m_nLoopDepth;
}

void CBasic::ExecContinue()
{
    const int line = m_Tokenizer.m_nLine;
    if (!SkipToMatchingNext()) {
        m_Tokenizer.m_nLine = line;
        Fail("Continue error: continue not used inside a loop or missing matching 'next'");
    }
    ExecNext();
}

// ---- if, else, endif ------------------------------------------------------------------------------

bool CBasic::ArrayIsTrue(const std::string& name) const
{
    const std::string base = ArrayBaseName(name);
    for (const auto& [key, value] : m_Variables) {
        if (IsArrayElementOf(key, base) && value.iValue == 0)
            return false;
    }
    return true;
}

void CBasic::ExecIf()
{
    _Variable condition;
    EvalExpression(condition);
    bool isTrue = false;
    if (condition.type == VAR_INT) {
        isTrue = condition.iValue != 0;
    } else if (condition.IsRef()) {
        isTrue = ArrayIsTrue(condition.text);
        DeleteIfTempArray(&condition);
    }
    const int tok = Next();
    if (tok != KW_THEN) {
        if (tok == '=')
            Fail("Syntax error. Use '==' as 'is equal' operand, not '='");
        Fail("'if statement': Missing 'then'");
    }
    ++m_nIfDepth;
    const int ifLine = m_Tokenizer.m_nLine;
    SetLineEnds(false);
    if (!isTrue)
        SkipIfBranch(ifLine, true);
}

void CBasic::ExecElse() { SkipIfBranch(m_Tokenizer.m_nLine, false); }

void CBasic::ExecEndif()
{
    if (--m_nIfDepth < 0)
        Warning(kRedundantEndif);
}
