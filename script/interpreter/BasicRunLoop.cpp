// The run loop and the run entry points: statement dispatch, the run-time limit, the host's
// event pump, terminate requests, line markers with break points and single steps, the one
// catch that turns errors and pauses into the last-error record, resuming a paused run, and the
// memory an ended run let go of handed back to the system.
#include "script/interpreter/Basic.h"

#include "platform/system/Clock.h"
#include "platform/system/FreeMemory.h"
#include "platform/files/NumberText.h"
#include "script/interpreter/BasicNumbers.h"
#include "script/tokens/LineMarkers.h"

#include <cxxabi.h>
#include <exception>
#include <new>

using platform::CFormat;

namespace {

constexpr char kScriptStarted[] = ">\a12,01Script Started";
constexpr char kScriptEndedOk[] = ">\a12,01Script Ended OK";
constexpr char kTerminated[] = "Script has been terminated";
constexpr char kOutOfMemory[] = "Out of memory - a string or array grew too large?";
constexpr char kTimeout[] = "Loop Timeout reached %d ms (set in SETTIMEOUT_MS) - Infinite Loop?";
constexpr char kRootName[] = "root";
// SETTIMEOUT_MS = -1: no time can exceed it.
constexpr std::uint32_t kNoTimeout = 0xFFFFFFFFu;
// The host's pump is called after the first statement and then after every so many: often
// enough for a window to answer at once, rarely enough to cost a fast loop nothing.
constexpr int kStatementsPerPump = 64;

}  // namespace

void CBasic::ResetRunFields()
{
    m_bRunning = true;
    m_LastError = _Error{};
    m_nErrorLine = -1;
    m_nErrorValue = -1;
    m_nWarnings = 0;
    m_nTimeout = BASIC_DEFAULT_TIMEOUT_MS;
    m_strHostResult.clear();
    m_Variables.SetNumberPages(!m_bPlainPath);
}

void CBasic::StartTopLevelRun(BasicEventPump pump, bool resume, bool step)
{
    m_strFunctionName = kRootName;
    m_bInFunction = false;
    ResetRunFields();
    m_PumpEvents = std::move(pump);
    if (!resume) {
        DeleteChild();
        m_bFileWritten = false;
        m_nIfDepth = 0;
        m_strOutput.clear();
        LoadGlobals();
        OutputText(kScriptStarted, true, true);
    }
    m_bStep = step;
    m_pTerminate->store(false);
    m_bStop = false;
    ForgetPlainWords();
    m_VariableSlots.clear();
    ForgetBranchSkips();
    ForgetVariableSlots();
}

void CBasic::FinishTopLevelRun(bool resume)
{
    if (RunLoop(m_PumpEvents, resume, m_pClock->TickCount())) {
        OutputText(kScriptEndedOk, true, true);
        m_bRunning = false;
    }
    // A run that ended, however it ended, leaves the memory it let go of, and what the reset
    // before it let go of, with the allocator: the program gives it back, so that it does not
    // stay as large as the largest run made it. A paused run has not ended.
    if (m_LastError.kind != BASIC_BREAK_POINT && m_LastError.kind != BASIC_STEP_POINT)
        platform::GiveBackFreeMemory();
}

void CBasic::Run(std::string& text, BasicEventPump pump, const std::vector<int>* breakLines, bool resume, bool step)
{
    // Only a run that stopped at a break point or a step can go on.
    if (resume && m_LastError.kind != BASIC_BREAK_POINT && m_LastError.kind != BASIC_STEP_POINT)
        return;
    StartTopLevelRun(std::move(pump), resume, step);
    text = InsertLineMarkers(text, breakLines ? *breakLines : std::vector<int>());
    // The compile keeps the list position, so a resumed run goes on at the same token.
    m_Tokenizer.Compile(text);
    FinishTopLevelRun(resume);
}

void CBasic::RunCompiled(const CBasicTokenizer* cache, std::string& text)
{
    StartTopLevelRun(nullptr, false, false);
    m_Tokenizer.CopyTokenList(cache);
    m_Tokenizer.SetText(text);
    // Break points set while the script was edited never pause a macro run.
    m_Tokenizer.DisableBreakPoints();
    // Every compile holds at least its closing tokens, so an empty list is no compile either.
    if (!m_Tokenizer.IsListInUse()) {
        text = InsertLineMarkers(text, {});
        m_Tokenizer.Compile(text);
    }
    FinishTopLevelRun(false);
}

bool CBasic::RunFunction(const BasicEventPump& pump, bool resume, bool step, const _RecursiveFunction* function)
{
    m_bInFunction = true;
    m_bStep = step;
    m_PumpEvents = pump;
    ResetRunFields();
    // A paused call may find its variables changed by the host; a new call's were just set.
    if (resume)
        ForgetVariableSlots();
    if (m_Tokenizer.m_strText.empty()) {
        m_bRunning = false;
        return true;
    }
    if (!resume) {
        m_bFileWritten = false;
        m_nIfDepth = 0;
        m_strOutput.clear();
        m_Tokenizer.SetPosition(function->position);
        m_Tokenizer.m_nLine = function->line;
        m_nFunctionStart = function->position;
    }
    // The terminate request is the caller's own flag: a request made during the call stays.
    m_bStop = false;
    // A call's own tick count starts with its body (one clock reading for both).
    const std::uint32_t start = m_pClock->TickCount();
    if (!resume)
        m_nStartTick = start;
    if (!RunLoop(pump, true, start))
        return false;
    m_bRunning = false;
    return true;
}

void CBasic::Terminate() { m_pTerminate->store(true); }

// ---- The loop ---------------------------------------------------------------------------------

void CBasic::FailTimeout() { RaiseError(BASIC_ERR_RUNTIME, CFormat(kTimeout, static_cast<int>(m_nTimeout))); }

void CBasic::FailTerminated() { RaiseError(BASIC_ERR_SCRIPT, kTerminated); }

void CBasic::CheckDuringLongWork()
{
    // Outside a run there is nothing to end.
    if (!m_bRunning)
        return;
    if (m_nTimeout != kNoTimeout && m_pClock->TickCount() - m_nLoopStartTick > m_nTimeout)
        FailTimeout();
    if (m_PumpEvents && m_PumpEvents())
        ForgetVariableSlots();
    if (IsTerminateRequested())
        FailTerminated();
}

bool CBasic::RunLoop(const BasicEventPump& pump, bool resume, std::uint32_t start)
{
    // The limit counts from the start of this loop: a resumed run and every function body get
    // a fresh start.
    m_nLoopStartTick = start;
    try {
        if (IsTerminateRequested())
            FailTerminated();
        if (resume) {
            ResumeChild(pump);
        } else {
            ScanLabelsAndFunctions();
            m_Tokenizer.Rewind();
        }
        // A host's stop is a flag beside the terminate request, read as cheaply.
        const std::atomic<bool>* const hostStop = m_pHostStop;
        int statementsUntilPump = 1;
        while (ExecStatement()) {
            // No tick count is read while the limit is lifted.
            if (m_nTimeout != kNoTimeout && m_pClock->TickCount() - start > m_nTimeout)
                FailTimeout();
            if (pump && --statementsUntilPump == 0) {
                statementsUntilPump = kStatementsPerPump;
                if (pump())
                    ForgetVariableSlots();
            }
            if (m_pTerminate->load(std::memory_order_relaxed) ||
                (hostStop != nullptr && hostStop->load(std::memory_order_relaxed)))
                FailTerminated();
            if (m_bStop)
                break;
        }
        StoreGlobals();
        return true;
    } catch (const _Error& error) {
        return CatchRunError(error);
    } catch (const std::bad_alloc&) {
        // Whatever a script asks for, it can never end the program: what it built is gone with
        // the statement that failed, and the run ends as with any other run-time failure.
        return CatchRunError(_Error{m_Tokenizer.m_nLine, -1, BASIC_ERR_RUNTIME, kOutOfMemory});
    } catch (const std::exception& failure) {
        return CatchRunError(
            _Error{m_Tokenizer.m_nLine, -1, BASIC_ERR_SCRIPT, std::string("Internal error: ") + failure.what()});
    } catch (const abi::__forced_unwind&) {
        throw;
    } catch (...) {
        return CatchRunError(_Error{m_Tokenizer.m_nLine, -1, BASIC_ERR_SCRIPT, "Internal error"});
    }
}

// Runs one statement; false once the run has reached `end` or the end of the text.
bool CBasic::ExecStatement()
{
    int tok = Next();
    // Unless single steps stop at it, the marker of a line is taken together with the line's
    // first statement: reading a marker takes no time to speak of, so the limit is looked at
    // after the statement only, as often as the statements it can be passed in.
    while (tok == KW_BREAKPOINT_OFF && !m_bStep) {
        SkipLineMarkerIndex();
        tok = Next();
    }
    switch (tok) {
    case KW_DEFINE:
        ExecDefine();
        break;
    case KW_CONST:
        ExecConst();
        break;
    case KW_FUNCTION:
        RaiseError(BASIC_ERR_SCRIPT, "Missing 'end' of main script before function declaration");
    case KW_BREAKPOINT_OFF:
        ExecLineMarker(false);
        break;
    case KW_BREAKPOINT_ON:
        ExecLineMarker(true);
        break;
    case KW_DECLARE:
        ExecDeclare();
        break;
    case KW_CONTINUE:
        ExecContinue();
        break;
    case KW_BREAK:
        ExecBreak();
        break;
    case KW_PRINTLN:
        ExecPrint(true);
        break;
    case KW_TRACE:
        ExecTrace();
        break;
    case KW_ELSE:
        ExecElse();
        break;
    case KW_END:
        return false;
    case KW_RETURN:
        ExecReturn();
        break;
    case KW_GOSUB:
        ExecGosub();
        break;
    case KW_GOTO:
        ExecGoto();
        break;
    case KW_NEXT:
        ExecNext();
        break;
    case KW_FOR:
        ExecFor();
        break;
    case KW_ENDIF:
        ExecEndif();
        break;
    case KW_IF:
        ExecIf();
        break;
    case KW_INPUT:
        // Reserved: the run stays on it until the limit or a terminate request ends it.
        PushBack();
        break;
    case KW_PRINT:
        ExecPrint(false);
        break;
    case TT_EOL:
        break;
    case TT_WORD:
        if (ExecCompiledAssignment())
            break;
        PushBack();
        ExecWordStatement();
        break;
    case TT_EOF:
        return false;
    default:
        RaiseError(BASIC_ERR_RUNTIME, "Unexpected command " + Describe());
    }
    return true;
}

bool CBasic::CatchRunError(const _Error& error)
{
    m_nErrorLine = error.line;
    m_nErrorValue = error.value;
    if (error.kind < BASIC_BREAK_POINT) {
        // A child stays silent: its caller reports the error.
        if (m_strFunctionName == kRootName)
            OutputText(CFormat(">\a00,04Error on line: %d - ", error.line) + error.message, true, true);
    } else {
        std::string status = CFormat(error.kind == BASIC_STEP_POINT ? "\a00,04 Step Debug paused on line: %d "
                                                                     : "\a00,04 Break Point on line: %d ",
                                     error.line);
        if (m_pChild)
            status += " \a04,01 " + GetCallChain();
        SetStatusText(status);
    }
    m_LastError = error;
    // An error travelling up through calls collects the name of every function it leaves.
    if (m_bInFunction && !m_bInLibrary)
        m_LastError.message += "  \a04,01 << " + m_strFunctionName;
    m_bRunning = false;
    return false;
}

// ---- Line markers, pause and resume -------------------------------------------------------------

// The pause comes after the marker and its index were read, so a resumed run goes on with the
// line's first statement and does not pause on the same marker again.
void CBasic::ExecLineMarker(bool breakPoint)
{
    ReadLineMarkerIndex();
    if (breakPoint)
        RaiseError(BASIC_BREAK_POINT, "Break Point");
    if (m_bStep && !m_Tokenizer.GetRestOfLine().empty())
        RaiseError(BASIC_STEP_POINT, "StepInto Point");
}

bool CBasic::ResumeChild(const BasicEventPump& pump)
{
    if (!m_pChild)
        return false;
    const int line = m_pChild->m_nCallLine;
    // The resumed run was compiled anew with the break points as they are now: a call of this
    // script's code goes on in that list, so that a break point removed meanwhile is gone there
    // too.
    if (m_pChild->m_bInLibrary)
        m_pChild->m_Tokenizer.SetText(m_Tokenizer.m_strText);
    else
        m_pChild->TakeTokenList(m_Tokenizer, m_Tokenizer.m_strText);
    if (m_pChild->RunFunction(pump, true, m_bStep, nullptr)) {
        DeleteChild();
        OutputText(CFormat("\a07,01 Jumping out of Function - Restarting the line %d: @ ", line) + m_strFunctionName +
                       " ",
                   true, true);
        // The whole calling line runs again, calling the function afresh.
        RestartAtLine(line);
        return true;
    }
    const _Error childError = m_pChild->m_LastError;
    m_Tokenizer.m_nLine = childError.line;
    m_LastError = childError;
    if (childError.kind < BASIC_BREAK_POINT)
        DeleteChild();
    RaiseError(childError.kind, childError.message, childError.value);
}

void CBasic::RestartAtLine(int line)
{
    m_Tokenizer.Rewind();
    SetLineEnds(true);
    for (;;) {
        int tok = Next();
        if (tok == KW_BREAKPOINT_ON || tok == KW_BREAKPOINT_OFF) {
            ReadLineMarkerIndex();
            if (m_Tokenizer.m_nLine == line)
                return;  // line ends stay significant until a statement switches them off
            tok = Next();
        }
        if (SkipToLineEnd(tok) == TT_EOF) {
            SetLineEnds(false);
            return;
        }
    }
}
