// The built-in dispatcher: the named values, the table of built-in functions with their
// argument rules, the three argument parsers (shared with host functions), and the switch that
// hands a built-in called with an array to the element-wise engine.
#include "script/builtins/BasicBuiltins.h"

#include "script/interpreter/BasicArrayNames.h"

#include <bit>
#include <unordered_map>

namespace {

enum class ArgRule {
    None,      // "()"
    OneOrTwo,  // RND only
    Exactly,   // exactly count arguments
};

// No element-wise form, or one that the handler itself decides on (RND, Extract, RegexMatch).
constexpr int kNoArrayForm = -1;

struct BuiltInFunction {
    const char* name;
    ArgRule rule;
    int count;
    int arrayCode;  // operation code of the element-wise engine
    BuiltInHandler handler;
};

// Every built-in function of the language. The array code is the element-wise operation a call
// with an array as its first argument performs.
constexpr BuiltInFunction kBuiltIns[] = {
    {"RND", ArgRule::OneOrTwo, 2, kNoArrayForm, BuiltInRnd},
    {"INT", ArgRule::Exactly, 1, 31, BuiltInInt},
    {"FLT", ArgRule::Exactly, 1, 32, BuiltInFlt},
    {"CHAR", ArgRule::Exactly, 1, 34, BuiltInChar},
    {"ASC", ArgRule::Exactly, 1, 33, BuiltInAsc},
    {"STR", ArgRule::Exactly, 1, 1, BuiltInStr},
    {"VAL", ArgRule::Exactly, 1, 0, BuiltInVal},
    {"Format", ArgRule::Exactly, 2, 2, BuiltInFormat},
    {"ABS", ArgRule::Exactly, 1, 12, BuiltInAbs},
    {"SIN", ArgRule::Exactly, 1, 13, BuiltInSin},
    {"COS", ArgRule::Exactly, 1, 14, BuiltInCos},
    {"MIN", ArgRule::Exactly, 2, 10, BuiltInMin},
    {"MAX", ArgRule::Exactly, 2, 11, BuiltInMax},
    {"FIRST", ArgRule::Exactly, 1, kNoArrayForm, BuiltInFirst},
    {"LAST", ArgRule::Exactly, 1, kNoArrayForm, BuiltInLast},
    {"ARRAY", ArgRule::Exactly, 3, kNoArrayForm, BuiltInArray},
    {"RGB", ArgRule::Exactly, 3, kNoArrayForm, BuiltInRgb},
    {"GetRValue", ArgRule::Exactly, 1, kNoArrayForm, BuiltInGetRValue},
    {"GetGValue", ArgRule::Exactly, 1, kNoArrayForm, BuiltInGetGValue},
    {"GetBValue", ArgRule::Exactly, 1, kNoArrayForm, BuiltInGetBValue},
    {"GetClipboardText", ArgRule::None, 0, kNoArrayForm, BuiltInGetClipboardText},
    {"SetClipboardText", ArgRule::Exactly, 1, kNoArrayForm, BuiltInSetClipboardText},
    {"GetTime", ArgRule::None, 0, kNoArrayForm, BuiltInGetTime},
    {"GetDate", ArgRule::None, 0, kNoArrayForm, BuiltInGetDate},
    {"GetTickCount", ArgRule::None, 0, kNoArrayForm, BuiltInGetTickCount},
    {"TimeElapsed", ArgRule::Exactly, 1, kNoArrayForm, BuiltInTimeElapsed},
    {"hex2dec", ArgRule::Exactly, 1, kNoArrayForm, BuiltInHex2Dec},
    {"dec2hex", ArgRule::Exactly, 1, kNoArrayForm, BuiltInDec2Hex},
    {"BASE64", ArgRule::Exactly, 2, kNoArrayForm, BuiltInBase64},
    {"SaveString", ArgRule::Exactly, 2, kNoArrayForm, BuiltInSaveString},
    {"LoadString", ArgRule::Exactly, 1, kNoArrayForm, BuiltInLoadString},
    {"SaveVarTable", ArgRule::Exactly, 1, kNoArrayForm, BuiltInSaveVarTable},
    {"LoadVarTable", ArgRule::Exactly, 1, kNoArrayForm, BuiltInLoadVarTable},
    {"TYPE", ArgRule::Exactly, 1, kNoArrayForm, BuiltInType},
    {"DefineSlider", ArgRule::Exactly, 4, kNoArrayForm, BuiltInDefineSlider},
    {"DefineSliderY", ArgRule::Exactly, 4, kNoArrayForm, BuiltInDefineSliderY},
    // Texts.
    {"Left", ArgRule::Exactly, 2, 4, BuiltInLeft},
    {"Right", ArgRule::Exactly, 2, 5, BuiltInRight},
    {"Mid", ArgRule::Exactly, 3, 6, BuiltInMid},
    {"Length", ArgRule::Exactly, 1, 7, BuiltInLength},
    {"MakeUpper", ArgRule::Exactly, 1, 8, BuiltInMakeUpper},
    {"MakeLower", ArgRule::Exactly, 1, 9, BuiltInMakeLower},
    {"Find", ArgRule::Exactly, 2, 3, BuiltInFind},
    {"FindOneOf", ArgRule::Exactly, 2, 15, BuiltInFindOneOf},
    {"ReverseFind", ArgRule::Exactly, 2, 16, BuiltInReverseFind},
    {"Replace", ArgRule::Exactly, 3, 17, BuiltInReplace},
    {"ReplaceNoCase", ArgRule::Exactly, 3, 18, BuiltInReplaceNoCase},
    {"Reverse", ArgRule::Exactly, 1, 19, BuiltInReverse},
    {"GetCharAt", ArgRule::Exactly, 2, 20, BuiltInGetCharAt},
    {"SetCharAt", ArgRule::Exactly, 3, 21, BuiltInSetCharAt},
    {"Tokenize", ArgRule::Exactly, 3, kNoArrayForm, BuiltInTokenize},
    {"Extract", ArgRule::Exactly, 4, kNoArrayForm, BuiltInExtract},
    {"Delete", ArgRule::Exactly, 3, 24, BuiltInDelete},
    {"Insert", ArgRule::Exactly, 3, 25, BuiltInInsert},
    {"Equals", ArgRule::Exactly, 2, 30, BuiltInEquals},
    {"IsNumeric", ArgRule::Exactly, 1, 29, BuiltInIsNumeric},
    {"FindNumbers", ArgRule::Exactly, 1, 27, BuiltInFindNumbers},
    {"ReverseFindNumbers", ArgRule::Exactly, 1, 28, BuiltInReverseFindNumbers},
    {"Trim", ArgRule::Exactly, 1, 26, BuiltInTrim},
    {"RegexMatch", ArgRule::Exactly, 2, kNoArrayForm, BuiltInRegexMatch},
    {"RegexSearch", ArgRule::Exactly, 2, kNoArrayForm, BuiltInRegexSearch},
};
static_assert(std::size(kBuiltIns) == 61, "36 built-ins of numbers and files, 25 of texts");

const BuiltInFunction* FindBuiltIn(const std::string& name)
{
    static const std::unordered_map<std::string_view, const BuiltInFunction*> table = [] {
        std::unordered_map<std::string_view, const BuiltInFunction*> byName;
        for (const BuiltInFunction& entry : kBuiltIns)
            byName.emplace(entry.name, &entry);
        return byName;
    }();
    const auto found = table.find(name);
    return found == table.end() ? nullptr : found->second;
}

// The named values, tried before anything else.
enum class NamedValue { IntMax, Output, MidiValue, MidiNote, NoteOn, NoteOff, Step, Encode, Decode, Pi, Integer,
                        Float, String, Reference };

const NamedValue* FindNamedValue(const std::string& name)
{
    static const std::unordered_map<std::string_view, NamedValue> table = {
        {"INT_MAX", NamedValue::IntMax},     {"OUTPUT", NamedValue::Output},   {"MIDIvalue", NamedValue::MidiValue},
        {"MIDInote", NamedValue::MidiNote},  {"NOTE_ON", NamedValue::NoteOn},  {"NOTE_OFF", NamedValue::NoteOff},
        {"step", NamedValue::Step},          {"ENCODE", NamedValue::Encode},   {"DECODE", NamedValue::Decode},
        {"M_PI", NamedValue::Pi},            {"INTEGER", NamedValue::Integer}, {"FLOAT", NamedValue::Float},
        {"STRING", NamedValue::String},      {"REFERENCE", NamedValue::Reference},
    };
    const auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

// Pi as the language has always had it: one unit in the last place above the nearest float.
constexpr std::uint32_t kPiBits = 0x40490FDC;

constexpr char kWrongArrayUse[] = "Wrong use of normal and array parameters in a function.";
constexpr char kTooManyTempArrays[] =
    "Too many implicit arrays as arguments inside single function. Assign the arguments to array variables first";

bool IsTempReference(const _Variable& value) { return value.IsRef() && value.text == kTempArrayRef; }

}  // namespace

void SetTempArrayResult(_Variable& out) { out.SetRef(kTempArrayRef); }

bool CBasic::CallBuiltInFunction(_Variable& out)
{
    const BuiltInFunction* builtIn = nullptr;
    if (IsPlainWord(BUILT_IN_CALL)) {
        builtIn = &kBuiltIns[m_pWords->builtInAt[static_cast<std::size_t>(m_Tokenizer.m_nListIndex - 1)]];
    } else {
        const bool scriptCall = IsPlainWord(SCRIPT_FUNCTION_CALL);
        if (!scriptCall) {
            if (GetConstant(out))
                return true;
            if (m_Functions.count(TokenString()) != 0)
                MarkPlainWord(SCRIPT_FUNCTION_CALL);
        }
        if (CallScriptFunction(&out) || CallLibraryFunction(&out))
            return true;
        builtIn = FindBuiltIn(TokenString());
        if (!builtIn)
            return false;
        MarkBuiltInCall(static_cast<std::uint8_t>(builtIn - kBuiltIns));
    }

    BuiltInCall call{out, {}, 0};
    switch (builtIn->rule) {
    case ArgRule::None:
        GetNoParams();
        break;
    case ArgRule::OneOrTwo:
        call.count = GetOneOrTwoParams(call.args[0], call.args[1]);
        break;
    case ArgRule::Exactly: {
        _Variable* pointers[4] = {};
        for (int i = 0; i < builtIn->count; ++i)
            pointers[i] = &call.args[i];
        GetParams(pointers[0], pointers[1], pointers[2], pointers[3]);
        call.count = builtIn->count;
        break;
    }
    }
    if (builtIn->arrayCode != kNoArrayForm) {
        _Variable* later[3] = {};
        for (int i = 1; i < call.count; ++i)
            later[i - 1] = &call.args[i];
        if (ArrayFunctionIfArray(out, call.args[0], builtIn->arrayCode, later[0], later[1], later[2]))
            return true;
    }
    builtIn->handler(*this, call);
    return true;
}

bool CBasic::GetConstant(_Variable& out)
{
    const NamedValue* named = FindNamedValue(TokenString());
    if (!named)
        return false;
    switch (*named) {
    case NamedValue::IntMax:
        SetInt(out, INT_MAX);
        break;
    case NamedValue::Output:
        SetString(out, m_TextPace.Copy(m_strOutput));
        break;
    case NamedValue::MidiValue:
        SetInt(out, m_nMIDIValue);
        break;
    case NamedValue::MidiNote:
        SetInt(out, m_nMIDINote);
        break;
    case NamedValue::NoteOn:
        SetInt(out, 0x90);
        break;
    case NamedValue::NoteOff:
        SetInt(out, 0x80);
        break;
    case NamedValue::Step:
        if (m_nLoopDepth == 0)
            Fail("'step' used outside 'for' loop");
        SetInt(out, m_LoopStack[m_nLoopDepth - 1].step);
        break;
    case NamedValue::Encode:
        SetInt(out, 1);
        break;
    case NamedValue::Decode:
        SetInt(out, 0);
        break;
    case NamedValue::Pi:
        SetFloat(out, std::bit_cast<float>(kPiBits));
        break;
    case NamedValue::Integer:
        SetInt(out, 1);
        break;
    case NamedValue::Float:
        SetInt(out, 2);
        break;
    case NamedValue::String:
        SetInt(out, 3);
        break;
    case NamedValue::Reference:
        SetInt(out, -1);
        break;
    }
    return true;
}

int CBasic::GetOneOrTwoParams(_Variable& first, _Variable& second)
{
    if (Next() != '(')
        Fail("Expecting '(' after function call, not: " + Describe());
    EvalAdditive(first);
    int count = 1;
    if (Next() == ',') {
        EvalAdditive(second);
        count = 2;
    } else {
        PushBack();
    }
    if (Next() != ')')
        Fail("Expecting ')' not: " + Describe() + " This function needs one or two parameters");
    return count;
}

void CBasic::GetParams(_Variable* arg1, _Variable* arg2, _Variable* arg3, _Variable* arg4)
{
    _Variable* const args[4] = {arg1, arg2, arg3, arg4};
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (args[i])
            count = i + 1;
    }
    if (Next() != '(')
        Fail("Expecting '(' after function call, not: " + Describe());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && Next() != ',')
            Fail("Expecting ','\nThis function needs " + std::to_string(count) + " parameters");
        _Variable scratch;
        EvalAdditive(args[i] ? *args[i] : scratch);
    }
    if (Next() != ')')
        Fail("Missing end of function ')' !");
    int temporaries = 0;
    for (int i = 0; i < count; ++i) {
        if (args[i] && IsTempReference(*args[i]))
            ++temporaries;
    }
    if (temporaries >= 2)
        Fail(kTooManyTempArrays);
}

void CBasic::GetNoParams()
{
    if (Next() != '(')
        Fail("Expecting '(' after function call: " + Describe());
    if (Next() != ')')
        Fail("This function has 0 parameters, expecting end of function ') ' !");
}

bool CBasic::ArrayFunctionIfArray(_Variable& out, _Variable& first, int code, _Variable* arg2, _Variable* arg3,
                                  _Variable* arg4)
{
    if (first.IsRef()) {
        const int count = ApplyFunctionToArray(first.text, code, arg2, arg3, arg4);
        SetTempArrayResult(out);
        out.iValue = count;
        return true;
    }
    for (const _Variable* later : {arg2, arg3, arg4}) {
        if (later && later->IsRef())
            Fail(kWrongArrayUse);
    }
    return false;
}
