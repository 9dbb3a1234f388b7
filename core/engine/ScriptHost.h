// The host side of a Script command run by a macro: the interpreter is prepared for the
// command, its script runs on the player thread, and the script reaches the desktop through
// seven host functions: SendKeyStroke, SendText, CallMacroBlock, DisplayText, SendMIDI,
// SetSliderPos and SetSliderPosDL. Script errors end the command silently.
#pragma once

#include "script/interpreter/Basic.h"

#include <atomic>
#include <cstdint>
#include <string>

// The MIDI output port SendMIDI uses: the run's output port, set before every Script command;
// -1 for none.
extern std::atomic<int> g_nScriptMidiOutDevice;

// A host function's argument as a number: an integer as it is, a float cut toward zero (and
// kept within the int range), anything else 0.
int HostArgumentNumber(const _Variable& value);
// As a float: an integer converted, a float as it is, anything else 0.
float HostArgumentFloat(const _Variable& value);

// Makes the seven host functions, and no others, call the callback: the live one below for a
// Script command, the script editor's test one for its runs.
void RegisterHostFunctions(CBasic& basic, HostFunctionCallback callback);

// The callback of all seven host functions. It acts for the Script command that runs on the
// calling thread, and does nothing (but return 0) on a thread that runs none.
void ScriptHostCallback(std::string name, _Variable* result, _Variable* arg1, _Variable* arg2, _Variable* arg3,
                        _Variable* arg4, CBasic* basic);

// The packed short message of SendMIDI(status, channel, code, value): channels count from 1,
// and a release or controller trigger code becomes its note or controller number (a Note On
// or Off for a controller becomes a Control Change). The channel is kept within 1 to 16 and
// the data bytes within 0 to 127.
struct ScriptMidi {
    int status = 0;   // a Note On or Off of a controller code already made a Control Change
    int channel = 0;  // 0 to 15
    int data1 = 0;
    int data2 = 0;
    std::uint32_t message = 0;
};
ScriptMidi MakeScriptMidi(int status, int channel, int code, int value);
std::uint32_t ScriptMidiMessage(int status, int channel, int code, int value);
