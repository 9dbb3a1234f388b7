#include "core/engine/KeyStrokeSpec.h"

#include "script/builtins/KeyNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

// Removed in this order before the key name is read: "RSHIFT" before "SHIFT", so that the one
// does not leave an "R" of the other.
constexpr std::array<std::string_view, 10> kKeyStrokeWords = {
    "RSHIFT", "RCTRL", "RALT", "SHIFT", "CTRL", "ALT", "WIN", "HOLD", "RELEASE", "PAUSE",
};

constexpr char kWhiteSpace[] = " \t\r\n\v\f";

}  // namespace

KeyStrokeSpec ParseKeyStrokeSpec(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto has = [&text](std::string_view word) { return text.find(word) != std::string::npos; };
    KeyStrokeSpec spec;
    spec.rightShift = has("RSHIFT");
    spec.rightCtrl = has("RCTRL");
    spec.rightAlt = has("RALT");
    spec.shift = has("SHIFT") && !spec.rightShift;
    spec.ctrl = has("CTRL") && !spec.rightCtrl;
    spec.alt = has("ALT") && !spec.rightAlt;
    spec.win = has("WIN");
    spec.hold = has("HOLD");
    spec.release = has("RELEASE");
    spec.pause = has("PAUSE");

    for (std::string_view word : kKeyStrokeWords) {
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at))
            text.erase(at, word.size());
    }
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first != std::string::npos)
        spec.keyName = text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
    if (!spec.keyName.empty())
        spec.virtualKey = KeyNameToCode(spec.keyName) & 0xFFFF;
    return spec;
}
