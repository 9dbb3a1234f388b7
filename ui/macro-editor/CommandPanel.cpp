#include "ui/macro-editor/CommandPanel.h"

#include <array>

namespace {

// By kind, CMD_KEYBOARD_SHORTCUT to CMD_MATCH_AND_CLICK.
constexpr std::array<CommandKindPanel, 14> kPanels = {{
    {0x6D6A68, L"Item: Keyboard Shortcut", L"Hold Key for", L"Edit Keyboard Shortcut",
     L"Sends keyboard short cut to the applications", false, L'K'},
    {0x605BBD, L"Item: Pause", L"Pause", nullptr, L"Pause for amount of time", false, L'P'},
    {0x618E5B, L"Item: Mouse Click", L"Hold Click for", L"Edit Mouse Click",
     L"Sends Mouse Click to application at absolute coordinates.", true, L'C'},
    {0x3687AB, L"Item: Type Text", L"Wait between keys", L"Edit Text", L"Types string into an application", false,
     L'T'},
    {0x3687AB, L"Item: Run Application", L"Wait before launch", L"Select Application", L"Runs application", false,
     L'R'},
    {0x3687AB, L"Item: Open Web Page or Open Folder (Local, NAS, Remote)", L"Wait before Open", L"Select URL",
     L"Opens web page, folder or associated app to a file using ShellExecute", false, L'W'},
    {0x261FF0, L"Item: Start Recording Quick Keyboard Macro", nullptr, nullptr,
     L"Starts the build-in Quick Keyboard Macro recorder", false, L'Q'},
    {0x3BEC18, L"Item: Play Quick Keyboard Macro", nullptr, nullptr, L"Plays currently recorded Quick Keyboard Macro",
     false, L'Q'},
    {0xFF2100, L"Item: Show Main Interface", nullptr, nullptr, L"Shows the main interface of this application", false,
     L'I'},
    {0xCC58BC, L"Item: Swap Macro Set", nullptr, L"Select Set", L"Loads new Macro set and make it active", false, L'S'},
    {0x006DD9, L"Script", nullptr, L"Edit Script", L"Runs script created with the build-in Script interpreter", false,
     L'V'},
    {0x404040, L"Group Block: ", nullptr, L"Define Block Label",
     L"The command steps normally don't enter the blocks. Blocks are Named subroutines that can be called from "
     L"within the script or by other means.",
     false, L'B'},
    {0xA3531E, L"Activate: ", L"Wait before", L"Define Window", L"Finds and activates (bring to front) specified window",
     false, L'A'},
    {0x618E5B, L"Item: Match and Click", L"Hold Click for", L"Define Match && Click",
     L"Finds pre-defined area on screen and send Mouse Click relative to that area", true, L'F'},
}};

// By kind; the internal functions have no colour of their own.
constexpr std::array<std::uint32_t, 14> kRowColours = {
    0xFFFFFF, 0xE3E2FF, 0xE6FFE2, 0xE2F7FF, 0xC2E6FF, 0xC2E6FF, 0, 0, 0, 0xFFD7F9, 0x7DB4EB, 0x404040, 0xFFD4B8,
    0xE6FFE2,
};

constexpr std::uint32_t kKeyOffBlockColour = 0x0000FF;

}  // namespace

const CommandKindPanel* FindCommandKindPanel(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kPanels.size()))
        return nullptr;
    return &kPanels[static_cast<std::size_t>(kind)];
}

std::uint32_t CommandRowColour(const CMacroCommand& command, const CMacro& macro)
{
    if (command.kind < 0 || command.kind >= static_cast<int>(kRowColours.size()))
        return 0;
    if (IsKeyOffBlock(command) && macro.keyOff)
        return kKeyOffBlockColour;
    return kRowColours[static_cast<std::size_t>(command.kind)];
}
