#include "core/model/Macro.h"

#include "core/model/MacroLock.h"

#include <algorithm>

namespace {

// Virtual keys the recorder leaves out: Shift, Control, Alt and the application key. They show
// as modifiers of the next key instead.
bool IsRecordedOnItsOwn(int virtualKey)
{
    return virtualKey != 16 && virtualKey != 17 && virtualKey != 18 && virtualKey != 93;
}

}  // namespace

bool IsKeyOffBlock(const CMacroCommand& command)
{
    return command.kind == CMD_MACRO_BLOCK && command.text == kKeyOffLabel;
}

CMacro::~CMacro() { DeleteCommands(); }

void CMacro::DeleteCommands()
{
    ready = 0;
    commands.clear();
    keyOff = 0;
}

CMacroCommand* CMacro::AddCommand() { return commands.emplace_back(std::make_unique<CMacroCommand>()).get(); }

bool CMacro::RemoveCommand(const CMacroCommand* command)
{
    const auto found = std::ranges::find_if(commands, [command](const auto& held) { return held.get() == command; });
    if (found == commands.end())
        return false;
    commands.erase(found);
    return true;
}

int CMacro::GetFirstCommandKind() const { return commands.empty() ? CMD_KEYBOARD_SHORTCUT : commands.front()->kind; }

int CMacro::UpdateKeyOffFlag()
{
    const bool hasReleasePart = std::ranges::any_of(commands, [](const auto& command) { return IsKeyOffBlock(*command); });
    keyOff = hasReleasePart ? 1 : 0;
    return keyOff;
}

void CMacro::AppendCopiesOf(const CMacro& source)
{
    for (const auto& command : source.commands)
        AddCommand()->CopyFrom(*command);
}

void CMacro::CopyFrom(const CMacro& source, bool keyOffRun)
{
    std::lock_guard lock(g_csMacroLock);
    ready = 0;
    name = source.name;
    trigger = source.trigger;
    triggerText = source.triggerText;
    threshold = source.threshold;
    lightTouch = source.lightTouch;
    setPadColour = source.setPadColour;
    padColourCode = source.padColourCode;
    DeleteCommands();
    AppendCopiesOf(source);
    keyOff = keyOffRun ? 1 : 0;
    ready = 1;
}

void CMacro::SetCommands(const CMacro& source)
{
    std::lock_guard lock(g_csMacroLock);
    DeleteCommands();
    AppendCopiesOf(source);
    ready = 1;
}

void CMacro::AddKeyStroke(int virtualKey, const HeldModifiers& held)
{
    if (!IsRecordedOnItsOwn(virtualKey))
        return;
    CMacroCommand* command = AddCommand();
    command->kind = CMD_KEYBOARD_SHORTCUT;
    command->virtualKey = virtualKey;
    command->delayMs = 10;
    command->shift = held.shift;
    command->ctrl = held.ctrl;
    command->alt = held.alt;
    command->win = held.win;
}
