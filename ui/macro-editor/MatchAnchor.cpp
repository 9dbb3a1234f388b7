#include "ui/macro-editor/MatchAnchor.h"

#include "platform/files/UserDiffData.h"

#include <random>

namespace {

constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";
constexpr int kNameDigits = 20;

bool NamesSameAnchor(const CMacroCommand& other, const CMacroCommand& command)
{
    return &other != &command && other.kind == CMD_MATCH_AND_CLICK && other.text == command.text;
}

}  // namespace

std::wstring NewMatchAnchorName(const std::wstring& folder)
{
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    for (;;) {
        std::wstring name;
        for (int i = 0; i < kNameDigits; ++i)
            name += kHexDigits[digit(source)];
        name += L".png";
        if (!FileExists(folder + L"/" + name))
            return name;
    }
}

bool NeedsNewMatchAnchorName(const CMacroCommand& command, const CMacroSet& set)
{
    if (command.text.empty() || command.anchorCopied)
        return true;
    for (const auto& device : set.devices) {
        for (const auto& macro : device->macros) {
            for (const auto& other : macro->commands) {
                if (NamesSameAnchor(*other, command))
                    return true;
            }
        }
    }
    return false;
}
