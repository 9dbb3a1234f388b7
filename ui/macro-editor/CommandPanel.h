// How the macro editor shows a command of each kind: the colour of its list row, and the
// "Selected Command" panel's caption, delay row, edit button and explanation.
#pragma once

#include "core/model/Macro.h"

#include <cstdint>

// Colours are 0x00BBGGRR.
inline constexpr std::uint32_t kPanelHeaderColour = 0xE99856;  // the panel without a command

struct CommandKindPanel {
    std::uint32_t headerColour;
    const wchar_t* headerText;
    const wchar_t* delayCaption;  // null: the delay row is hidden
    const wchar_t* editCaption;   // null: the kind has no editor and the button is hidden
    const wchar_t* description;
    bool rightClick;              // the "Send Right Click" box shows
    wchar_t glyph;                // the letter of the kind's list and menu images
};

// Null for a kind the program does not know (a newer file's).
const CommandKindPanel* FindCommandKindPanel(int kind);

// The background of the command's row; 0 = the list's own.
std::uint32_t CommandRowColour(const CMacroCommand& command, const CMacro& macro);
