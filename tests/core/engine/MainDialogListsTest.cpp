// The macro list's rows and colours, the trigger labels, and the buttons that need a selection.
#include "tests/core/engine/MainDialogFixture.h"

TEST(FormatTriggerLabel, NotesControllersAndReleases)
{
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"Note: 0"},      {127, L"Note: 127"},  {999, L"Note: 999"},   {-5, L"Note: -5"},
        {1000, L"CTRL: 0"},   {1064, L"CTRL: 64"},  {1999, L"CTRL: 999"},  {2000, L"OFF: 0"},
        {2036, L"OFF: 36"},   {5000, L"OFF: 3000"},
    };
    for (const auto& [trigger, label] : cases)
        EXPECT_EQ(FormatTriggerLabel(trigger), label) << trigger;
}

TEST_F(MainDialogTest, MacroRowColoursFollowNameTriggerFirstCommandAndDevice)
{
    Start();
    struct Case {
        const wchar_t* name;
        const wchar_t* triggerText;
        int firstKind;  // -1: no commands
        bool disabledDevice;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {L"Plain", L"Note: 1", CMD_KEYBOARD_SHORTCUT, false, 0},
        {L"None", L"Note: 2", -1, false, 0},
        {L"<empty>", L"Note: 3", -1, false, 0xDEDEDE},
        {L"<empty>", L"OFF: 3", -1, false, 0xFFDEDE},
        {L"Rec", L"OFF: 4", CMD_RECORD_QUICK_MACRO, false, 0xDAC2FF},
        {L"Play", L"Note: 5", CMD_PLAY_QUICK_MACRO, false, 0xC4FFC2},
        {L"Show", L"Note: 6", CMD_SHOW_INTERFACE, false, 0xFFD6D0},
        {L"Swap", L"Note: 7", CMD_SWAP_MACRO_SET, false, 0xFFC9E9},
        {L"Script", L"Note: 8", CMD_SCRIPT, false, 0},
        {L"Off", L"Note: 9", CMD_SWAP_MACRO_SET, true, 0xC0C0C0},
    };
    for (const Case& c : cases) {
        CMacroDevice* device = dlg->m_MacroSet.AddOrUpdateDevice(c.disabledDevice ? L"B" : L"A", L"Dev", -1);
        device->disabled = c.disabledDevice;
        CMacro* macro = device->AddMacro();
        macro->name = c.name;
        macro->triggerText = c.triggerText;
        if (c.firstKind >= 0)
            macro->AddCommand()->kind = c.firstKind;
    }
    dlg->FillMacroList();
    ASSERT_EQ(MacroList().rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(MacroList().rows[i].text[0], cases[i].name);
        EXPECT_EQ(MacroList().rows[i].colour, cases[i].colour) << i;
        EXPECT_EQ(MacroList().rows[i].text[2], L"Dev");
    }
}

TEST_F(MainDialogTest, EditDeleteAndRemapNeedASelection)
{
    Start();
    CMacroDevice* device = dlg->m_MacroSet.AddOrUpdateDevice(L"A", L"Dev", -1);
    device->AddMacro()->name = L"One";
    dlg->FillMacroList();
    const int buttons[] = {IDC_EDIT, IDC_DELETE, IDC_REMAP_MACRO};
    for (const int id : buttons)
        EXPECT_FALSE(view.controls[id].enabled) << id;

    MacroList().selection = 0;
    dlg->OnLbnSelchangeMacroList();
    for (const int id : buttons)
        EXPECT_TRUE(view.controls[id].enabled) << id;

    dlg->FillMacroList();  // a refill has no selection
    for (const int id : buttons)
        EXPECT_FALSE(view.controls[id].enabled) << id;
}
