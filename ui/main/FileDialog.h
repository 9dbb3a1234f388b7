// The toolkit's file dialog run for a request of the engine's form.
#pragma once

#include "core/engine/MainDialogView.h"

#include <optional>
#include <string>

class wxWindow;

// The chosen full path, or nothing when the user cancelled. A name saved without an extension
// takes the request's default one; a save asks before it replaces a file under the name it will
// really write, and gives nothing when the user would rather keep the file.
std::optional<std::wstring> RunFileDialog(wxWindow* parent, const FileDialogRequest& request);
