// The host functions of script runs in the script editor: the test mode. Each function writes
// into the editor's console what it would do, without typing, clicking or showing anything;
// only SendMIDI really sends, and CallMacroBlock really ends the script. Key texts are read by
// the same parser as in macro runs. Nothing here needs a display.
#pragma once

#include "script/interpreter/Basic.h"

#include <string>

namespace platform {
class MidiService;
}

// Set by DisplayText; the editor clears it before every run and the macro editor reads it
// after the editor closed with OK (a macro whose script shows text should not also show its
// name).
extern int g_bDisplayTextUsed;
// The output port of SendMIDI test sends, an index of the service's output ports; -1: none.
extern int g_nTestMidiOutDevice;
// The service the output port belongs to; null: nothing is sent.
extern platform::MidiService* g_pTestMidiService;

// Registers the seven host functions with the test callback, and no others.
void RegisterScriptEditorHostFunctions(CBasic& basic);

void ScriptEditorHostCallback(std::string name, _Variable* result, _Variable* arg1, _Variable* arg2, _Variable* arg3,
                              _Variable* arg4, CBasic* basic);
