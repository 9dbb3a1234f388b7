// Carries out a macro on the player thread: a private copy of a run slot, command by command,
// with synthesized keys and mouse input, waits, launches, window activation, an image search
// on the screen and scripts. The input helpers here also serve the script host and the
// dialogs that try a click out.
//
// RunMacro is in CommandExecutor.cpp, the keyboard and mouse commands in
// CommandExecutorInput.cpp, Match and Click in CommandExecutorMatch.cpp.
#pragma once

#include "core/engine/MacroRunContext.h"
#include "platform/x11/KeyboardInput.h"

#include <span>
#include <vector>

class CISImageEx;
class CMacro;
class CMacroCommand;

// What ended a run (RunMacro's result).
constexpr int RUN_END_OF_LIST = 0;           // the list ended, and no set swap was asked for
// An internal function ended the run: its kind (CMD_RECORD_QUICK_MACRO, CMD_PLAY_QUICK_MACRO,
// CMD_SHOW_INTERFACE). The player plays the quick macro after CMD_PLAY_QUICK_MACRO.
constexpr int RUN_END_OF_LIST_AFTER_SWAP = 9;  // the list ended after a Swap Macro Set command
constexpr int RUN_END_AT_MACRO_BLOCK = 11;

// Runs the slot's commands from its start (after the "KEY_OFF" block for a release run) up to
// the end of the list, the first macro block or the first internal function. The slot is
// copied under the macro lock first, so the user-interface thread may refill it meanwhile.
int RunMacro(MacroRunContext& context, const CMacro& slot, bool keyOffRun);

void ExecuteKeyboardShortcut(MacroRunContext& context, const CMacroCommand& command);
void ExecuteMouseClick(MacroRunContext& context, const CMacroCommand& command);
void ExecuteTypeText(MacroRunContext& context, const CMacroCommand& command);
// Types the text with the pause after each character, the way Type Text and the script's
// SendText do. When the window typed into ends the typing (it hangs, or was closed), standard
// error says so: a macro run has no other console.
void TypeTextWithPause(MacroRunContext& context, platform::KeyboardInput& input, std::wstring_view text, int pauseMs);
void ExecuteMatchAndClick(MacroRunContext& context, const CMacroCommand& command);
// Clicks the left or right button at a screen pixel, holds it for the time and puts the
// pointer back where it was: the click of Mouse Click and of Match and Click.
void ClickAt(MacroRunContext& context, platform::ScreenPoint point, bool rightButton, int holdMs);
// Opens a program, document, folder or web page after the command's wait.
void ExecuteOpen(MacroRunContext& context, const CMacroCommand& command);

// Waits 100 ms (so that the key press that started the run has been taken), then fills the
// image with the screen. False when the screen cannot be read.
bool GrabScreen(MacroRunContext& context, CISImageEx& image);

// The key-ups of the key-downs, last key first.
std::vector<platform::KeyRecord> ReleasesInReverse(std::span<const platform::KeyRecord> downs);

// Moves the pointer to a screen pixel.
void SendMouseMoveTo(platform::KeyboardInput& input, platform::ScreenPoint point);
// Clicks the left button at a screen pixel, holding it up to 200 ms (a negative hold counts
// as 0); the pointer stays there.
void SendMouseClickAt(platform::KeyboardInput& input, platform::ScreenPoint point, int holdMs, const CStopEvent& stop);
