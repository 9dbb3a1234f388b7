// The key table between the virtual-key codes of macro files and X keysyms.
#include "platform/x11/VirtualKeyTable.h"

#include <gtest/gtest.h>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace {

using platform::KeyChoicesForVirtualKey;
using platform::VirtualKeyFromKeysym;
using platform::VirtualKeyFromUsKeycode;

std::vector<std::uint32_t> Keysyms(std::uint16_t virtualKey, bool extended)
{
    std::vector<std::uint32_t> keysyms;
    for (const platform::KeyChoice& choice : KeyChoicesForVirtualKey(virtualKey, extended))
        keysyms.push_back(choice.keysym);
    return keysyms;
}

TEST(VirtualKeyTable, ChoosesKeysymsForKeyRecords)
{
    struct Case {
        std::uint16_t virtualKey;
        bool extended;
        std::vector<std::uint32_t> keysyms;
    };
    const Case cases[] = {
        {0x41, false, {XK_a}},
        {0x39, false, {XK_9}},
        {0x10, false, {XK_Shift_L}},
        {0xA1, false, {XK_Shift_R}},
        {0x11, false, {XK_Control_L}},
        {0x11, true, {XK_Control_R}},
        {0x12, false, {XK_Alt_L}},
        {0xA4, true, {XK_Alt_R, XK_ISO_Level3_Shift}},
        {0xA5, false, {XK_Alt_R, XK_ISO_Level3_Shift}},
        {0x0D, false, {XK_Return}},
        {0x0D, true, {XK_KP_Enter}},
        {0x25, true, {XK_Left}},  // navigation keys carry the flag but have one key only
        {0x2C, false, {XK_Print}},
        {0x5B, false, {XK_Super_L}},
        {0x65, false, {XK_KP_5}},
        {0x6F, true, {XK_KP_Divide}},
        {0x87, false, {XK_F24}},
        {0xAD, false, {XF86XK_AudioMute}},
        {0xB7, false, {XF86XK_Calculator}},
        {0xBA, false, {XK_semicolon}},
        {0xE2, false, {XK_less}},
        {0x00, false, {}},
        {0x07, false, {}},
        {0xFF, false, {}},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(Keysyms(item.virtualKey, item.extended), item.keysyms)
            << std::hex << item.virtualKey << (item.extended ? " extended" : "");
    }
}

TEST(VirtualKeyTable, GivesKeysTheCodesRawKeyboardInputReports)
{
    EXPECT_EQ(VirtualKeyFromKeysym(XK_a), 0x41);
    EXPECT_EQ(VirtualKeyFromKeysym(XK_A), 0);  // keys are found by their plain symbol
    EXPECT_EQ(VirtualKeyFromKeysym(XK_Shift_R), 0x10);
    EXPECT_EQ(VirtualKeyFromKeysym(XK_Control_R), 0x11);
    EXPECT_EQ(VirtualKeyFromKeysym(XK_ISO_Level3_Shift), 0x12);
    EXPECT_EQ(VirtualKeyFromKeysym(XK_Super_R), 0x5C);
    EXPECT_EQ(VirtualKeyFromKeysym(XK_KP_Enter), 0x0D);
    EXPECT_EQ(VirtualKeyFromKeysym(XK_Print), 0x2C);
    EXPECT_EQ(VirtualKeyFromKeysym(XK_udiaeresis), 0);
    EXPECT_EQ(VirtualKeyFromKeysym(0), 0);

    // Keys whose symbol depends on the layout are known by their place.
    EXPECT_EQ(VirtualKeyFromUsKeycode(34), 0xDB);
    EXPECT_EQ(VirtualKeyFromUsKeycode(52), 0x5A);
    EXPECT_EQ(VirtualKeyFromUsKeycode(10), 0x31);
    EXPECT_EQ(VirtualKeyFromUsKeycode(94), 0xE2);
    EXPECT_EQ(VirtualKeyFromUsKeycode(9), 0);
    EXPECT_EQ(VirtualKeyFromUsKeycode(0), 0);
}

// What a macro sends comes back as the same code when it is recorded (left and right modifier
// keys as their common code), and a key's place agrees with its symbol.
TEST(VirtualKeyTable, EveryKeyRecordsAsTheCodeThatSendsIt)
{
    const auto common = [](std::uint16_t virtualKey) -> std::uint16_t {
        if (virtualKey >= 0xA0 && virtualKey <= 0xA5)
            return static_cast<std::uint16_t>(0x10 + (virtualKey - 0xA0) / 2);
        return virtualKey;
    };
    int keys = 0;
    for (int virtualKey = 0; virtualKey < 0x100; ++virtualKey) {
        for (const bool extended : {false, true}) {
            for (const platform::KeyChoice& choice : KeyChoicesForVirtualKey(virtualKey, extended)) {
                ++keys;
                EXPECT_EQ(VirtualKeyFromKeysym(choice.keysym), common(virtualKey)) << std::hex << virtualKey;
                if (choice.usKeycode != 0) {
                    EXPECT_EQ(VirtualKeyFromUsKeycode(choice.usKeycode), common(virtualKey)) << std::hex << virtualKey;
                }
            }
        }
    }
    EXPECT_GT(keys, 150);
}

}  // namespace
