// The keyboard and mouse commands of a macro, and the mouse helpers of the script host.
#include "core/engine/CommandExecutor.h"

#include "core/model/MacroCommand.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using platform::KeyDirection;
using platform::KeyRecord;

constexpr std::uint16_t VK_SHIFT = 0x10;
constexpr std::uint16_t VK_CONTROL = 0x11;
constexpr std::uint16_t VK_LWIN = 0x5B;
constexpr std::uint16_t VK_RSHIFT = 0xA1;
constexpr std::uint16_t VK_LMENU = 0xA4;

// Modifier value 2 stands for the right-hand key.
constexpr int kRightHandKey = 2;

// Page Up to Down, Insert and Delete: the keys a shortcut sends as extended.
bool IsExtendedShortcutKey(int virtualKey)
{
    return (virtualKey >= 33 && virtualKey <= 40) || virtualKey == 45 || virtualKey == 46;
}

// The key-down records of a shortcut command, in the order they go out.
std::vector<KeyRecord> ShortcutKeyDowns(const CMacroCommand& command)
{
    std::vector<KeyRecord> downs;
    if (command.shift)
        downs.push_back({command.shift == kRightHandKey ? VK_RSHIFT : VK_SHIFT, KeyDirection::Down, false});
    if (command.ctrl)
        downs.push_back({VK_CONTROL, KeyDirection::Down, command.ctrl == kRightHandKey});
    if (command.alt)
        downs.push_back({VK_LMENU, KeyDirection::Down, command.alt == kRightHandKey});
    if (command.win)
        downs.push_back({VK_LWIN, KeyDirection::Down, false});
    if (command.virtualKey) {
        downs.push_back({static_cast<std::uint16_t>(command.virtualKey & 0xFFFF), KeyDirection::Down,
                         IsExtendedShortcutKey(command.virtualKey)});
    }
    return downs;
}

// Why the window typed into ended the typing; null when it did not.
const char* TypingFailure(platform::TypingEnd end)
{
    switch (end) {
    case platform::TypingEnd::NotReading: return "the window typed into does not respond.";
    case platform::TypingEnd::WindowClosed: return "the window typed into was closed.";
    case platform::TypingEnd::Typed:
    case platform::TypingEnd::Stopped: break;
    }
    return nullptr;
}

}  // namespace

// Sends every key-down of the shortcut in one batch, waits the command's time and sends the
// key-ups in the reverse order in a second batch.
void ExecuteKeyboardShortcut(MacroRunContext& context, const CMacroCommand& command)
{
    const std::vector<KeyRecord> records = ShortcutKeyDowns(command);
    platform::KeyboardInput* input = context.desktop.Input();
    if (records.empty() || !input)
        return;
    const auto stopRequested = [&context] { return context.IsStopRequested(); };
    input->SendKeys(records, stopRequested);
    // The keys are released even when the run is to stop, so that none is left held.
    context.Sleep(command.delayMs);
    input->SendKeys(ReleasesInReverse(records), stopRequested);
}

std::vector<KeyRecord> ReleasesInReverse(std::span<const KeyRecord> downs)
{
    std::vector<KeyRecord> ups(downs.rbegin(), downs.rend());
    for (KeyRecord& record : ups)
        record.direction = KeyDirection::Up;
    return ups;
}

void ClickAt(MacroRunContext& context, platform::ScreenPoint point, bool rightButton, int holdMs)
{
    platform::KeyboardInput* input = context.desktop.Input();
    if (!input)
        return;
    const platform::ScreenPoint saved = input->GetCursorPosition();
    const platform::MouseButton button = rightButton ? platform::MouseButton::Right : platform::MouseButton::Left;
    input->MoveMouse(point);
    context.Sleep(20);
    input->SendMouseButton(button, KeyDirection::Down);
    // The button goes up even when the run is to stop, so that it is not left held.
    context.Sleep(holdMs);
    input->SendMouseButton(button, KeyDirection::Up);
    input->MoveMouse(saved);
}

void ExecuteMouseClick(MacroRunContext& context, const CMacroCommand& command)
{
    ClickAt(context, {command.x, command.y}, command.alt != 0, command.delayMs);
}

void ExecuteTypeText(MacroRunContext& context, const CMacroCommand& command)
{
    if (platform::KeyboardInput* input = context.desktop.Input())
        TypeTextWithPause(context, *input, command.text.Wide(), command.delayMs);
}

void TypeTextWithPause(MacroRunContext& context, platform::KeyboardInput& input, std::wstring_view text, int pauseMs)
{
    const platform::TypingEnd end = input.TypeText(
        text, [&] { return context.Sleep(pauseMs); }, [&] { return context.IsStopRequested(); });
    if (const char* reason = TypingFailure(end))
        std::fprintf(stderr, "Padwright: typing stopped, the rest of the text was not typed: %s\n", reason);
}

void SendMouseMoveTo(platform::KeyboardInput& input, platform::ScreenPoint point)
{
    input.MoveMouse(point);
}

void SendMouseClickAt(platform::KeyboardInput& input, platform::ScreenPoint point, int holdMs, const CStopEvent& stop)
{
    const int hold = std::min(holdMs, 200);
    input.SendMouseButton(platform::MouseButton::Left, KeyDirection::Up);
    stop.Sleep(5);
    SendMouseMoveTo(input, point);
    stop.Sleep(std::min(hold, 20));
    input.SendMouseButton(platform::MouseButton::Left, KeyDirection::Down);
    stop.Sleep(hold);
    input.SendMouseButton(platform::MouseButton::Left, KeyDirection::Up);
}
