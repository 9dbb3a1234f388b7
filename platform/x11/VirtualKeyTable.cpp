#include "platform/x11/VirtualKeyTable.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// One row per way of reaching a key; the rows of a code stand together, best first. Rows
// marked extended serve key records with the extended flag (right-hand Control and Alt, the
// number pad's Enter); a code without such rows uses its plain rows for both.
struct VirtualKeyRow {
    std::uint16_t virtualKey;
    bool extended;
    std::uint32_t keysym;
    std::uint8_t usKeycode;
};

constexpr VirtualKeyRow kRows[] = {
    {0x03, false, XK_Break, 0},
    {0x08, false, XK_BackSpace, 0},
    {0x09, false, XK_Tab, 0},
    {0x0C, false, XK_Clear, 0},
    {0x0D, false, XK_Return, 0},
    {0x0D, true, XK_KP_Enter, 0},
    {0x10, false, XK_Shift_L, 50},
    {0x11, false, XK_Control_L, 37},
    {0x11, true, XK_Control_R, 105},
    {0x12, false, XK_Alt_L, 64},
    {0x12, true, XK_Alt_R, 108},
    {0x12, true, XK_ISO_Level3_Shift, 0},
    {0x13, false, XK_Pause, 0},
    {0x14, false, XK_Caps_Lock, 0},
    {0x1B, false, XK_Escape, 0},
    {0x20, false, XK_space, 0},
    {0x21, false, XK_Prior, 0},
    {0x22, false, XK_Next, 0},
    {0x23, false, XK_End, 0},
    {0x24, false, XK_Home, 0},
    {0x25, false, XK_Left, 0},
    {0x26, false, XK_Up, 0},
    {0x27, false, XK_Right, 0},
    {0x28, false, XK_Down, 0},
    {0x29, false, XK_Select, 0},
    {0x2B, false, XK_Execute, 0},
    {0x2C, false, XK_Print, 0},
    {0x2D, false, XK_Insert, 0},
    {0x2E, false, XK_Delete, 0},
    {0x2F, false, XK_Help, 0},
    {0x30, false, XK_0, 19},
    {0x31, false, XK_1, 10},
    {0x32, false, XK_2, 11},
    {0x33, false, XK_3, 12},
    {0x34, false, XK_4, 13},
    {0x35, false, XK_5, 14},
    {0x36, false, XK_6, 15},
    {0x37, false, XK_7, 16},
    {0x38, false, XK_8, 17},
    {0x39, false, XK_9, 18},
    {0x41, false, XK_a, 38},
    {0x42, false, XK_b, 56},
    {0x43, false, XK_c, 54},
    {0x44, false, XK_d, 40},
    {0x45, false, XK_e, 26},
    {0x46, false, XK_f, 41},
    {0x47, false, XK_g, 42},
    {0x48, false, XK_h, 43},
    {0x49, false, XK_i, 31},
    {0x4A, false, XK_j, 44},
    {0x4B, false, XK_k, 45},
    {0x4C, false, XK_l, 46},
    {0x4D, false, XK_m, 58},
    {0x4E, false, XK_n, 57},
    {0x4F, false, XK_o, 32},
    {0x50, false, XK_p, 33},
    {0x51, false, XK_q, 24},
    {0x52, false, XK_r, 27},
    {0x53, false, XK_s, 39},
    {0x54, false, XK_t, 28},
    {0x55, false, XK_u, 30},
    {0x56, false, XK_v, 55},
    {0x57, false, XK_w, 25},
    {0x58, false, XK_x, 53},
    {0x59, false, XK_y, 29},
    {0x5A, false, XK_z, 52},
    {0x5B, false, XK_Super_L, 133},
    {0x5C, false, XK_Super_R, 134},
    {0x5D, false, XK_Menu, 135},
    {0x5F, false, XF86XK_Sleep, 0},
    {0x60, false, XK_KP_0, 0},
    {0x61, false, XK_KP_1, 0},
    {0x62, false, XK_KP_2, 0},
    {0x63, false, XK_KP_3, 0},
    {0x64, false, XK_KP_4, 0},
    {0x65, false, XK_KP_5, 0},
    {0x66, false, XK_KP_6, 0},
    {0x67, false, XK_KP_7, 0},
    {0x68, false, XK_KP_8, 0},
    {0x69, false, XK_KP_9, 0},
    {0x6A, false, XK_KP_Multiply, 0},
    {0x6B, false, XK_KP_Add, 0},
    {0x6C, false, XK_KP_Separator, 0},
    {0x6D, false, XK_KP_Subtract, 0},
    {0x6E, false, XK_KP_Decimal, 0},
    {0x6F, false, XK_KP_Divide, 0},
    {0x70, false, XK_F1, 0},
    {0x71, false, XK_F2, 0},
    {0x72, false, XK_F3, 0},
    {0x73, false, XK_F4, 0},
    {0x74, false, XK_F5, 0},
    {0x75, false, XK_F6, 0},
    {0x76, false, XK_F7, 0},
    {0x77, false, XK_F8, 0},
    {0x78, false, XK_F9, 0},
    {0x79, false, XK_F10, 0},
    {0x7A, false, XK_F11, 0},
    {0x7B, false, XK_F12, 0},
    {0x7C, false, XK_F13, 0},
    {0x7D, false, XK_F14, 0},
    {0x7E, false, XK_F15, 0},
    {0x7F, false, XK_F16, 0},
    {0x80, false, XK_F17, 0},
    {0x81, false, XK_F18, 0},
    {0x82, false, XK_F19, 0},
    {0x83, false, XK_F20, 0},
    {0x84, false, XK_F21, 0},
    {0x85, false, XK_F22, 0},
    {0x86, false, XK_F23, 0},
    {0x87, false, XK_F24, 0},
    {0x90, false, XK_Num_Lock, 0},
    {0x91, false, XK_Scroll_Lock, 0},
    {0xA0, false, XK_Shift_L, 50},
    {0xA1, false, XK_Shift_R, 62},
    {0xA2, false, XK_Control_L, 37},
    {0xA3, false, XK_Control_R, 105},
    {0xA4, false, XK_Alt_L, 64},
    {0xA4, true, XK_Alt_R, 108},
    {0xA4, true, XK_ISO_Level3_Shift, 0},
    {0xA5, false, XK_Alt_R, 108},
    {0xA5, false, XK_ISO_Level3_Shift, 0},
    {0xA6, false, XF86XK_Back, 0},
    {0xA7, false, XF86XK_Forward, 0},
    {0xA8, false, XF86XK_Reload, 0},
    {0xA9, false, XF86XK_Stop, 0},
    {0xAA, false, XF86XK_Search, 0},
    {0xAB, false, XF86XK_Favorites, 0},
    {0xAC, false, XF86XK_HomePage, 0},
    {0xAD, false, XF86XK_AudioMute, 0},
    {0xAE, false, XF86XK_AudioLowerVolume, 0},
    {0xAF, false, XF86XK_AudioRaiseVolume, 0},
    {0xB0, false, XF86XK_AudioNext, 0},
    {0xB1, false, XF86XK_AudioPrev, 0},
    {0xB2, false, XF86XK_AudioStop, 0},
    {0xB3, false, XF86XK_AudioPlay, 0},
    {0xB4, false, XF86XK_Mail, 0},
    {0xB5, false, XF86XK_AudioMedia, 0},
    {0xB6, false, XF86XK_MyComputer, 0},
    {0xB7, false, XF86XK_Calculator, 0},
    {0xBA, false, XK_semicolon, 47},
    {0xBB, false, XK_equal, 21},
    {0xBC, false, XK_comma, 59},
    {0xBD, false, XK_minus, 20},
    {0xBE, false, XK_period, 60},
    {0xBF, false, XK_slash, 61},
    {0xC0, false, XK_grave, 49},
    {0xDB, false, XK_bracketleft, 34},
    {0xDC, false, XK_backslash, 51},
    {0xDD, false, XK_bracketright, 35},
    {0xDE, false, XK_apostrophe, 48},
    {0xE2, false, XK_less, 94},
};

// Raw keyboard input names the left and right modifier keys by their common code.
std::uint16_t CommonModifierCode(std::uint16_t virtualKey)
{
    switch (virtualKey) {
    case 0xA0:
    case 0xA1:
        return VK_SHIFT;
    case 0xA2:
    case 0xA3:
        return VK_CONTROL;
    case 0xA4:
    case 0xA5:
        return VK_MENU;
    default:
        return virtualKey;
    }
}

template <typename Matches>
std::uint16_t FirstVirtualKeyWhere(Matches matches)
{
    const auto found = std::find_if(std::begin(kRows), std::end(kRows), matches);
    return found == std::end(kRows) ? 0 : CommonModifierCode(found->virtualKey);
}

}  // namespace

std::vector<KeyChoice> KeyChoicesForVirtualKey(std::uint16_t virtualKey, bool extended)
{
    const auto hasForm = [&](bool form) {
        return std::any_of(std::begin(kRows), std::end(kRows),
                           [&](const VirtualKeyRow& row) { return row.virtualKey == virtualKey && row.extended == form; });
    };
    const bool form = extended && hasForm(true);
    std::vector<KeyChoice> choices;
    for (const VirtualKeyRow& row : kRows) {
        if (row.virtualKey == virtualKey && row.extended == form)
            choices.push_back({row.keysym, row.usKeycode});
    }
    return choices;
}

std::uint16_t VirtualKeyFromKeysym(std::uint32_t keysym)
{
    if (keysym == 0)
        return 0;
    return FirstVirtualKeyWhere([&](const VirtualKeyRow& row) { return row.keysym == keysym; });
}

std::uint16_t VirtualKeyFromUsKeycode(std::uint8_t keycode)
{
    if (keycode == 0)
        return 0;
    return FirstVirtualKeyWhere([&](const VirtualKeyRow& row) { return row.usKeycode == keycode; });
}

}  // namespace platform
