#include "platform/x11/HeldModifierKeys.h"

#include "platform/x11/X11Keymap.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <array>

namespace platform {

HeldModifierKeys ClassifyHeldKeys(const std::vector<std::uint32_t>& keysyms)
{
    HeldModifierKeys held;
    for (const std::uint32_t keysym : keysyms) {
        switch (keysym) {
        case XK_Shift_R: held.rightShift = true; [[fallthrough]];
        case XK_Shift_L: held.shift = true; break;
        case XK_Control_R: held.rightControl = true; [[fallthrough]];
        case XK_Control_L: held.control = true; break;
        // AltGr is the right Alt key of the keyboards that have one.
        case XK_Alt_R:
        case XK_ISO_Level3_Shift:
        case XK_Mode_switch: held.rightAlt = true; [[fallthrough]];
        case XK_Alt_L:
        case XK_Meta_L: held.alt = true; break;
        case XK_Super_L: held.leftWin = true; break;
        default: break;
        }
    }
    return held;
}

HeldModifierKeys ReadHeldModifierKeys(_XDisplay* display)
{
    if (!display)
        return {};
    std::array<char, 32> keys {};
    XQueryKeymap(display, keys.data());
    const X11Keymap keymap(display);
    std::vector<std::uint32_t> keysyms;
    for (int keycode = keymap.MinKeycode(); keycode <= keymap.MaxKeycode() && keycode < 256; ++keycode) {
        if (keys[keycode / 8] & (1 << (keycode % 8)))
            keysyms.push_back(keymap.KeysymAt(keycode, 0));
    }
    return ClassifyHeldKeys(keysyms);
}

}  // namespace platform
