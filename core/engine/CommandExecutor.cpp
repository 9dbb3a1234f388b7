#include "core/engine/CommandExecutor.h"

#include "core/model/Macro.h"
#include "core/engine/WindowActivation.h"
#include "platform/system/Launcher.h"
#include "platform/files/TextEncoding.h"

#include <cstddef>

namespace {

// The first command of a run: after the first "KEY_OFF" block for a release run (the start
// when there is none), else the first command of the list.
std::size_t StartIndex(const CMacro& macro, bool keyOffRun)
{
    if (!keyOffRun)
        return 0;
    for (std::size_t index = 0; index < macro.commands.size(); ++index) {
        if (IsKeyOffBlock(*macro.commands[index]))
            return index + 1;
    }
    return 0;
}

// Where a run goes on after a script named a macro block: after the first command from the
// Script command on whose text is exactly the label; after the Script command when none is.
std::size_t IndexAfterLabel(const CMacro& macro, std::size_t scriptIndex, const std::wstring& label)
{
    for (std::size_t index = scriptIndex; index < macro.commands.size(); ++index) {
        if (macro.commands[index]->text == label)
            return index + 1;
    }
    return scriptIndex + 1;
}

void ExecuteActivateWindow(MacroRunContext& context, const CMacroCommand& command)
{
    context.activate.spec = command.text;
    context.activate.matchByProcess = command.x;
    context.activate.maximise = command.y != 0;
    if (!context.Sleep(command.delayMs))
        return;
    if (platform::WindowList* windows = context.desktop.Windows())
        ActivateMatchingWindows(context.activate, *windows, context.stop);
}

}  // namespace

void ExecuteOpen(MacroRunContext& context, const CMacroCommand& command)
{
    if (!context.Sleep(command.delayMs))
        return;
    // The result is not reported: a launch that fails simply does nothing.
    if (platform::Launcher* launcher = context.desktop.Launcher())
        (void)launcher->Open(platform::WideToNarrow(command.text.Wide()));
}

int RunMacro(MacroRunContext& context, const CMacro& slot, bool keyOffRun)
{
    CMacro macro;
    macro.CopyFrom(slot, keyOffRun);
    const int runValue = slot.runValue;
    const int runTrigger = slot.runTrigger;
    const int runOutputDevice = slot.runOutputDevice;

    int result = RUN_END_OF_LIST;
    std::size_t index = StartIndex(macro, keyOffRun);
    while (index < macro.commands.size() && !context.IsStopRequested()) {
        CMacroCommand& command = *macro.commands[index];
        std::size_t next = index + 1;
        switch (command.kind) {
        case CMD_KEYBOARD_SHORTCUT:
            ExecuteKeyboardShortcut(context, command);
            break;
        case CMD_PAUSE:
            context.Sleep(command.delayMs);
            break;
        case CMD_MOUSE_CLICK:
            ExecuteMouseClick(context, command);
            break;
        case CMD_MATCH_AND_CLICK:
            ExecuteMatchAndClick(context, command);
            break;
        case CMD_TYPE_TEXT:
            ExecuteTypeText(context, command);
            break;
        case CMD_RUN_APPLICATION:
        case CMD_OPEN_PAGE_OR_FOLDER:
            ExecuteOpen(context, command);
            break;
        case CMD_RECORD_QUICK_MACRO:
        case CMD_PLAY_QUICK_MACRO:
        case CMD_SHOW_INTERFACE:
            return command.kind;
        case CMD_SWAP_MACRO_SET:
            context.swapSetPath = command.text;
            result = RUN_END_OF_LIST_AFTER_SWAP;
            break;
        case CMD_MACRO_BLOCK:
            return RUN_END_AT_MACRO_BLOCK;
        case CMD_ACTIVATE_WINDOW:
            ExecuteActivateWindow(context, command);
            break;
        case CMD_SCRIPT: {
            const std::wstring label = context.RunScriptCommand(command, runValue, runTrigger, runOutputDevice);
            if (!label.empty())
                next = IndexAfterLabel(macro, index, label);
            break;
        }
        default:
            break;  // a kind this program does not know is skipped
        }
        index = next;
    }
    return result;
}
