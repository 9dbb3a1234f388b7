// Calls of named functions: host functions run as callbacks in the calling interpreter; script
// and library functions each run in a child interpreter, kept from one call to the next, that
// reads the caller's code (lent, not copied), receives the arguments and the global variables,
// and hands back its result and its globals.
#include "script/interpreter/Basic.h"

#include "platform/files/NumberText.h"
#include "script/interpreter/BasicArrayNames.h"
#include "script/tokens/LineMarkers.h"

#include <boost/container/small_vector.hpp>

#include <array>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

using platform::CFormat;

namespace {

// The top-level interpreter has depth 0: calls nest ten deep and the eleventh fails.
constexpr int kMaxCallDepth = 9;
constexpr int kMaxArguments = 10;

bool IsTempReference(const _Variable& value) { return value.IsRef() && value.text == kTempArrayRef; }

// A child kept from an earlier call mostly holds the caller's tables already: comparing them
// costs less than copying them anew. The values compare exactly (see _Variable).
template <typename Table>
void CopyIfChanged(Table& to, const Table& from)
{
    if (!(to.empty() && from.empty()) && !(to == from))
        to = from;
}

// Takes the source table unless this one holds it already, as the same version tells.
template <typename Map>
void TakeVersioned(VersionedTable<Map>& to, const VersionedTable<Map>& from)
{
    if (to.Version() != from.Version())
        to = from;
}

template <typename Table>
void ClearIfAny(Table& table)
{
    if (!table.empty())
        table.clear();
}

}  // namespace

// ---- Host functions --------------------------------------------------------------------------------

void CBasic::AddFunction(const std::string& name, int paramCount, HostFunctionCallback callback)
{
    m_HostFunctions[name] = _Functions{name, paramCount, callback};
}

void CBasic::RemoveAllFunctions() { m_HostFunctions.clear(); }

bool CBasic::CallHostFunction(_Variable* result)
{
    const auto found = m_HostFunctions.find(TokenString());
    if (found == m_HostFunctions.end())
        return false;
    // A copy: the callback may register functions anew.
    const _Functions entry = found->second;
    if (entry.nParams < 0 || entry.nParams > 4)
        return true;
    _Variable args[4];
    _Variable* pointers[4] = {};
    for (int i = 0; i < entry.nParams; ++i)
        pointers[i] = &args[i];
    GetParams(pointers[0], pointers[1], pointers[2], pointers[3]);
    if (entry.callback) {
        entry.callback(entry.name, result, pointers[0], pointers[1], pointers[2], pointers[3], this);
        ForgetVariableSlots();
    }
    return true;
}

// ---- Script and library functions ------------------------------------------------------------------

bool CBasic::CallScriptFunction(_Variable* result)
{
    const auto found = m_Functions.find(TokenString());
    if (found == m_Functions.end())
        return false;
    return CallUserFunction(result, found->second, false);
}

bool CBasic::CallLibraryFunction(_Variable* result)
{
    const auto found = m_LibraryFunctions.find(TokenString());
    if (found == m_LibraryFunctions.end())
        return false;
    return CallUserFunction(result, found->second, true);
}

bool CBasic::CallUserFunction(_Variable* result, const _RecursiveFunction& declared, bool library)
{
    // The declaration stays where it is during the call: only a new run or a Reset changes
    // the function tables.
    const _RecursiveFunction& entry = declared;
    const std::string& name = entry.name;
    const int callLine = m_Tokenizer.m_nLine;

    // The argument list ends with its line.
    SetLineEnds(true);
    if (Next() != '(')
        Fail("Expecting '(' in function call: '" + name + "( '");

    // The values as supplied; a parameter named twice keeps the last of its arguments.
    boost::container::small_vector<_Variable, 4> values;
    std::array<bool, kMaxArguments> replaced{};
    bool anyReplaced = false;
    bool anyArray = false;
    int supplied = 0;
    int temporaries = 0;
    int tok = Next();
    while (tok != ')') {
        PushBack();
        _Variable& value = values.emplace_back();
        EvalExpression(value);
        if (IsTempReference(value))
            ++temporaries;
        anyArray = anyArray || value.IsRef();
        const std::string& parameter = entry.paramNames[supplied];
        if (++supplied == kMaxArguments)
            Fail("Too many arguments in function!");
        if (parameter.empty())
            Fail("Too many arguments, function: '" + name + "' expects " + CFormat("%d arguments", entry.nParams));
        for (int earlier = 0; earlier < supplied - 1; ++earlier) {
            if (!replaced[earlier] && entry.paramNames[earlier] == parameter)
                replaced[earlier] = anyReplaced = true;
        }

        tok = Next();
        if (tok != ',')
            break;
        tok = Next();
    }
    if (temporaries > 1)
        Fail("Too many implicit array initializations in argument of function: '" + name + "'");
    if (tok != ')')
        Fail("Expecting closing ')' for function" + Describe());
    if (supplied != entry.nParams)
        Warning("Function: " + name + " expects " +
                CFormat("%d arguments, but you supplied only %d", entry.nParams, supplied));

    DeleteChild();
    if (m_nCallDepth > kMaxCallDepth)
        Fail("Unsafe Nested Recursion - aborting");
    m_pChild = TakeSpareChild();
    CBasic& child = *m_pChild;
    child.m_nCallDepth = m_nCallDepth + 1;
    if (library)
        child.InitForLibraryCall(this);
    else
        child.InitForFunctionCall(this);
    child.m_strFunctionName = name;

    for (_Variable& value : values)
        value.bInitialised = 1;
    const bool globals = m_Variables.HasNameWithGlobalPrefix();
    const bool plain = !globals && !anyReplaced && !anyArray;
    if (!plain || !child.TakeArgumentsInPlace(entry, {values.data(), values.size()})) {
        child.m_Variables.clear();
        child.ForgetVariableSlots();
        child.m_LocalSlots.clear();
        child.m_ParameterPlaces.clear();
        for (int i = 0; i < supplied; ++i) {
            if (replaced[i])
                continue;
            const std::string& parameter = entry.paramNames[i];
            _Variable& value = values[i];
            if (value.IsRef()) {
                CopyArrayToChild(parameter, value.text);
                DeleteIfTempArray(&value);
            } else {
                _Variable& place = child.m_Variables[parameter];
                place = value;
                if (plain)
                    child.m_ParameterPlaces.push_back({parameter, &place});
            }
        }
        // After the arguments: a parameter named like a global receives the global.
        if (globals) {
            for (const auto& [variable, value] : std::as_const(m_Variables)) {
                if (VariableTable::IsGlobalName(variable))
                    child.m_Variables.Set(variable, value);
            }
        }
        child.m_nParameterPlacesEpoch = child.m_nVariableEpoch;
    }
    child.m_nCallLine = callLine;

    if (!child.RunFunction(m_PumpEvents, false, false, &entry)) {
        const _Error error = child.m_LastError;
        m_LastError = error;
        if (library) {
            // Library code has no lines of the script: the call's own line stands for it.
            DeleteChild();
            m_Tokenizer.m_nLine = callLine;
            RaiseError(BASIC_ERR_USER, "Inside " + name + CFormat("(line %d) ", error.line) + error.message, -1);
        }
        m_Tokenizer.m_nLine = error.line;
        // A pause keeps the child, so that the run can go on inside the function.
        if (error.kind < BASIC_BREAK_POINT)
            DeleteChild();
        RaiseError(error.kind, error.message, error.value);
    }

    const _Variable& returned = child.m_ReturnValue;
    if (returned.IsRef()) {
        const int copied = CopyArrayFromChild(kTempArray, returned.text);
        result->SetRef(kTempArrayRef);
        result->iValue = copied;
        result->bInitialised = 1;
    } else {
        result->CopyFrom(returned, 0, &m_TextPace);
    }
    if (!returned.bInitialised) {
        std::string callText = name + " (";
        for (int i = 0; i < supplied; ++i)
            callText += values[i].FormatTyped();
        Warning("Assuming \a08,01" + result->FormatTyped() + "\a07,01 from function : \a08,01" + callText + " )");
    }
    // Every global the function left non-empty comes back, those it made included.
    for (const auto& [variable, value] : child.m_GlobalStore)
        m_Variables.Set(variable, value);
    DeleteChild();
    return true;
}

// ---- Setting up a child ------------------------------------------------------------------------------

std::unique_ptr<CBasic> CBasic::TakeSpareChild()
{
    if (!m_pSpareChild)
        return std::make_unique<CBasic>(m_pClock);
    std::unique_ptr<CBasic> child = std::move(m_pSpareChild);
    child->PrepareForReuse();
    return child;
}

void CBasic::PrepareForReuse()
{
    // The name tables, the global store and the variables stay: the next call sets them, mostly
    // to what they hold already.
    DeleteChild();
    m_LastError = _Error{};
    m_Sliders.clear();
    m_nLoopDepth = 0;
    m_nGosubDepth = 0;
    m_bRunning = false;
    m_nIfDepth = 0;
    m_bInFunction = false;
    m_nFunctionStart = 0;
    m_nCallLine = 0;
    m_LastAssigned = _Variable();
    m_strLastAssignedName.clear();
    m_nLastAssignedIndex = -1;
    m_strOutput.clear();
    m_nWarnings = 0;
    m_nTimeout = BASIC_DEFAULT_TIMEOUT_MS;
    m_nErrorLine = -1;
    m_nErrorValue = -1;
    m_bStop = false;
    m_strHostResult.clear();
    m_bFileWritten = false;
    m_strLastFileFolder.clear();
    m_ReturnValue = _Variable();
    m_Tokenizer.m_bEolSignificant = 0;
    // The call's tick count starts where RunFunction runs its body.
    SeedRandomFromClock();
}

bool CBasic::TakeArgumentsInPlace(const _RecursiveFunction& entry, std::span<const _Variable> values)
{
    // Values stay where they are while the epoch stays: nothing was erased since.
    const std::size_t count = values.size();
    if (m_nParameterPlacesEpoch != m_nVariableEpoch || m_ParameterPlaces.size() != count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (m_ParameterPlaces[i].name != entry.paramNames[i])
            return false;
    }
    ForgetLocals();
    for (std::size_t i = 0; i < count; ++i)
        m_ParameterPlaces[i].value->CopyFrom(values[i], 0, &m_TextPace);
    return true;
}

void CBasic::ForgetLocals()
{
    for (const int position : m_LocalSlots) {
        const auto slot = static_cast<std::size_t>(position);
        if (slot < m_VariableSlots.size())
            m_VariableSlots[slot] = VariableSlot{};
    }
    m_LocalSlots.clear();
    if (m_Variables.size() == m_ParameterPlaces.size())
        return;
    std::array<_Variable*, kMaxArguments> kept{};
    for (std::size_t i = 0; i < m_ParameterPlaces.size(); ++i)
        kept[i] = m_ParameterPlaces[i].value;
    m_Variables.KeepOnly({kept.data(), m_ParameterPlaces.size()});
}

bool CBasic::TakeTokenList(const CBasicTokenizer& source, const std::string& text)
{
    if (m_Tokenizer.m_Tokens.IsSharedWith(source.m_Tokens) && m_Tokenizer.m_strText.size() == text.size())
        return false;
    m_Tokenizer.ShareTokenList(source);
    m_Tokenizer.SetText(text);
    ForgetPlainWords();
    m_VariableSlots.clear();
    ForgetBranchSkips();
    return true;
}

void CBasic::InheritFromCaller(const CBasic& caller)
{
    CopyIfChanged(m_GlobalStore, caller.m_GlobalStore);
    TakeVersioned(m_HostFunctions, caller.m_HostFunctions);
    m_pOutputWnd = caller.m_pOutputWnd;
    // The pump comes with RunFunction.
    m_nMIDIValue = caller.m_nMIDIValue;
    m_nMIDINote = caller.m_nMIDINote;
    m_strFileFolderApp = caller.m_strFileFolderApp;
    m_strFileFolderSub = caller.m_strFileFolderSub;
    m_pClipboard = caller.m_pClipboard;
    m_bStep = false;
    m_bPlainPath = caller.m_bPlainPath;
    m_Variables.SetNumberPages(!m_bPlainPath);
    ShareTerminateRequest(caller);
    m_pHostStop = caller.m_pHostStop;
}

void CBasic::InitForFunctionCall(CBasic* caller)
{
    InheritFromCaller(*caller);
    TakeVersioned(m_Constants, caller->m_Constants);
    CopyIfChanged(m_Labels, caller->m_Labels);
    TakeVersioned(m_Functions, caller->m_Functions);
    m_LibraryFunctions.clear();
    m_strLibrarySource.clear();
    TakeTokenList(caller->m_Tokenizer, caller->m_Tokenizer.m_strText);
    ShareLearntCode(*caller);
    m_Tokenizer.Rewind();
    m_bInLibrary = false;
}

void CBasic::ShareLearntCode(const CBasic& caller)
{
    // A child kept from the last call mostly shares the caller's records already, and they still
    // hold for both while neither's tables changed since they were learnt.
    if (m_pWords == caller.m_pWords && m_pBranchSkips == caller.m_pBranchSkips && !NameTablesChanged() &&
        !caller.NameTablesChanged())
        return;
    // The child reads the caller's token list now.
    m_pBranchSkips = caller.m_pBranchSkips;
    // What the caller learnt holds for the child where every word means the same to both: the
    // same constants, script and host functions, and no library functions in either (a child
    // of a script function has none).
    const bool sameWords = !caller.NameTablesChanged() && m_Constants.Version() == caller.m_Constants.Version() &&
                           m_Functions.Version() == caller.m_Functions.Version() &&
                           m_HostFunctions.Version() == caller.m_HostFunctions.Version() &&
                           m_LibraryFunctions.empty() && caller.m_LibraryFunctions.empty();
    if (!sameWords)
        return;
    m_pWords = caller.m_pWords;
    m_nPlainWordsStamp = m_nNameTableChanges;
}

void CBasic::InitForLibraryCall(CBasic* caller)
{
    InheritFromCaller(*caller);
    // Library functions are the child's script functions, so a library function calls another
    // as a script function; the child never reaches its own library table or token list.
    m_Constants.clear();
    ClearIfAny(m_Labels);
    TakeVersioned(m_Functions, caller->m_LibraryFunctions);
    TakeVersioned(m_LibraryFunctions, caller->m_LibraryFunctions);
    // The child reads the library's code from its caller's and keeps no copy of its source.
    m_strLibrarySource.clear();
    const CBasicTokenizer& library = caller->m_LibraryTokenizer;
    if (library.IsListInUse()) {
        // A list kept from the last call has its break points switched off already: switching
        // them off looks at every token.
        if (TakeTokenList(library, caller->m_strLibrarySource))
            m_Tokenizer.DisableBreakPoints();
    } else {
        ForgetPlainWords();
        m_VariableSlots.clear();
        ForgetBranchSkips();
        m_Tokenizer.Compile(InsertLineMarkers(caller->m_strLibrarySource, {}));
    }
    m_Tokenizer.Rewind();
    m_bInLibrary = true;
}

// ---- Arrays across a call ----------------------------------------------------------------------------

namespace {

// Copies the elements of the array source in one variable table to the array target in
// another, marked initialised; the number copied.
int CopyElements(const VariableTable& from, const std::string& source, VariableTable& to,
                 const std::string& target, CBasic::LongWork& work)
{
    const std::string base = ArrayBaseName(source);
    const std::string into = ArrayBaseName(target);
    // The names first, the values after the walk: a value is copied from where it is now.
    std::deque<std::string> keys;
    for (const auto& [key, value] : from) {
        work.Step();
        if (IsArrayElementOf(key, base))
            keys.push_back(key);
    }
    int copied = 0;
    for (const std::string& key : keys) {
        work.Step();
        const _Variable* value = from.Find(key);
        if (!value)
            continue;
        _Variable element;
        element.CopyFrom(*value, 0, &work);
        element.bInitialised = 1;
        to.Set(into + key.substr(base.size()), std::move(element));
        ++copied;
    }
    return copied;
}

}  // namespace

int CBasic::CopyArrayToChild(const std::string& parameter, const std::string& source)
{
    if (!m_pChild)
        return 0;
    LongWork work(*this);
    const int copied = CopyElements(m_Variables, source, m_pChild->m_Variables, parameter, work);
    // The parameter itself refers to the copy.
    const std::string target = ArrayBaseName(parameter);
    _Variable& reference = m_pChild->m_Variables[target];
    reference = _Variable();
    reference.SetRef(target + "[]");
    reference.iValue = copied;
    reference.bInitialised = 1;
    return copied;
}

int CBasic::CopyArrayFromChild(const std::string& target, const std::string& source)
{
    if (!m_pChild)
        return 0;
    LongWork work(*this);
    return CopyElements(m_pChild->m_Variables, source, m_Variables, target, work);
}
