#include "core/model/KeyDisplayNames.h"

#include "platform/files/NumberText.h"
#include "platform/files/TextEncoding.h"

#include <array>
#include <string_view>

namespace {

struct KeyName {
    int virtualKey;
    std::wstring_view name;
};

// The names a US keyboard layout gives its keys. Letters, digits, the number pad's digits and
// the function keys follow from their codes and are not listed.
constexpr std::array kKeyNames = {
    KeyName{0x08, L"Backspace"},     KeyName{0x09, L"Tab"},
    KeyName{0x0C, L"Clear"},         KeyName{0x0D, L"Enter"},
    KeyName{0x10, L"Shift"},         KeyName{0x11, L"Ctrl"},
    KeyName{0x12, L"Alt"},           KeyName{0x13, L"Pause"},
    KeyName{0x14, L"Caps Lock"},     KeyName{0x1B, L"Esc"},
    KeyName{0x20, L"Space"},         KeyName{0x21, L"Page Up"},
    KeyName{0x22, L"Page Down"},     KeyName{0x23, L"End"},
    KeyName{0x24, L"Home"},          KeyName{0x25, L"Left"},
    KeyName{0x26, L"Up"},            KeyName{0x27, L"Right"},
    KeyName{0x28, L"Down"},          KeyName{0x2C, L"Prnt Scrn"},
    KeyName{0x2D, L"Insert"},        KeyName{0x2E, L"Delete"},
    KeyName{0x5B, L"Left Windows"},  KeyName{0x5C, L"Right Windows"},
    KeyName{0x5D, L"Application"},   KeyName{0x6A, L"Num *"},
    KeyName{0x6B, L"Num +"},         KeyName{0x6D, L"Num -"},
    KeyName{0x6E, L"Num Del"},       KeyName{0x6F, L"Num /"},
    KeyName{0x90, L"Num Lock"},      KeyName{0x91, L"Scroll Lock"},
    KeyName{0xA0, L"Shift"},         KeyName{0xA1, L"Right Shift"},
    KeyName{0xA2, L"Ctrl"},          KeyName{0xA3, L"Right Ctrl"},
    KeyName{0xA4, L"Alt"},           KeyName{0xA5, L"Right Alt"},
    KeyName{0xBA, L";"},             KeyName{0xBB, L"="},
    KeyName{0xBC, L","},             KeyName{0xBD, L"-"},
    KeyName{0xBE, L"."},             KeyName{0xBF, L"/"},
    KeyName{0xC0, L"`"},             KeyName{0xDB, L"["},
    KeyName{0xDC, L"\\"},            KeyName{0xDD, L"]"},
    KeyName{0xDE, L"'"},             KeyName{0xE2, L"\\"},
};

std::wstring Formatted(const char* format, int value) { return platform::NarrowToWide(platform::CFormat(format, value)); }

}  // namespace

std::wstring GetKeyDisplayName(int virtualKey)
{
    const int v = virtualKey & 0xFF;
    if (v >= '0' && v <= '9')
        return std::wstring(1, static_cast<wchar_t>(v));
    if (v >= 'A' && v <= 'Z')
        return std::wstring(1, static_cast<wchar_t>(v));
    if (v >= 0x60 && v <= 0x69)
        return Formatted("Num %d", v - 0x60);
    if (v >= 0x70 && v <= 0x87)
        return Formatted("F%d", v - 0x6F);
    for (const KeyName& key : kKeyNames) {
        if (key.virtualKey == v)
            return std::wstring(key.name);
    }
    return Formatted("0x%04X", v);
}
