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

namespace {

// Which modifiers a row of the server's modifier map stands for, from the plain symbols of its
// keys. A row names both sides of a modifier, so only AltGr (a row of its own) has a side.
HeldModifierKeys ClassifyModifierRow(const std::vector<std::uint32_t>& keysyms)
{
    HeldModifierKeys row;
    for (const std::uint32_t keysym : keysyms) {
        switch (keysym) {
        case XK_Shift_L:
        case XK_Shift_R: row.shift = true; break;
        case XK_Control_L:
        case XK_Control_R: row.control = true; break;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R: row.alt = true; break;
        case XK_ISO_Level3_Shift:
        case XK_Mode_switch: row.alt = row.rightAlt = true; break;
        case XK_Super_L:
        case XK_Super_R: row.leftWin = true; break;
        default: break;
        }
    }
    return row;
}

void Add(HeldModifierKeys& to, const HeldModifierKeys& more)
{
    to.shift |= more.shift;
    to.rightShift |= more.rightShift;
    to.control |= more.control;
    to.rightControl |= more.rightControl;
    to.alt |= more.alt;
    to.rightAlt |= more.rightAlt;
    to.leftWin |= more.leftWin;
}

}  // namespace

HeldModifierKeys ReadModifiersOfKeyPress(_XDisplay* display, unsigned int state, int keycode)
{
    if (!display)
        return {};
    const X11Keymap keymap(display);
    HeldModifierKeys modifiers;
    if (XModifierKeymap* map = XGetModifierMapping(display)) {
        for (int row = 0; row < 8; ++row) {
            if ((state & (1u << row)) == 0)
                continue;
            std::vector<std::uint32_t> keysyms;
            for (int i = 0; i < map->max_keypermod; ++i) {
                if (const KeyCode code = map->modifiermap[row * map->max_keypermod + i])
                    keysyms.push_back(keymap.KeysymAt(code, 0));
            }
            Add(modifiers, ClassifyModifierRow(keysyms));
        }
        XFreeModifiermap(map);
    }
    const HeldModifierKeys now = ReadHeldModifierKeys(display);
    modifiers.rightShift = modifiers.shift && now.rightShift;
    modifiers.rightControl = modifiers.control && now.rightControl;
    modifiers.rightAlt = modifiers.rightAlt || (modifiers.alt && now.rightAlt);
    Add(modifiers, ClassifyHeldKeys({keymap.KeysymAt(keycode, 0)}));
    return modifiers;
}

}  // namespace platform
