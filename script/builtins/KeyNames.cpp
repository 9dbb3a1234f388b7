#include "script/builtins/KeyNames.h"

#include "platform/files/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

struct KeyName {
    std::string_view name;
    int code;
};

// Names a script may write, tried in this order. F1 to F24 are read by rule between EXECUTE
// and HELP, where they stand in this table's order.
constexpr KeyName kNamesBeforeFunctionKeys[] = {
    {"ALT", 18},       {"CONTROL", 17}, {"CTRL", 17}, {"SHIFT", 16}, {"CAPSLOCK", 20}, {"WIN", 92},
    {"CLEAR", 12},     {"DOWN", 40},    {"END", 35},  {"ENTER", 13}, {"RETURN", 13},   {"EXECUTE", 43},
};
constexpr KeyName kNamesAfterFunctionKeys[] = {
    {"HELP", 47},     {"HOME", 36},      {"INSERT", 45},  {"*", 106},    {"+", 107},      {".", 110},
    {"LEFT", 37},     {"PAGEDOWN", 34},  {"PAGEUP", 33},  {"PAUSE", 19}, {"PRNTSCR", 44}, {"RIGHT", 39},
    {"SCROLL", 145},  {"SELECT", 41},    {"SPACE", 32},   {"UP", 38},    {"DELETE", 46},  {"NUMLOCK", 144},
    {"BACKSPACE", 8}, {"TAB", 9},        {"/", 111},      {"-", 109},    {"ESC", 27},     {"ESCAPE", 27},
};

// Display names of the codes that have one; F1 to F24 are made by rule.
constexpr KeyName kDisplayNames[] = {
    {"Backspace", 8},  {"Tab", 9},        {"Clear", 12},     {"Enter", 13},   {"Shift", 16},
    {"Control", 17},   {"Alt", 18},       {"Pause", 19},     {"CapsLock", 20}, {"Space", 32},
    {"PageUp", 33},    {"PageDown", 34},  {"End", 35},       {"Home", 36},    {"Left", 37},
    {"Up", 38},        {"Right", 39},     {"Down", 40},      {"Select", 41},  {"Execute", 43},
    {"PrntScr", 44},   {"Insert", 45},    {"Delete", 46},    {"Help", 47},    {"Win", 91},
    {"Win", 92},       {"NUM *", 106},    {"NUM +", 107},    {"NUM -", 109},  {"NUM .", 110},
    {"NUM /", 111},    {"NumLock", 144},  {"Scroll", 145},   {"OEM +", 187},  {"OEM ,", 188},
    {"OEM -", 189},    {"OEM .", 190},
};

constexpr int kF1 = 112;
constexpr int kF24 = 135;

// "F1" to "F24" give 112 to 135; anything else 0.
int FunctionKeyCode(std::string_view name)
{
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F')
        return 0;
    int number = 0;
    for (const char c : name.substr(1)) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
    }
    // "F01" is no key name.
    if (name[1] == '0' || number < 1 || number > 24)
        return 0;
    return kF1 + number - 1;
}

int LookUp(const KeyName* begin, const KeyName* end, std::string_view name)
{
    for (const KeyName* entry = begin; entry != end; ++entry) {
        if (entry->name == name)
            return entry->code;
    }
    return 0;
}

// Upper case of ASCII letters; the bytes of other characters stay as they are.
std::string UpperCased(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

int KeyNameToCode(std::string name)
{
    name = UpperCased(std::move(name));
    if (const int code = LookUp(std::begin(kNamesBeforeFunctionKeys), std::end(kNamesBeforeFunctionKeys), name))
        return code;
    if (const int code = FunctionKeyCode(name))
        return code;
    if (const int code = LookUp(std::begin(kNamesAfterFunctionKeys), std::end(kNamesAfterFunctionKeys), name))
        return code;
    if (name.size() == 1 && ((name[0] >= '0' && name[0] <= '9') || (name[0] >= 'A' && name[0] <= 'Z')))
        return static_cast<unsigned char>(name[0]);
    if (name.compare(0, 2, "0X") == 0) {
        // Read as a 32-bit strtol reads it: it stops at the first character that is not a
        // hexadecimal digit and saturates beyond the 32-bit range.
        long long value = std::strtoll(name.c_str() + 2, nullptr, 16);
        value = std::clamp<long long>(value, INT32_MIN, INT32_MAX);
        return static_cast<int>(static_cast<std::uint32_t>(value) & 0xFFFFu);
    }
    return 0;
}

std::string KeyCodeToName(std::uint16_t code)
{
    if (code >= 58 && code <= 64)
        return {};
    for (const KeyName& entry : kDisplayNames) {
        if (entry.code == code)
            return std::string(entry.name);
    }
    if (code >= kF1 && code <= kF24)
        return "F" + std::to_string(code - kF1 + 1);
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return std::string(1, static_cast<char>(code));
    return platform::CFormat("%02x", code);
}
