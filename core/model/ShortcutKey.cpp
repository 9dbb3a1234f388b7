#include "core/model/ShortcutKey.h"

#include "core/model/KeyDisplayNames.h"
#include "core/model/MacroCommand.h"

namespace {

constexpr int kShiftKey = 16;
constexpr int kControlKey = 17;
constexpr int kAltKey = 18;
constexpr int kApplicationKey = 93;
// What a stored Windows-key flag holds: the key-down bit of a key state.
constexpr int kWinKeyDown = 32768;

// 2 for the right-hand key, 1 for the left-hand one, 0 when neither is held.
int SideOf(bool held, bool right)
{
    if (right)
        return 2;
    return held ? 1 : 0;
}

std::wstring ModifierWord(int side, const wchar_t* word)
{
    if (side == 0)
        return L"";
    return (side == 2 ? L"Right " : L"") + std::wstring(word) + L" + ";
}

}  // namespace

std::wstring CaptureShortcutKey(int virtualKey, const platform::HeldModifierKeys& held, CMacroCommand& command)
{
    command.kind = CMD_KEYBOARD_SHORTCUT;
    command.ctrl = SideOf(held.control, held.rightControl);
    command.alt = SideOf(held.alt, held.rightAlt);
    command.shift = SideOf(held.shift, held.rightShift);
    command.win = held.leftWin ? kWinKeyDown : 0;
    command.virtualKey = virtualKey;

    std::wstring keyName = GetKeyDisplayName(virtualKey);
    if (virtualKey == kShiftKey || virtualKey == kControlKey || virtualKey == kAltKey || virtualKey == kApplicationKey) {
        keyName.clear();
        command.virtualKey = 0;
    }
    std::wstring text = ModifierWord(command.ctrl, L"Control") + ModifierWord(command.alt, L"Alt") +
                        ModifierWord(command.shift, L"Shift") + (command.win ? L"Win + " : L"");
    return text + keyName;
}
