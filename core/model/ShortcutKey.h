// A key pressed in the "Define Shortcut" dialog, with the modifiers held at that moment, as a
// Keyboard Shortcut command stores it and as the dialog shows it ("Control + Shift + F5").
#pragma once

#include "platform/x11/HeldModifierKeys.h"

#include <string>

class CMacroCommand;

// Fills the command's kind, key and modifiers and returns the shortcut's text. A modifier
// pressed alone (Shift, Control, Alt) or the application key gives only the modifier words
// and no key. The name shown is that of the code's low byte; the code is stored whole, so a
// controller code (1000 + controller) taken as the key stays what it is.
std::wstring CaptureShortcutKey(int virtualKey, const platform::HeldModifierKeys& held, CMacroCommand& command);
