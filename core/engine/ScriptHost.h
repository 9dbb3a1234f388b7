// The host side of a Script command run by a macro: the interpreter is prepared for the
// command, its script runs on the player thread, and the script reaches the desktop through
// seven host functions: SendKeyStroke, SendText, CallMacroBlock, DisplayText, SendMIDI,
// SetSliderPos and SetSliderPosDL. Script errors end the command silently.
#pragma once

#include "script/interpreter/Basic.h"

#include <atomic>
#include <string>

// The MIDI output port SendMIDI uses: the run's output port, set before every Script command;
// -1 for none.
extern std::atomic<int> g_nScriptMidiOutDevice;

// The callback of all seven host functions. It acts for the Script command that runs on the
// calling thread, and does nothing (but return 0) on a thread that runs none.
void ScriptHostCallback(std::string name, _Variable* result, _Variable* arg1, _Variable* arg2, _Variable* arg3,
                        _Variable* arg4, CBasic* basic);

// The packed short message of SendMIDI(status, channel, code, value): channels count from 1,
// and a release or controller trigger code becomes its note or controller number (a Note On
// or Off for a controller becomes a Control Change).
std::uint32_t ScriptMidiMessage(int status, int channel, int code, int value);
