#include "tests/fakes/LargeMacroSet.h"

#include "platform/files/NumberText.h"
#include "platform/files/TextEncoding.h"
#include "script/tokens/LineMarkers.h"

#include <string>

namespace fakes {

namespace {

std::wstring Wide(const std::string& text) { return platform::NarrowToWide(text); }

// A script of kLargeSetScriptLines lines in the shape users write: a comment, declarations,
// a loop, conditions and host calls.
std::string ScriptText(int device, int macro)
{
    std::string text = platform::CFormat("// Pad %d of device %d: scaled velocity to keys\n", macro, device);
    text += "declare level, step, name$\n";
    text += platform::CFormat("level = MIDIvalue * %d / 127\n", macro % 9 + 1);
    for (int line = 3; line < kLargeSetScriptLines - 1; line += 4) {
        text += platform::CFormat("if level >= %d then\n", line);
        text += platform::CFormat("  SendKeyStroke(0x%02X)\n", 0x41 + line % 26);
        text += platform::CFormat("  name$ = \"step %d\" + level\n", line);
        text += "endif\n";
    }
    text += "DisplayText(name$)\n";
    return text;
}

void AddScriptCommand(CMacro& macro, int device, int index)
{
    CMacroCommand* command = macro.AddCommand();
    command->kind = CMD_SCRIPT;
    const std::string text = ScriptText(device, index);
    command->text = Wide(text);
    command->scriptTokens.Tokenizer().Compile(InsertLineMarkers(text, {}));
}

void AddPlainCommand(CMacro& macro, int slot, int device, int index)
{
    CMacroCommand* command = macro.AddCommand();
    switch (slot) {
    case 1:
        command->kind = CMD_KEYBOARD_SHORTCUT;
        command->virtualKey = 0x41 + index % 26;
        command->ctrl = 32768;
        command->shift = index % 2 ? 2 : 0;
        break;
    case 2:
        command->kind = CMD_PAUSE;
        command->delayMs = 50 + index;
        break;
    case 3:
        command->kind = CMD_TYPE_TEXT;
        command->text = Wide(platform::CFormat("Hello from pad %d on device %d", index, device));
        break;
    case 4:
        command->kind = CMD_MOUSE_CLICK;
        command->x = 10 * index;
        command->y = 20 * device;
        break;
    case 5:
        command->kind = CMD_ACTIVATE_WINDOW;
        command->text = L"gedit";
        command->x = 1;
        break;
    case 6:
        command->kind = CMD_RUN_APPLICATION;
        command->text = L"/usr/bin/xterm";
        break;
    default:
        command->kind = CMD_MACRO_BLOCK;
        command->text = L"KEY_OFF";
        break;
    }
}

}  // namespace

std::unique_ptr<CMacroSet> MakeLargeMacroSet()
{
    auto set = std::make_unique<CMacroSet>();
    for (int d = 0; d < kLargeSetDevices; ++d) {
        const std::wstring port = Wide(platform::CFormat("MIDIIN%d (Pad Controller %d)", d + 2, d));
        CMacroDevice* device = set->AddOrUpdateDevice(port + Wide(platform::CFormat("#%04X%04X%04X", d, 0x1234, 0x5678)), port, -1);
        for (int m = 0; m < kLargeSetMacrosPerDevice; ++m) {
            CMacro* macro = device->AddMacro();
            macro->trigger = m;
            macro->name = Wide(platform::CFormat("Macro %d.%d", d, m));
            macro->triggerText = Wide(platform::CFormat("Note: %d", m));
            macro->threshold = m % 16;
            macro->setPadColour = 1;
            macro->padColourCode = m % 128;
            AddScriptCommand(*macro, d, m);
            for (int slot = 1; slot < kLargeSetCommandsPerMacro; ++slot)
                AddPlainCommand(*macro, slot, d, m);
            macro->UpdateKeyOffFlag();
        }
    }
    return set;
}

}  // namespace fakes
