// Values and the interpreter object: conversions and text forms of _Variable, construction,
// reset, console output, warnings, errors, conversion on assignment, the for-loop stack and the
// store of "GLB" variables that lives from run to run.
#include "script/interpreter/Basic.h"

#include "platform/system/Clock.h"
#include "platform/files/NumberText.h"
#include "platform/system/OutputConsole.h"
#include "platform/files/TextEncoding.h"
#include "script/interpreter/BasicNumbers.h"

#include <utility>

using platform::CFormat;

namespace {

constexpr char kWarningPrefix[] = ">\a07,01Warning at line ";

bool IsEmptyValue(const _Variable& value)
{
    switch (value.type) {
    case VAR_INT:
        return value.iValue == 0;
    case VAR_FLOAT:
        return value.fValue == 0.0f;
    case VAR_STRING:
        return value.text.empty();
    default:
        return false;
    }
}

}  // namespace

// ---- _Variable ------------------------------------------------------------------------------

float _Variable::GetFloat() const
{
    if (type == VAR_INT)
        return static_cast<float>(iValue);
    if (type == VAR_FLOAT)
        return fValue;
    return 0.0f;
}

int _Variable::GetInt() const
{
    if (type == VAR_INT)
        return iValue;
    if (type == VAR_FLOAT)
        return scriptmath::FloatToInt(fValue);
    return 0;
}

void _Variable::CopyText(const std::string& source, std::size_t roomToGrow, TextPace* pace)
{
    if (pace && source.size() >= TextPace::kPiece) {
        text = pace->Copy(source, roomToGrow);
        return;
    }
    if (pace)
        pace->Step(source.size());
    if (roomToGrow != 0 && source.size() >= roomToGrow && text.capacity() < source.size() + roomToGrow)
        text.reserve(source.size() + roomToGrow);
    text = source;
}

void _Variable::SetRef(const std::string& name)
{
    type = VAR_REFERENCE;
    text = name;
}

std::string _Variable::Format() const
{
    switch (type) {
    case VAR_INT:
        return std::to_string(iValue);
    case VAR_FLOAT:
        return platform::FormatFixed(fValue);
    case VAR_STRING:
    case VAR_REFERENCE:
        return text;
    default:
        return {};
    }
}

std::string _Variable::FormatTyped() const
{
    switch (type) {
    case VAR_INT:
        return "<int>" + std::to_string(iValue);
    case VAR_FLOAT:
        return "<float>" + platform::FormatFixed(fValue);
    case VAR_STRING:
        return "<string>'" + text + "'";
    case VAR_REFERENCE:
        return "<*ref>'" + text + "'";
    default:
        return {};
    }
}

void _Variable::ConvertToString(const _Variable& source)
{
    switch (source.type) {
    case VAR_INT:
        text = std::to_string(scriptmath::IntThroughFloat(source.iValue));
        break;
    case VAR_FLOAT:
        text = platform::FormatFixed(source.fValue);
        break;
    default:
        text = source.text;
        break;
    }
    type = VAR_STRING;
}

// ---- Construction -----------------------------------------------------------------------------

CBasic::CBasic(std::shared_ptr<const platform::Clock> clock)
    : m_pClock(clock ? std::move(clock) : platform::SystemClock()),
      m_pTerminate(std::make_shared<std::atomic<bool>>(false))
{
    SeedRandomFromClock();
    m_nStartTick = m_pClock->TickCount();
}

void CBasic::SeedRandomFromClock()
{
    // Two interpreters made within the same second draw the same numbers.
    m_nRandomW = 521288629u;
    m_nRandomZ = 362436069u;
    const auto seconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_pClock->CalendarSeconds()));
    if ((seconds >> 16) != 0)
        m_nRandomW = static_cast<std::uint32_t>(seconds >> 16);
    if (seconds != 0)
        m_nRandomZ = static_cast<std::uint32_t>(seconds);
}

CBasic::~CBasic()
{
    // A chain of children goes from its deepest link upward.
    m_pChild.reset();
    m_pSpareChild.reset();
}

void CBasic::Reset()
{
    m_nLoopDepth = 0;
    m_nGosubDepth = 0;
    m_Labels.clear();
    m_Functions.clear();
    // A run that made tens of millions of elements by name left their table's hash map with
    // buckets for as many, hundreds of megabytes in use, which no later run would give back.
    m_Variables.ClearAndShrink();
    // The last run's calls left a child with the variables of the last function called, kept for
    // the next call: they would stay as long as the program runs, however many there were.
    m_pChild.reset();
    m_pSpareChild.reset();
    ForgetVariableSlots();
    // Only a function's return reads it, and every call starts it afresh: the copy of what the
    // last run assigned, however long, need not stay (an assignment would keep its room).
    m_LastAssigned = _Variable();
    m_LastAssigned.text.shrink_to_fit();
    m_Constants.clear();
    m_nErrorLine = -1;
    m_nErrorValue = -1;
    m_Sliders.clear();
    m_Sliders.shrink_to_fit();
}

void CBasic::SetFileFolder(const std::wstring& app, const std::wstring& sub)
{
    m_strFileFolderApp = app;
    m_strFileFolderSub = sub;
}

void CBasic::DeleteChild()
{
    if (!m_pChild)
        return;
    if (m_pSpareChild || m_bPlainPath)
        m_pChild.reset();
    else
        m_pSpareChild = std::move(m_pChild);
}

std::string CBasic::GetCallChain() const
{
    std::string chain = m_strFunctionName;
    if (m_pChild)
        chain += " >> " + m_pChild->GetCallChain();
    return chain;
}

// ---- Console, warnings, errors --------------------------------------------------------------

void CBasic::OutputText(const std::string& text, bool bEndLine, bool bNewLine)
{
    if (!m_pOutputWnd || !m_pOutputWnd->IsAlive())
        return;
    if (bNewLine)
        m_pOutputWnd->m_bLineComplete = true;
    m_pOutputWnd->AddText(platform::NarrowToWide(text), bEndLine);
}

void CBasic::SetStatusText(const std::string& text)
{
    if (!m_pOutputWnd || !m_pOutputWnd->IsAlive())
        return;
    m_pOutputWnd->SetStatusText(platform::NarrowToWide(text));
}

void CBasic::Warning(const std::string& message)
{
    if (m_bInLibrary)
        return;
    const int line = m_Tokenizer.m_nLine < 1 ? 1 : m_Tokenizer.m_nLine;
    OutputText(kWarningPrefix + CFormat("\a08,01%d\a07,01 : ", line) + message, true, true);
    ++m_nWarnings;
}

void CBasic::RaiseError(int kind, const std::string& message, int value)
{
    throw _Error{m_Tokenizer.m_nLine, value, kind, message};
}

// ---- Conversion on assignment ---------------------------------------------------------------

void CBasic::ConvertForAssignment(const std::string& name, _Variable& value)
{
    ConvertForAssignment(name, m_Variables.Find(name), value);
}

void CBasic::ConvertForAssignment(const std::string& name, const _Variable* existing, _Variable& value)
{
    if (!existing || !existing->bInitialised || existing->type == value.type)
        return;
    const _Variable& variable = *existing;

    if (value.IsRef()) {
        const std::string typed = variable.FormatTyped();
        Fail("Wrong use of arrays[ ] assignment. Assigning array to a variable '" + name + typed +
             "' not a reference or array[]: " + typed);
    }
    switch (variable.type) {
    case VAR_FLOAT:
        if (value.type == VAR_STRING) {
            Warning(" Auto Type conversion was applied: \a08,01float \a00,02 " + name +
                    " \a07,01 = \a13,01VAL \a08,01(string)\a07,01   Check for errors.");
            value.fValue = scriptmath::DoubleToFloat(platform::ParseDouble(value.text).value_or(0.0));
        } else {
            value.fValue = static_cast<float>(value.iValue);
        }
        value.type = VAR_FLOAT;
        break;
    case VAR_INT:
        if (value.type == VAR_STRING) {
            Warning(" Auto Type conversion was applied: \a08,01int \a00,02 " + name +
                    " \a07,01 = \a13,01VAL\a08,01(string)\a07,01   Check for errors.");
            value.iValue = platform::ParseIntSaturating(value.text);
            value.type = VAR_INT;
        } else {
            // A float stays a float: the variable becomes one.
            Warning(" Auto Re-assigning \a00,02 " + name +
                    " \a07,01 from \a08,01int\a07,01 to \a08,01float\a07,01 to avoid loss of data.");
        }
        break;
    case VAR_STRING:
        if (value.type == VAR_FLOAT) {
            Warning(" Auto Type conversion was applied: \a08,01string \a00,02 " + name +
                    " \a07,01 = \a13,01STR\a08,01(float)\a07,01   Check for errors.");
            value.text = platform::FormatFixed(value.fValue);
        } else {
            Warning(" Auto Type conversion was applied: \a08,01string \a00,02 " + name +
                    " \a07,01 = \a13,01STR\a08,01(int)\a07,01   Check for errors.");
            value.text = std::to_string(value.iValue);
        }
        value.type = VAR_STRING;
        break;
    default:
        // A reference variable takes the value unchanged and stops being a reference.
        break;
    }
}

bool CBasic::PushLoop(const _LoopEntry& entry)
{
    if (m_nLoopDepth >= BASIC_MAX_LOOP_DEPTH)
        return false;
    if (static_cast<std::size_t>(m_nLoopDepth) == m_LoopStack.size())
        m_LoopStack.push_back(entry);
    else
        m_LoopStack[m_nLoopDepth] = entry;
    ++m_nLoopDepth;
    return true;
}

// ---- Global store -----------------------------------------------------------------------------

void CBasic::StoreGlobals()
{
    // Most runs and calls have no global variables, however many others.
    if (!m_Variables.HasNameWithGlobalPrefix())
        return;
    const auto store = [this](const std::string& name, const _Variable& value) {
        if (!VariableTable::IsGlobalName(name))
            return;
        if (IsEmptyValue(value)) {
            m_GlobalStore.erase(name);
            return;
        }
        _Variable& stored = m_GlobalStore[name];
        stored = value;
        stored.bInitialised = 1;
    };
    std::as_const(m_Variables).ForEachStartingWith(VariableTable::kGlobalPrefix, store);
}

void CBasic::LoadGlobals()
{
    for (const auto& [name, value] : m_GlobalStore) {
        _Variable& variable = m_Variables[name];
        variable = value;
        variable.bInitialised = 1;
    }
}

void CBasic::ClearGlobals()
{
    m_GlobalStore.clear();
    m_Variables.ForEachStartingWith(VariableTable::kGlobalPrefix, [](const std::string& name, _Variable& value) {
        if (!VariableTable::IsGlobalName(name))
            return;
        value.iValue = 0;
        value.fValue = 0.0f;
        value.text.clear();
        value.bInitialised = 0;
    });
}
