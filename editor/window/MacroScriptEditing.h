// The script editor as the macro editor's Script kind opens it.
#pragma once

#include "ui/macro-editor/ExternalEditors.h"

// Runs the editor on the command's script; on OK the edit holds the text and whether a test
// run called DisplayText, and the interpreter the text's compile.
bool RunScriptEditorForCommand(wxWindow* parent, ScriptEdit& edit);
