// A key taken by the "Define Shortcut" dialog: the command's key and modifier fields and the
// text shown, for each modifier on either side, a modifier alone, and a controller code.
#include "core/model/MacroCommand.h"
#include "core/model/ShortcutKey.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace {

using platform::HeldModifierKeys;

struct ShortcutCase {
    const char* name;
    int virtualKey;
    HeldModifierKeys held;
    const wchar_t* text;
    int storedKey;
    int ctrl, alt, shift, win;
};

// The case's name stands for it in test names and failure lines.
void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.name; }

class ShortcutKey : public testing::TestWithParam<ShortcutCase> {};

TEST_P(ShortcutKey, FillsTheCommandAndTheText)
{
    const ShortcutCase& c = GetParam();
    CMacroCommand command;
    command.kind = CMD_PAUSE;
    EXPECT_EQ(CaptureShortcutKey(c.virtualKey, c.held, command), c.text);
    EXPECT_EQ(command.kind, CMD_KEYBOARD_SHORTCUT);
    EXPECT_EQ(command.virtualKey, c.storedKey);
    EXPECT_EQ(command.ctrl, c.ctrl);
    EXPECT_EQ(command.alt, c.alt);
    EXPECT_EQ(command.shift, c.shift);
    EXPECT_EQ(command.win, c.win);
}

HeldModifierKeys Held(bool ctrl, bool rctrl, bool alt, bool ralt, bool shift, bool rshift, bool win)
{
    HeldModifierKeys held;
    held.control = ctrl;
    held.rightControl = rctrl;
    held.alt = alt;
    held.rightAlt = ralt;
    held.shift = shift;
    held.rightShift = rshift;
    held.leftWin = win;
    return held;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortcutKey,
    testing::Values(
        ShortcutCase {"PlainKey", 'A', {}, L"A", 'A', 0, 0, 0, 0},
        ShortcutCase {"ControlShiftF5", 116, Held(true, false, false, false, true, false, false),
                      L"Control + Shift + F5", 116, 1, 0, 1, 0},
        ShortcutCase {"RightSides", 116, Held(true, true, true, true, true, true, false),
                      L"Right Control + Right Alt + Right Shift + F5", 116, 2, 2, 2, 0},
        ShortcutCase {"LeftWindowsKey", 'E', Held(false, false, false, false, false, false, true), L"Win + E", 'E', 0, 0,
                      0, 32768},
        ShortcutCase {"ControlAlone", 17, Held(true, false, false, false, false, false, false), L"Control + ", 0, 1, 0,
                      0, 0},
        ShortcutCase {"ShiftAlone", 16, Held(false, false, false, false, true, false, false), L"Shift + ", 0, 0, 0, 1,
                      0},
        ShortcutCase {"ApplicationKey", 93, {}, L"", 0, 0, 0, 0, 0},
        // A controller taken as the key keeps its whole code; the name is the low byte's.
        ShortcutCase {"ControllerCode", 1007, {}, L"0x00EF", 1007, 0, 0, 0, 0}));

TEST(HeldModifierKeys, AltGrIsTheRightAltAndSidesAreToldApart)
{
    const auto altGr = platform::ClassifyHeldKeys({XK_ISO_Level3_Shift});
    EXPECT_TRUE(altGr.alt);
    EXPECT_TRUE(altGr.rightAlt);
    const auto left = platform::ClassifyHeldKeys({XK_Control_L, XK_Shift_L, XK_Alt_L, XK_Super_L, XK_a});
    EXPECT_TRUE(left.control && left.shift && left.alt && left.leftWin);
    EXPECT_FALSE(left.rightControl || left.rightShift || left.rightAlt);
    const auto right = platform::ClassifyHeldKeys({XK_Control_R, XK_Shift_R, XK_Super_R});
    EXPECT_TRUE(right.control && right.rightControl && right.shift && right.rightShift);
    EXPECT_FALSE(right.leftWin) << "only the left Windows key is stored";
}

}  // namespace
