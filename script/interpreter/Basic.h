// The Vexlo Script interpreter: one CBasic runs a compiled script statement by statement
// straight from its token list; expressions and assignment lines met again run from forms
// compiled by list position (BasicCompiled*.cpp). Values are _Variable records; arrays are
// families of variables named like a[3] or a[1][2]. Script errors, break points and single
// steps travel as thrown CBasic::_Error records that only the run loop catches. The class is
// split by responsibility over the Basic*.cpp files.
#pragma once

#include "script/interpreter/CompiledExpression.h"
#include "script/interpreter/LearntCode.h"
#include "script/interpreter/VariableTable.h"
#include "script/interpreter/VersionedTable.h"
#include "script/tokens/BasicTokenizer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {
class Clipboard;
class Clock;
class OutputConsole;
}  // namespace platform

class CBasic;

// Kinds of CBasic::_Error.
constexpr int BASIC_ERR_NONE = -1;
constexpr int BASIC_ERR_RUNTIME = 0;    // an unexpected command, the run-time limit
constexpr int BASIC_ERR_SCRIPT = 1;     // every other script error
constexpr int BASIC_ERR_USER = 3;       // the throw statement
constexpr int BASIC_BREAK_POINT = 100;  // pauses: the run can be resumed
constexpr int BASIC_STEP_POINT = 101;

constexpr int BASIC_MAX_LOOP_DEPTH = 500;
constexpr int BASIC_MAX_GOSUB_DEPTH = 500;
constexpr int BASIC_MAX_PARAMS = 9;
constexpr std::uint32_t BASIC_DEFAULT_TIMEOUT_MS = 5000;

// A host function: name as written, result, up to four arguments (null beyond the registered
// count) and the interpreter that makes the call.
using HostFunctionCallback = void (*)(std::string name, _Variable* result, _Variable* arg1, _Variable* arg2,
                                      _Variable* arg3, _Variable* arg4, CBasic* basic);

// Called between two statements of a run, after the first and then every so many, so that the
// host's window stays responsive and a host may request termination from inside it. It answers
// whether other code ran (which may have changed or erased variables), so that a pump that had
// nothing to do costs the run nothing more.
using BasicEventPump = std::function<bool()>;

class CBasic {
public:
    struct _Label {
        std::string name;
        int position = 0;  // token position right after the ':'
        int line = 0;
        bool operator==(const _Label&) const = default;
    };

    struct _RecursiveFunction {
        std::string name;
        int position = 0;  // token position of the body (first token of the next line)
        int line = 0;
        int nParams = -1;  // -1 when none was declared
        std::array<std::string, 10> paramNames;
        bool operator==(const _RecursiveFunction&) const = default;
    };

    struct _Functions {
        std::string name;
        int nParams = 0;
        HostFunctionCallback callback = nullptr;
        bool operator==(const _Functions&) const = default;
    };

    struct _SliderSet {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int vertical = 0;  // 0 DefineSlider, 1 DefineSliderY
    };

    // An error or a pause. value is a second line a message refers to, -1 when none.
    struct _Error {
        int line = -1;
        int value = -1;
        int kind = BASIC_ERR_NONE;
        std::string message;
    };

    struct _LoopEntry {
        std::string name;  // loop variable as written
        int end = 0;
        int position = 0;  // first token of the body
        int line = 0;      // line when the for statement finished
        int step = 1;      // never 0
    };

    struct _GosubEntry {
        int position = 0;  // right after the label word of the gosub
        int line = 0;
    };

    using VariableMap = std::unordered_map<std::string, _Variable>;

    // The clock gives the run-time limit, the tick-count built-ins and the random seed.
    explicit CBasic(std::shared_ptr<const platform::Clock> clock = nullptr);
    virtual ~CBasic();
    CBasic(const CBasic&) = delete;
    CBasic& operator=(const CBasic&) = delete;

    // ---- Hosts: preparing and running scripts -------------------------------------------
    // Empties loops, gosubs, labels, functions, variables, constants and sliders; keeps host
    // functions, the global store, the library, the child, the console and the MIDI values.
    void Reset();
    void SetFileFolder(const std::wstring& app, const std::wstring& sub);
    // Runs a script text synchronously; line markers are put into the text. With resume it
    // goes on after a break point or step pause; resuming a run that did not pause does
    // nothing. The host reads m_LastError, m_nErrorLine and m_nErrorValue afterwards.
    void Run(std::string& text, BasicEventPump pump, const std::vector<int>* breakLines, bool resume, bool step);
    // Runs a Script command's stored token list (compiling the text when the cache holds
    // none) without pausing, console or pump.
    void RunCompiled(const CBasicTokenizer* cache, std::string& text);
    // Asks the run to stop after its current statement with "Script has been terminated".
    // Safe from any thread: the request is a flag shared with every child of the run.
    void Terminate();
    // The shared flag behind Terminate, for a host that stops runs from another thread.
    std::shared_ptr<std::atomic<bool>> TerminateFlag() const { return m_pTerminate; }
    // A host's own stop request, which ends a run as a terminate request does, in every call the
    // run makes too; null for none. The flag must outlive the runs that share it.
    void ShareStopRequest(const std::atomic<bool>* stop) { m_pHostStop = stop; }
    bool IsTerminateRequested() const
    {
        return m_pTerminate->load(std::memory_order_relaxed) ||
               (m_pHostStop != nullptr && m_pHostStop->load(std::memory_order_relaxed));
    }
    std::string GetErrorMessage() const { return m_LastError.message; }
    const platform::Clock& GetClock() const { return *m_pClock; }

    // ---- Shared services ------------------------------------------------------------------
    // For work inside one statement that may take long (a built-in over a large input, a loop
    // over a large array, a copy of a long text): lets the host's pump run, and ends the run as
    // the run loop would between two statements when a terminate request or a stop came or the
    // time limit has passed.
    void CheckDuringLongWork();
    // The steps of a loop over many elements or entries, or of a text built piece by piece: the
    // run's limits are checked after every so many steps or so many bytes, whichever comes first.
    // The host's pump may run then, which reads the variables at most: no host changes those of a
    // running script, so a walk over the table or a copy out of a variable may go on after it.
    class LongWork final : public TextPace {
    public:
        explicit LongWork(CBasic& basic) : m_basic(basic) {}
        void Step(std::size_t bytes = 0) override
        {
            const std::size_t cost = kStepCost + bytes;
            if (cost < m_nBudget) {
                m_nBudget -= cost;
                return;
            }
            m_nBudget = kBudget;
            m_basic.CheckDuringLongWork();
        }

    private:
        // About a megabyte of fresh memory between two checks, a few milliseconds here; a step
        // that handles no text counts as a small piece of it (4096 steps).
        static constexpr std::size_t kBudget = TextPace::kPiece;
        static constexpr std::size_t kStepCost = kBudget / 4096;
        CBasic& m_basic;
        std::size_t m_nBudget = kBudget;
    };
    void OutputText(const std::string& text, bool bEndLine, bool bNewLine);
    void SetStatusText(const std::string& text);
    void Warning(const std::string& message);
    [[noreturn]] void RaiseError(int kind, const std::string& message, int value = -1);
    // Adapts a value about to be stored in the variable to that variable's type.
    void ConvertForAssignment(const std::string& name, _Variable& value);
    // The same for a variable already looked up (null when there is none).
    void ConvertForAssignment(const std::string& name, const _Variable* variable, _Variable& value);
    bool PushLoop(const _LoopEntry& entry);
    void DeleteChild();
    void StoreGlobals();
    void LoadGlobals();
    void ClearGlobals();
    // A child of a user-function call shares its caller's terminate request.
    void ShareTerminateRequest(const CBasic& caller)
    {
        // A child kept from an earlier call mostly shares it already: no count changes then.
        if (m_pTerminate != caller.m_pTerminate)
            m_pTerminate = caller.m_pTerminate;
    }
    std::string GetCallChain() const;

    // ---- Expressions ----------------------------------------------------------------------
    void EvalExpression(_Variable& out);
    void EvalLogical(_Variable& out);
    void EvalComparison(_Variable& out);
    void EvalShift(_Variable& out);
    void EvalAdditive(_Variable& out);
    void EvalMultiplicative(_Variable& out);
    void EvalPower(_Variable& out);
    void EvalParenthesized(_Variable& out);
    void EvalPrimary(_Variable& out);
    void ApplyOperator(int op, _Variable& left, _Variable& right);
    std::string FormatOperands(const _Variable& left, const std::string& opText, const _Variable& right) const;
    bool ProtectTempArray(_Variable& left);
    void DeleteTemp2Array();
    int ParseImplicitArray(_Variable& out);
    // Appends the index suffixes that follow in the script to the name: a[1][2].
    void ReadIndexSuffixes(std::string& name);
    // The index, when there is one, also goes to index.
    int ParseIndexSuffix(std::string& name, int* index = nullptr);

    // ---- Arrays -----------------------------------------------------------------------------
    static bool IsArrayName(const std::string& name);
    static std::string ArrayDisplayName(const std::string& text);
    static bool IsTempArray(const std::string& name);
    int DeleteIfTempArray(const _Variable* value);
    int DeleteArray(const std::string& name);
    bool ArrayExists(const std::string& name) const;
    int CopyArray(const std::string& destination, const std::string& source);
    // The elements of the array of this base name with their whole names, each copied at the
    // work's pace, taken before anything is written (a result may go into the same array). Held
    // in blocks: a list of millions never moves all of them at once to grow.
    using ElementCopies = std::deque<std::pair<std::string, _Variable>>;
    ElementCopies CopyElementsOf(const std::string& base, LongWork& work);
    void GetArrayBounds(const std::string& name, int* lowest, int* highest) const;
    bool LookupParallelElement(const std::string& elementKey, const std::string& otherName, _Variable* out) const;
    int GetElementArgInt(const std::string& key, const _Variable* argument);
    float GetElementArgFloat(const std::string& key, const _Variable* argument);
    std::string GetElementArgString(const std::string& key, const _Variable* argument);
    bool GetElementArgValue(const std::string& key, const _Variable* argument, _Variable* out);
    int ArrayOperation(_Variable* left, _Variable* right, int op, std::string* example);
    int ArrayConditional(_Variable* condition, _Variable* valueIfTrue, _Variable* valueIfFalse);

    // ---- Statements -------------------------------------------------------------------------
    void ScanLabelsAndFunctions();
    void ParseFunctionDeclaration(_RecursiveFunction& entry);
    void ExecGoto();
    void ExecGosub();
    void ExecReturn();
    void ExecFor();
    void ExecNext();
    void ExecBreak();
    void ExecContinue();
    void ExecIf();
    void ExecElse();
    void ExecEndif();
    void ExecPrint(bool bLineEnd);
    void ExecTrace();
    // "[" + the first limit + 1 values of the array + "]". A caller that shows only the start of
    // the text gives the bytes it shows as room: no further value is added once the text is that
    // long, and the text may then end without its closing bracket.
    std::string FormatArrayValues(const std::string& arrayName, int limit,
                                  std::size_t room = std::numeric_limits<std::size_t>::max());
    void ExecWordStatement();
    bool IsCallableName() const;
    bool AssignSpecialVariable(const std::string& name, const _Variable& value);
    void ExecConst();
    void ExecDefine();
    void ExecDeclare();

    // ---- Run loop ---------------------------------------------------------------------------
    // Runs the body of the function, one of the child's own, in a child prepared by the call (a
    // resumed run goes on where it paused: no function); true when it ran to its end.
    bool RunFunction(const BasicEventPump& pump, bool resume, bool step, const _RecursiveFunction* function);
    // start: the tick count the run-time limit counts from.
    bool RunLoop(const BasicEventPump& pump, bool resume, std::uint32_t start);
    void ExecLineMarker(bool breakPoint);
    bool ResumeChild(const BasicEventPump& pump);
    void RestartAtLine(int line);

    // ---- Calls of named functions -----------------------------------------------------------
    // The evaluator hands every word in a primary position to CallBuiltInFunction (named
    // values, script and library functions, built-ins) and then to CallHostFunction; each
    // returns false, consuming nothing, when the word is not one of its names. Whether a word
    // is taken must depend only on the word and on m_Functions, m_LibraryFunctions and
    // m_HostFunctions: the run remembers the words that were not (see PlainWord).
    bool CallBuiltInFunction(_Variable& out);
    bool CallHostFunction(_Variable* result);
    bool CallScriptFunction(_Variable* result);
    bool CallLibraryFunction(_Variable* result);
    bool GetConstant(_Variable& out);
    // Registers or replaces the host function of that name (0 to 4 parameters).
    void AddFunction(const std::string& name, int paramCount, HostFunctionCallback callback);
    // Forgets every registered host function; a host that registers its own set calls it
    // first, so that no function of another host stays reachable.
    void RemoveAllFunctions();
    int GetOneOrTwoParams(_Variable& first, _Variable& second);
    void GetParams(_Variable* arg1, _Variable* arg2 = nullptr, _Variable* arg3 = nullptr, _Variable* arg4 = nullptr);
    void GetNoParams();
    bool ArrayFunctionIfArray(_Variable& out, _Variable& first, int code, _Variable* arg2, _Variable* arg3,
                              _Variable* arg4);
    int ApplyFunctionToArray(const std::string& arrayName, int code, _Variable* arg2, _Variable* arg3,
                             _Variable* arg4);
    void InitForFunctionCall(CBasic* caller);
    void InitForLibraryCall(CBasic* caller);
    int CopyArrayToChild(const std::string& parameter, const std::string& source);
    int CopyArrayFromChild(const std::string& target, const std::string& source);
    void FormatZeroPadded(_Variable& out, const _Variable& value, const _Variable& width);
    std::string GetClipboardText();
    void SetClipboardText(const std::string& text);
    static int Hex2Dec(const std::string& text);

    // ---- Text routines of the string built-ins -------------------------------------------------
    static std::string ReplaceNoCase(std::string text, std::string oldPart, std::string newPart, TextPace& pace);
    // Cuts the text between the tags out of source and moves source on past the end tag.
    static std::string ExtractBetween(std::string& source, std::string start, std::string end);
    // The same over a view that moves on: the piece is a view of the same text, and nothing is
    // copied, so that a scan over a long text takes time in proportion to it.
    static std::string_view ExtractBetween(std::string_view& source, std::string_view start, std::string_view end);
    static int ReverseFind(const std::string& text, const std::string& part);
    static bool IsNumeric(std::string text);
    static bool IsDigitChar(char c);

    // ---- Key names --------------------------------------------------------------------------
    static int KeyNameToCode(std::string name);
    static std::string KeyCodeToName(std::uint16_t code);

    // ---- Services for the editors -----------------------------------------------------------
    // Sets a variable or one of the names MIDInote, MIDIvalue, OUTPUT and SETTIMEOUT_MS from
    // text the user typed; false when the name or the text is empty.
    bool SetVariableFromText(std::string name, std::string text);
    void ListConstants(std::vector<std::wstring>* names) const;
    void ListScriptFunctions(std::vector<std::wstring>* names) const;
    void ListLibraryFunctions(std::vector<std::wstring>* names) const;
    // Gives a Script command the token list of the last compile, break points switched off.
    void CopyCompiledTokens(CBasicTokenizer* dest);
    // The rows of the debugger's variables view: every variable, one summary row per array,
    // or, when rows holds an array's name on entry, that array's items.
    void FillVariableForDisplay(std::vector<std::wstring>* rows);
    // The same for the innermost function call under way or paused.
    void FillActiveVariableDisplay(std::vector<std::wstring>* rows);
    static std::wstring FormatVariableLine(std::wstring name, const _Variable& value);

    // ---- Script data files and the function library -----------------------------------------
    // Writes the text to the named file, or reads the file into it: 1 on success, 0 when the
    // file cannot be opened or read. A refused name, or a missing folder when writing, is a
    // script error.
    int AccessUserFile(std::string* text, const std::string& name, bool write);
    // The folder bare data-file names land in, created when missing.
    std::wstring GetFileFolderPath();
    // The XML variable table of every variable, built at the run's pace: a run can be ended
    // while it builds a large one.
    std::string BuildVarTableXml();
    // Merges the variables of an XML variable table into the variables, marked initialised.
    void ParseVarTableXml(const std::string& text);
    // The library is one script's source with its compiled token list, like a single macro with
    // a Script command, and has the same room: a larger file is not read.
    static constexpr std::uint64_t kMaxLibraryFileBytes = 64ull << 20;
    // Loads "internal.func" from the per-user folder (or the program's own copy); the library
    // changes only when the whole file was read. The folder names are kept for the save.
    bool LoadFunctionLibrary(const std::wstring& app, const std::wstring& sub);
    std::string GetLibrarySource() const { return m_strLibrarySource; }
    // Makes the library from the last compile: this source and the script's function table.
    void MakeFunctionLibrary(const std::string& source);
    bool SaveFunctionLibrary();

    // ---- Members (hosts read and write those so marked) -------------------------------------
    _Error m_LastError;  // hosts read: the error or pause that ended the last run
    // Every change of these four tables counts in m_nNameTableChanges.
    VersionedTable<VariableMap> m_Constants{m_nNameTableChanges};
    VariableTable m_Variables;
    VariableMap m_GlobalStore;  // "GLB" variables kept between runs
    std::vector<_SliderSet> m_Sliders;  // hosts read
    std::unordered_map<std::string, _Label> m_Labels;
    VersionedTable<std::unordered_map<std::string, _RecursiveFunction>> m_Functions{m_nNameTableChanges};
    std::wstring m_strLibraryApp;
    std::wstring m_strLibrarySub;
    CBasicTokenizer m_LibraryTokenizer;
    std::string m_strLibrarySource;
    VersionedTable<std::unordered_map<std::string, _RecursiveFunction>> m_LibraryFunctions{m_nNameTableChanges};
    VersionedTable<std::unordered_map<std::string, _Functions>> m_HostFunctions{m_nNameTableChanges};
    // Both stacks grow as runs nest deeper, up to their maximum depths; entries past the depth
    // are left over from earlier runs.
    std::vector<_LoopEntry> m_LoopStack;
    int m_nLoopDepth = 0;
    std::vector<_GosubEntry> m_GosubStack;
    int m_nGosubDepth = 0;
    bool m_bRunning = false;  // hosts read
    int m_nIfDepth = 0;
    std::uint32_t m_nRandomW = 521288629u;
    std::uint32_t m_nRandomZ = 362436069u;
    std::unique_ptr<CBasic> m_pChild;  // the call under way or paused; hosts walk it
    BasicEventPump m_PumpEvents;
    bool m_bInFunction = false;
    int m_nFunctionStart = 0;  // goto may not jump before it in a function body
    int m_nCallLine = 0;       // in a child: the caller's line that made the call
    std::string m_strFunctionName;  // "root" at the top level during a run
    int m_nCallDepth = 0;
    _Variable m_LastAssigned;
    // The name assigned to last, with an element's index (-1 for none) apart.
    std::string m_strLastAssignedName;
    int m_nLastAssignedIndex = -1;
    std::string LastAssignedName() const;
    std::string m_strOutput;  // all text printed in the run: the script name OUTPUT
    std::uint32_t m_nStartTick = 0;
    int m_nWarnings = 0;  // hosts read
    std::wstring m_strFileFolderApp = L"DudoVerera";
    std::wstring m_strFileFolderSub = L"Saves";
    bool m_bStep = false;
    CBasicTokenizer m_Tokenizer;  // its current line is the line of every message
    // Run-time limit; the script name SETTIMEOUT_MS. Compared unsigned, so -1 lifts it.
    std::uint32_t m_nTimeout = BASIC_DEFAULT_TIMEOUT_MS;
    platform::OutputConsole* m_pOutputWnd = nullptr;  // hosts set; null: no output
    int m_nErrorLine = -1;   // hosts read
    int m_nErrorValue = -1;  // hosts read
    bool m_bStop = false;    // host callbacks set: end after the current statement, no error
    std::string m_strHostResult;
    bool m_bFileWritten = false;
    std::wstring m_strLastFileFolder;
    _Variable m_ReturnValue;  // initialised only by an explicit return expression
    int m_nMIDIValue = 0;     // hosts preset
    int m_nMIDINote = 0;
    bool m_bInLibrary = false;  // warnings are suppressed in library code
    platform::Clipboard* m_pClipboard = nullptr;  // hosts set; null: no clipboard
    // Tests set it to run a script the plain way: every expression and statement read from its
    // tokens, nothing compiled or remembered by list position, a new child for every call; so
    // that a test can run the same script both ways and compare; arrays are kept as whole values
    // there (VariablePage). Children take it from their caller.
    bool m_bPlainPath = false;

protected:
    std::shared_ptr<const platform::Clock> m_pClock;
    std::shared_ptr<std::atomic<bool>> m_pTerminate;
    const std::atomic<bool>* m_pHostStop = nullptr;

    // Words of the running token list, by position, that turned out to be no call, constant or
    // word of the language: reading them again goes straight to the variables; or that turned
    // out to call a script function: calling again skips the named values; or a built-in
    // function: calling again goes straight to it (its place in the built-in table in
    // m_pWords->builtInAt). Bits of PlainWord in m_pWords->plainWords. Emptied whenever a run
    // takes a token list, and dropped as a whole, with what was compiled on them, whenever a table
    // of constants or functions changes (m_nPlainWordsStamp is the count of their changes they
    // were learnt at).
    enum PlainWord : std::uint8_t {
        PLAIN_IN_EXPRESSION = 1,
        PLAIN_AS_STATEMENT = 2,
        SCRIPT_FUNCTION_CALL = 4,
        BUILT_IN_CALL = 8
    };
    // Shared with the interpreters of the calls this one makes (see LearntCode.h).
    std::shared_ptr<LearntWords> m_pWords = std::make_shared<LearntWords>();
    // How often the tables that decide what a word is (constants, script, library and host
    // functions) have changed; it never goes back.
    std::uint64_t m_nNameTableChanges = 0;
    std::uint64_t m_nPlainWordsStamp = 0;
    // Forgets the plain words and the expressions compiled on what they told.
    void ForgetPlainWords();

private:
    // The variable that the plain word at a list position named when it was last looked up,
    // valid while the epoch is the one it was found in. A variable's record stays where it is
    // until it is erased, so the epoch moves on wherever a variable may have been erased
    // (Reset, DeleteArray) or code outside the interpreter ran (host functions, the event
    // pump); any other code that erases variables during a run must call ForgetVariableSlots.
    struct VariableSlot {
        _Variable* value = nullptr;
        std::uint64_t epoch = 0;
    };
    std::vector<VariableSlot> m_VariableSlots;  // emptied whenever a run takes a token list
    std::uint64_t m_nVariableEpoch = 1;
    void ForgetVariableSlots() { ++m_nVariableEpoch; }
    // The variable of that name (null when there is none), remembered for the word at the
    // position when it is not negative.
    _Variable* FindVariableAt(int position, const std::string& name)
    {
        if (_Variable* remembered = RememberedVariableAt(position))
            return remembered;
        return LookUpVariableAt(position, name);
    }
    // The variable remembered for the word at the position, or null.
    _Variable* RememberedVariableAt(int position) const
    {
        const auto slot = static_cast<std::size_t>(position);
        if (slot < m_VariableSlots.size() && m_VariableSlots[slot].epoch == m_nVariableEpoch)
            return m_VariableSlots[slot].value;
        return nullptr;
    }
    _Variable* LookUpVariableAt(int position, const std::string& name);
    void RememberVariableAt(int position, _Variable* variable);

    // Where skipping an if branch ended, by the list position it started at (see LearntCode.h).
    // Emptied whenever a run takes a token list; shared as m_pWords is.
    std::shared_ptr<BranchSkips> m_pBranchSkips = std::make_shared<BranchSkips>();
    void ForgetBranchSkips();

    // Token stream helpers. Reads copy no token text: TokenString() finds it in the list.
    int Next() { return m_Tokenizer.Read(); }
    void PushBack() { m_Tokenizer.m_bTokenPushedBack = 1; }
    std::string Describe() const { return m_Tokenizer.DescribeToken(); }
    const std::string& TokenString() const { return m_Tokenizer.TokenText(); }
    void SetLineEnds(bool significant) { m_Tokenizer.m_bEolSignificant = significant ? 1 : 0; }
    [[noreturn]] void Fail(const std::string& message) { RaiseError(BASIC_ERR_SCRIPT, message, -1); }
    // Reads the index that follows a line marker and takes its line (index + 1).
    void ReadLineMarkerIndex();
    // The same where the next token is read at once, which takes its own line.
    void SkipLineMarkerIndex();
    // The same for tok when it is a marker; false otherwise.
    bool ConsumeLineMarker(int tok);
    // Reads up to the end of the line that tok is on; returns TT_EOL or TT_EOF.
    int SkipToLineEnd(int tok);
    // Skips to the next that closes no inner for; false at the end of the text.
    bool SkipToMatchingNext();
    // Skips an if branch up to its endif (or, with stopAtElse, an else of the same level).
    void SkipIfBranch(int fromLine, bool stopAtElse);
    void ScanIfBranch(int fromLine, bool stopAtElse);
    bool ArrayIsTrue(const std::string& name) const;

    // Counts the nesting of expression parts on this thread, children included, so that a
    // script nests no deeper than the smallest stack a run has can hold; deeper is a script
    // error. Made where the evaluator recurses.
    class NestingGuard {
    public:
        explicit NestingGuard(CBasic& basic);
        ~NestingGuard();
        // Whether so many more levels would stay within the limit on this thread.
        static bool Allows(int levels);
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;
    };
    // The binary precedence levels from the given one to the tightest: compiled when the
    // expression at the list position was compiled, else read from the tokens.
    void EvalLevels(_Variable& out, int level);
    void EvalBinaryLevels(_Variable& out, int level);
    // Runs the expression compiled at the list position (compiling it the second time it is
    // met); false when there is none and nothing was read.
    bool EvalCompiled(_Variable& out, int level);
    void RunCompiledNode(const CompiledNode& node, _Variable& out);
    // Its operators, applied to out, which holds the first operand.
    void RunCompiledRuns(const CompiledNode& node, _Variable& out);
    // Integers and remembered variables, the most common operands, without a call of their own;
    // RunCompiledOperand for every kind.
    void RunOperand(const CompiledOperand& operand, _Variable& out);
    void RunCompiledOperand(const CompiledOperand& operand, _Variable& out);
    void ReadCompiledVariable(const CompiledOperand& operand, _Variable& out);
    void ReadCompiledElement(const CompiledOperand& operand, _Variable& out);
    // Puts the tokenizer where the token evaluator would stand at that point.
    void StopAt(const TokenStop& stop);
    // The operand of a binary level; the others take the first token read already.
    void EvalOperand(_Variable& out);
    void EvalParenthesizedToken(_Variable& out, int first);
    void EvalPrimaryToken(_Variable& out, int tok);
    [[noreturn]] void FailPrimary(int tok);
    void EvalName(_Variable& out);
    // wordPosition: the list position of the word when its text stays put there, else -1.
    void ReadVariable(const std::string& word, int wordPosition, _Variable& out);
    void ReadNamedVariable(const std::string& name, int wordPosition, _Variable& out);
    // Whether the word just read is known to be plain in the given sense; MarkPlainWord
    // records that it is.
    bool IsPlainWord(PlainWord sense)
    {
        // Marks exist only for a list in use, and only while the name tables keep their stamp.
        if (NameTablesChanged()) {
            RestampPlainWords();
            return false;
        }
        const auto position = static_cast<std::size_t>(m_Tokenizer.m_nListIndex - 1);
        const std::vector<std::uint8_t>& plainWords = m_pWords->plainWords;
        return position < plainWords.size() && (plainWords[position] & sense) != 0 && m_Tokenizer.IsListInUse();
    }
    // Forgets the plain words learnt while the name tables had another stamp, and takes theirs.
    void RestampPlainWords();
    void MarkPlainWord(PlainWord sense);
    // Marks the word just read as a call of the built-in function at that place in the table.
    void MarkBuiltInCall(std::uint8_t place);
    bool NameTablesChanged() const { return m_nNameTableChanges != m_nPlainWordsStamp; }
    // The index of a suffix, read up to its ']'.
    int ReadIndexValue();
    static void AppendIndex(std::string& name, int index);
    void EvalNot(_Variable& out, int op);
    void EvalNegation(_Variable& out);
    void NegateValue(_Variable& out);
    void ReportArrayOperation(int code, const std::string& example);
    void ApplyShift(int op, _Variable& left, _Variable& right);
    void ApplyArithmetic(int op, _Variable& left, _Variable& right);
    void ApplyComparison(int op, _Variable& left, _Variable& right);

    std::string CollectPrintItems(const char* statement, bool mayBeEmpty, int* endToken);
    void FinishPrintList(int endToken);
    std::string PrintValueText(const _Variable& value);
    void ExecThrow();

    // A script or library function call after its name (library: run on the library's code).
    bool CallUserFunction(_Variable* result, const _RecursiveFunction& entry, bool library);
    // What every child receives from its caller, whatever its code.
    void InheritFromCaller(const CBasic& caller);
    // A child for the next call: the one the last call left, made as good as new, or a new one.
    // A call costs less when the child, its tables and what it learnt about its code stay.
    std::unique_ptr<CBasic> TakeSpareChild();
    // Empties everything a call or a run left behind but the variables, which the next call's
    // arguments replace; what the next call needs is set by InitForFunctionCall or
    // InitForLibraryCall.
    void PrepareForReuse();
    // Reads the code of the source tokenizer from now on. The memories of plain words and of
    // if branches stay while the code is the one they were learnt on. True when the code is not
    // the one read last.
    bool TakeTokenList(const CBasicTokenizer& source, const std::string& text);
    // After the child took the caller's token list: learns into the caller's records of its code
    // and reads from them, where they hold for the child too.
    void ShareLearntCode(const CBasic& caller);
    // The random numbers' seed from the calendar time.
    void SeedRandomFromClock();
    // The child of the last call, kept for the next; never a call under way or paused.
    std::unique_ptr<CBasic> m_pSpareChild;
    // In a child: where the last call put its parameters, when they were plain values and the
    // call brought no globals, valid while the variable epoch is the one they were made in.
    struct ParameterPlace {
        std::string name;
        _Variable* value = nullptr;
    };
    std::vector<ParameterPlace> m_ParameterPlaces;
    std::uint64_t m_nParameterPlacesEpoch = 0;
    // The list positions remembered for other variables than the parameters while the epoch is
    // the one of the parameter places: the variables the last call made, which the next call
    // erases, are remembered nowhere else.
    std::vector<int> m_LocalSlots;
    bool IsParameterPlace(const _Variable* variable) const
    {
        for (const ParameterPlace& place : m_ParameterPlaces) {
            if (place.value == variable)
                return true;
        }
        return false;
    }
    // Gives the parameters these values where the table holds the parameters of the last call,
    // of the same names, still in their places, and erases every other variable the last call
    // made; false, with nothing changed, otherwise. A call that finds them there keeps what the
    // child remembers of its parameters.
    bool TakeArgumentsInPlace(const _RecursiveFunction& entry, std::span<const _Variable> values);
    // Erases every variable but the parameters, and forgets where the others were remembered.
    void ForgetLocals();
    // An element of one index named as a target, found by its index without its name.
    struct ElementTarget {
        std::string_view base;
        int index = 0;
    };
    // wordPosition: the list position of a plain target word, else -1.
    void ExecAssignment(const std::string& target, int wordPosition, const ElementTarget* element = nullptr);
    // The part of an assignment after its value was evaluated.
    void StoreAssignment(const std::string& target, int wordPosition, const ElementTarget* element, _Variable& value);
    // Whether storing the value into the variable found for a plain target or an element of one
    // index (null: none yet) can neither fail nor warn: a number into a variable that takes it
    // as it is, with no constants to collide.
    bool IsPlainNumberStore(const _Variable* existing, const _Variable& value) const;
    static bool IsSpecialVariableName(std::string_view name);
    // Runs the assignment statement whose target word was just read when it was compiled (the
    // second time it is met); false when it was not and nothing was read.
    bool ExecCompiledAssignment();
    // index: appended to the target when it is not negative.
    void RecordLastAssignment(std::string_view target, int index, const _Variable& value);
    // Gives the variable the value, marked initialised, as the assignment to target; the
    // value's text is moved into the variable.
    void WriteVariable(_Variable& variable, const std::string& target, _Variable& value);
    // The same for an element kept in pages, at the place found for it (none: found here).
    void WriteElement(const ElementTarget& element, VariableTable::ElementPlace place, _Variable& value);
    void EndCheck();

    // Per-run fields of every entry point: error record, warnings, limit, host result.
    void ResetRunFields();
    // What Run and RunCompiled set before the loop, and the loop with its end line.
    void StartTopLevelRun(BasicEventPump pump, bool resume, bool step);
    void FinishTopLevelRun(bool resume);
    bool ExecStatement();
    bool CatchRunError(const _Error& error);
    [[noreturn]] void FailTimeout();
    [[noreturn]] void FailTerminated();
    std::uint32_t m_nLoopStartTick = 0;  // the run-time limit of the run loop counts from here
    // Copying or joining a text this long takes a while: the run's limits are checked after it,
    // so that a statement that handles long texts ends soon after a request too.
    static constexpr std::size_t kLongText = std::size_t{1} << 20;
    void AfterLongText(const std::string& text)
    {
        if (text.size() >= kLongText)
            CheckDuringLongWork();
    }
    // Long texts that statements read from variables, join and record go at this pace.
    LongWork m_TextPace{*this};
    // left + right into left; a long result is made a piece at a time.
    void JoinText(std::string& left, const std::string& right);
};
