// Which modifier keys are held on the keyboard now, told apart by side, as a shortcut stores
// them: the right-hand Control, Alt and Shift keys are kept apart from the left-hand ones, and
// AltGr counts as the right Alt key.
#pragma once

#include <cstdint>
#include <vector>

struct _XDisplay;

namespace platform {

struct HeldModifierKeys {
    bool shift = false;  // either Shift key
    bool rightShift = false;
    bool control = false;  // either Control key
    bool rightControl = false;
    bool alt = false;  // either Alt key, AltGr included
    bool rightAlt = false;
    bool leftWin = false;
};

// The modifiers among the plain symbols of the keys held down.
HeldModifierKeys ClassifyHeldKeys(const std::vector<std::uint32_t>& keysyms);

// The modifiers held on the display's keyboard at the moment of asking.
HeldModifierKeys ReadHeldModifierKeys(_XDisplay* display);

// The modifiers of a key press, from its event: the modifier bits of the event's state (those in
// force when the key went down, whatever was released since) and the pressed key itself when it
// is a modifier. The state does not say on which side a modifier was held: one whose right-hand
// key is still down counts as right, any other as left.
HeldModifierKeys ReadModifiersOfKeyPress(_XDisplay* display, unsigned int state, int keycode);

}  // namespace platform
