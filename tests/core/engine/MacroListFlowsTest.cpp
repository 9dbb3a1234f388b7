// The main window's macro list flows on the fake window: the "Key Input" dialog learns what the
// controller's input port sends while it is open, and the flows make, move, find, open and
// delete macros, refill the list and save the set.
#include "tests/core/engine/MacroEngineFixture.h"

#include <filesystem>

namespace {

constexpr int kNoteOn = 0x90;
constexpr int kControlChange = 0xB0;

class MacroListFlows : public MacroEngineTest {
protected:
    void SetUp() override { StartEngine(); }

    // The next "Key Input" dialog receives these messages, in one go, from the pad's port.
    void WhileLearning(std::vector<std::array<int, 3>> messages, bool controlHeld = false)
    {
        view.keyInputActions.push_back([this, messages, controlHeld] {
            view.controlKeyDown = controlHeld;
            for (const auto& [status, data1, data2] : messages)
                midi.Feed(pad.input, static_cast<std::uint32_t>(status | data1 << 8 | data2 << 16));
            ui.RunPending();
            view.controlKeyDown = false;
        });
    }
    void Strike(int note, int velocity = 100) { WhileLearning({{kNoteOn, note, velocity}}); }

    std::unique_ptr<CMacroSet> Saved()
    {
        auto saved = std::make_unique<CMacroSet>();
        LoadSettingsFile(*saved);
        return saved;
    }
    static std::uint32_t Short(const platform::SentMidiMessage& message) { return std::get<std::uint32_t>(message); }
    void ExpectLearnFlagsCleared()
    {
        EXPECT_EQ(dlg->m_bLearnMode, 0);
        EXPECT_EQ(dlg->m_bSwallowKeys, 0);
        EXPECT_EQ(dlg->m_pLearnDialog, nullptr);
    }
    void Select(const CMacro& macro) { MacroList().selection = dlg->m_MacroSet.GetGlobalIndexOfMacro(&macro); }
};

// ---- Learning ---------------------------------------------------------------------------------

struct ThresholdCase {
    const char* name;
    std::array<int, 3> message;
    bool controlHeld;
    int trigger;
    const wchar_t* label;
    int threshold;
};

// The case's name stands for it in test names and failure lines.
void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }

class DefaultThresholds : public MacroListFlows, public testing::WithParamInterface<ThresholdCase> {};

TEST_P(DefaultThresholds, AddMacroMakesTheMacroOfTheLearnedTrigger)
{
    const ThresholdCase& c = GetParam();
    WhileLearning({c.message}, c.controlHeld);
    dlg->OnBnClickedAddMacro();

    ASSERT_EQ(device->macros.size(), 1u);
    const CMacro& macro = *device->macros[0];
    EXPECT_EQ(macro.trigger, c.trigger);
    EXPECT_EQ(macro.triggerText, c.label);
    EXPECT_EQ(macro.threshold, c.threshold);
    EXPECT_EQ(macro.name, L"My Macro");
    EXPECT_EQ(view.keyInputTexts,
              std::vector<std::wstring> {
                  L"Press the pad/key on the MIDI device you want to use as the trigger for the Macro|"});

    // The editor opened on it, with what it shows of its device.
    ASSERT_EQ(view.editMacroRequests.size(), 1u);
    EXPECT_EQ(view.editMacroRequests[0].macro, &macro);
    EXPECT_EQ(view.editMacroRequests[0].deviceId, kPadId);
    EXPECT_EQ(view.editMacroRequests[0].triggerLabel, L"Pad Controller");
    EXPECT_EQ(view.editMacroRequests[0].outputPort, 0);
    EXPECT_FALSE(view.editMacroRequests[0].scriptMode);

    ExpectLearnFlagsCleared();
    EXPECT_EQ(view.controls[IDC_ACTIVE_DEVICE_LIST].focused, 1);
    ASSERT_EQ(MacroList().GetCount(), 1);
    EXPECT_EQ(MacroList().rows[0].text[0], L"My Macro");
    EXPECT_EQ(MacroList().rows[0].text[1], c.label);
    const auto saved = Saved();
    ASSERT_NE(saved->FindMacro(c.trigger, kPadId), nullptr);
    EXPECT_EQ(saved->FindMacro(c.trigger, kPadId)->threshold, c.threshold);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefaultThresholds,
                         testing::Values(ThresholdCase {"KnobHalfWay", {kControlChange, 7, 64}, false, 1007, L"CTRL: 7", 0},
                                         ThresholdCase {"KnobFull", {kControlChange, 7, 127}, false, 1007, L"CTRL: 7", 30},
                                         ThresholdCase {"KnobWithControl", {kControlChange, 7, 127}, true, 1007, L"CTRL: 7", 30},
                                         ThresholdCase {"Note", {kNoteOn, 36, 100}, false, 36, L"Note: 36", 30},
                                         ThresholdCase {"Release", {kNoteOn, 36, 127}, true, 2036, L"OFF: 36", 0}));

TEST_F(MacroListFlows, TheFirstEventOfAWaitWins)
{
    // A knob turned sends a stream; the events behind the first change nothing.
    WhileLearning({{kControlChange, 7, 10}, {kControlChange, 7, 127}, {kControlChange, 8, 127}, {kNoteOn, 40, 127}});
    dlg->OnBnClickedAddMacro();
    ASSERT_EQ(device->macros.size(), 1u);
    EXPECT_EQ(device->macros[0]->trigger, 1007);
    EXPECT_EQ(device->macros[0]->threshold, 0) << "the threshold comes from the first value, 10";
    EXPECT_EQ(dlg->m_nLearnedValue, 10);
}

TEST_F(MacroListFlows, ReleasesAreNotLearnedAndCancelLearnsNothing)
{
    WhileLearning({{kNoteOn, 36, 0}, {0x80, 36, 64}});
    dlg->OnBnClickedAddMacro();
    EXPECT_EQ(view.keyInputResults, std::vector<int> {IDCANCEL});
    EXPECT_TRUE(device->macros.empty());
    EXPECT_TRUE(view.editMacroRequests.empty());
    ExpectLearnFlagsCleared();
    // The closing step runs all the same.
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));

    // Afterwards pads run macros again.
    AddMacro(36, L"A", "A");
    Press(36);
    EXPECT_EQ(desktop.Typed(), "A");
}

// ---- Each creating flow ---------------------------------------------------------------------

TEST_F(MacroListFlows, EachCreatingFlowNamesAndFillsItsMacro)
{
    struct FlowCase {
        void (CPadwrightDlg::*flow)();
        const wchar_t* text;  // "<prompt>|<second line>"
        const wchar_t* name;
        int firstKind;  // -1: no commands
        int editorOpenings;
        bool scriptMode;
    };
    const FlowCase cases[] = {
        {&CPadwrightDlg::OnBnClickedAddScript,
         L"Press the Pad/Key/Control on the MIDI device you want to use as the trigger for the Macro|Hold CTRL for Note OFF Macro",
         L"My Script", -1, 1, true},
        {&CPadwrightDlg::OnBnClickedSetRecordKey,
         L"Press the Pad/Key on the MIDI device you want to use as 'Quick Macro Record/Stop' command|",
         L"Record Quick Macro", CMD_RECORD_QUICK_MACRO, 0, false},
        {&CPadwrightDlg::OnBnClickedSetPlayKey,
         L"Press the Pad/Key on the MIDI device you want to use as 'Play Quick Macro' command|", L"Play Quick Macro",
         CMD_PLAY_QUICK_MACRO, 0, false},
    };
    int note = 40;
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "note " << note);
        view.keyInputTexts.clear();
        view.editMacroRequests.clear();
        Strike(note);
        (dlg.get()->*c.flow)();
        const CMacro* macro = device->FindMacro(note);
        ASSERT_NE(macro, nullptr);
        EXPECT_EQ(view.keyInputTexts, std::vector<std::wstring> {c.text});
        EXPECT_EQ(macro->name, c.name);
        EXPECT_EQ(macro->GetFirstCommandKind(), c.firstKind == -1 ? 0 : c.firstKind);
        EXPECT_EQ(macro->commands.size(), c.firstKind == -1 ? 0u : 1u);
        if (!macro->commands.empty()) {
            EXPECT_EQ(macro->commands[0]->delayMs, 100);
        }
        ASSERT_EQ(static_cast<int>(view.editMacroRequests.size()), c.editorOpenings);
        if (c.editorOpenings) {
            EXPECT_EQ(view.editMacroRequests[0].scriptMode, c.scriptMode);
        }
        ExpectLearnFlagsCleared();
        ++note;
    }
}

TEST_F(MacroListFlows, AddShortcutStoresTheDefinedKey)
{
    DefinedShortcut chord;
    chord.virtualKey = 116;
    chord.ctrl = 1;
    chord.shift = 1;
    chord.text = L"Control + Shift + F5";
    Strike(36);
    view.shortcutAnswers.push_back(chord);
    dlg->OnBnClickedAddShortcut();

    ASSERT_EQ(view.shortcutRequests.size(), 1u);
    EXPECT_EQ(view.shortcutRequests[0].triggerText, L"Note: 36");
    EXPECT_EQ(view.shortcutRequests[0].deviceName, L"Pad Controller");
    EXPECT_FALSE(view.shortcutRequests[0].hideEditMacro);
    const CMacro* macro = device->FindMacro(36);
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->name, L"Control + Shift + F5");
    ASSERT_EQ(macro->commands.size(), 1u);
    const CMacroCommand& command = *macro->commands[0];
    EXPECT_EQ(command.kind, CMD_KEYBOARD_SHORTCUT);
    EXPECT_EQ(command.virtualKey, 116);
    EXPECT_EQ(command.ctrl, 1);
    EXPECT_EQ(command.shift, 1);
    EXPECT_EQ(command.delayMs, 100);
    EXPECT_TRUE(view.editMacroRequests.empty());

    // "or Edit Macro ..." without a key: an empty "My Macro" in the editor.
    DefinedShortcut none;
    none.editMacroRequested = true;
    Strike(37);
    view.shortcutAnswers.push_back(none);
    dlg->OnBnClickedAddShortcut();
    ASSERT_NE(device->FindMacro(37), nullptr);
    EXPECT_EQ(device->FindMacro(37)->name, L"My Macro");
    EXPECT_TRUE(device->FindMacro(37)->commands.empty());
    EXPECT_EQ(view.editMacroRequests.size(), 1u);

    // Cancelled: nothing is made.
    Strike(38);
    dlg->OnBnClickedAddShortcut();
    EXPECT_EQ(device->FindMacro(38), nullptr);
    ExpectLearnFlagsCleared();
}

TEST_F(MacroListFlows, AddRecordingMakesTheTargetOfTheRecording)
{
    Strike(36);
    dlg->OnBnClickedAddRecording();
    CMacro* macro = device->FindMacro(36);
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->name, L"Recorded Macro");
    EXPECT_EQ(macro->isRecordingTarget, 1);
    EXPECT_EQ(dlg->m_pRecordingTarget, macro);
    EXPECT_EQ(view.recordersOpen, 1);
    keys->Deliver({'Q', true, {}});
    ui.RunPending();
    dlg->StopRecorder();
    ASSERT_EQ(macro->commands.size(), 1u);
    EXPECT_EQ(macro->commands[0]->virtualKey, 'Q');
}

TEST_F(MacroListFlows, SaveQuickMacroToKeyCopiesTheQuickMacro)
{
    dlg->OnBnClickedSaveQuickMacroToKey();
    EXPECT_EQ(view.messageBoxTexts,
              std::vector<std::wstring> {L"Quick Keyboard Macro is Empty!\nYou need to record the Macro first then you "
                                         L"can assign it to a keyboard key."});
    EXPECT_TRUE(view.keyInputTexts.empty()) << "no learning without a quick macro";

    dlg->m_QuickMacro.AddCommand()->virtualKey = 'Z';
    Strike(36);
    dlg->OnBnClickedSaveQuickMacroToKey();
    const CMacro* macro = device->FindMacro(36);
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->name, L"Keyboard Macro");
    ASSERT_EQ(macro->commands.size(), 1u);
    EXPECT_EQ(macro->commands[0]->virtualKey, 'Z');
    EXPECT_NE(macro->commands[0].get(), dlg->m_QuickMacro.commands[0].get()) << "a copy";
    EXPECT_EQ(view.editMacroRequests.size(), 1u);
}

TEST_F(MacroListFlows, SetRecordKeyWhenOneExistsNamesIt)
{
    AddMacro(50, L"Rec", "rec").triggerText = L"Note: 50";
    dlg->OnBnClickedSetRecordKey();
    EXPECT_EQ(view.messageBoxTexts,
              std::vector<std::wstring> {L"Quick Macro Record/Stop command is already assigned to Note: 50"});
    EXPECT_TRUE(view.keyInputTexts.empty());
    AddMacro(51, L"Play", "play").triggerText = L"CTRL: 3";
    dlg->OnBnClickedSetPlayKey();
    EXPECT_EQ(view.messageBoxTexts.back(), L"Quick Macro PLAY command is already assigned to CTRL: 3");
    EXPECT_EQ(device->macros.size(), 2u);
}

// ---- A trigger already in use -----------------------------------------------------------------

TEST_F(MacroListFlows, ATriggerInUseIsSaidAndTheFlowsBranch)
{
    struct AssignedCase {
        const char* name;
        void (CPadwrightDlg::*flow)();
        MessageBoxAnswer answer;
        const wchar_t* message;
        bool editorOnExisting;
        bool saved;
    };
    const AssignedCase cases[] = {
        {"AddMacro", &CPadwrightDlg::OnBnClickedAddMacro, MessageBoxAnswer::Ok, L"This key has already assigned macro!", true, true},
        {"AddScript", &CPadwrightDlg::OnBnClickedAddScript, MessageBoxAnswer::Ok, L"This key has already assigned macro!", true, true},
        {"AddShortcutYes", &CPadwrightDlg::OnBnClickedAddShortcut, MessageBoxAnswer::Yes,
         L"This key has already assigned macro!\nDo you want to edit it?", true, true},
        {"AddRecordingNo", &CPadwrightDlg::OnBnClickedAddRecording, MessageBoxAnswer::No,
         L"This key has already assigned macro!\nDo you want to edit it?", false, false},
        {"SetPlayKey", &CPadwrightDlg::OnBnClickedSetPlayKey, MessageBoxAnswer::Ok, L"This key has already assigned macro!", false, true},
    };
    CMacro& existing = AddMacro(36, L"Existing", "A");
    for (const AssignedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SettingsFile());
        view.messageBoxTexts.clear();
        view.editMacroRequests.clear();
        view.shortcutRequests.clear();
        view.messageBoxAnswers = {c.answer};
        Strike(36);
        (dlg.get()->*c.flow)();
        EXPECT_EQ(view.messageBoxTexts, std::vector<std::wstring> {c.message});
        EXPECT_EQ(device->macros.size(), 1u) << "no second macro on the trigger";
        EXPECT_TRUE(view.shortcutRequests.empty());
        EXPECT_EQ(view.recordersOpen, 0);
        ASSERT_EQ(view.editMacroRequests.size(), c.editorOnExisting ? 1u : 0u);
        if (c.editorOnExisting) {
            EXPECT_EQ(view.editMacroRequests[0].macro, &existing);
            EXPECT_FALSE(view.editMacroRequests[0].scriptMode);
        }
        EXPECT_EQ(std::filesystem::exists(SettingsFile()), c.saved);
        ExpectLearnFlagsCleared();
    }
}

// ---- Remap ------------------------------------------------------------------------------------

TEST_F(MacroListFlows, RemapMovesTheMacroWithItsChannelAndLight)
{
    CMacro& old = AddMacro(36, L"Lit", "A B");
    old.triggerText = L"Note: 36";
    old.setPadColour = 1;
    old.padColourChannel = 9;
    old.padColourCode = 5;
    old.threshold = 12;
    dlg->FillMacroList();
    Select(old);
    dlg->m_pRecordingTarget = &old;

    Strike(40, 0x40);
    dlg->OnBnClickedRemapMacro();
    ASSERT_EQ(device->macros.size(), 1u);
    const CMacro& moved = *device->macros[0];
    EXPECT_EQ(moved.trigger, 40);
    EXPECT_EQ(moved.triggerText, L"Note: 40");
    EXPECT_EQ(moved.name, L"Lit");
    EXPECT_EQ(moved.threshold, 30);
    ASSERT_EQ(moved.commands.size(), 2u);
    EXPECT_EQ(moved.commands[1]->virtualKey, 'B');
    EXPECT_EQ(moved.padColourChannel, 9);
    EXPECT_EQ(moved.padColourCode, 5);
    EXPECT_EQ(dlg->m_pRecordingTarget, &moved) << "a recording under way follows the macro";
    // The old pad goes dark and the new one lights, on the macro's channel.
    const auto sent = Sent(pad.output);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(Short(sent[sent.size() - 2]), 0x002499u);
    EXPECT_EQ(Short(sent.back()), 0x052899u);
    EXPECT_EQ(Saved()->FindMacro(40, kPadId)->padColourChannel, 9);
    ExpectLearnFlagsCleared();
}

TEST_F(MacroListFlows, RemapToAnotherDeviceAndOntoATakenTrigger)
{
    const Controller knobs = PlugController("Knob Box", 0x0037);
    CMacroDevice& other = AddActiveDevice(L"Knob Box#003712350100");
    dlg->EnumerateMidiDevices(1);
    CMacro& old = AddMacro(36, L"Travels", "A");
    AddMacro(37, L"Taken", "B");
    dlg->FillMacroList();

    // Onto a trigger in use, its own included: nothing changes.
    for (const int note : {36, 37}) {
        Select(old);
        Strike(note);
        dlg->OnBnClickedRemapMacro();
        EXPECT_EQ(view.messageBoxTexts.back(), L"This key has already assigned macro!");
        EXPECT_EQ(device->FindMacro(36), &old);
        ExpectLearnFlagsCleared();
    }

    // A knob of the other device, turned part-way.
    Select(old);
    view.keyInputActions.push_back([&] {
        midi.Feed(knobs.input, 0x0A0BB0);  // controller 11 at 10
        ui.RunPending();
    });
    dlg->OnBnClickedRemapMacro();
    EXPECT_EQ(device->FindMacro(36), nullptr);
    ASSERT_NE(other.FindMacro(1011), nullptr);
    EXPECT_EQ(other.FindMacro(1011)->triggerText, L"CTRL: 11");
    EXPECT_EQ(other.FindMacro(1011)->threshold, 0);
    EXPECT_EQ(other.FindMacro(1011)->commands.size(), 1u);
}

TEST_F(MacroListFlows, RemapWithoutASelectionLearnsNothing)
{
    AddMacro(36, L"A", "A");
    dlg->FillMacroList();
    dlg->OnBnClickedRemapMacro();
    EXPECT_TRUE(view.keyInputTexts.empty());
}

// ---- Locate, Edit, Delete ---------------------------------------------------------------------

TEST_F(MacroListFlows, LocateSelectsTheMacroOfTheTrigger)
{
    for (int note = 30; note < 40; ++note)
        AddMacro(note, L"M", "A");
    dlg->FillMacroList();
    Strike(37);
    dlg->OnBnClickedLocate();
    EXPECT_EQ(MacroList().selection, 7);
    EXPECT_EQ(MacroList().topIndex, 7);
    EXPECT_TRUE(view.controls[IDC_EDIT].enabled);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "Locate saves nothing";

    Strike(50);
    dlg->OnBnClickedLocate();
    EXPECT_EQ(view.messageBoxTexts, std::vector<std::wstring> {L"The Trigger doesn't yet have any macro"});
    ExpectLearnFlagsCleared();
}

TEST_F(MacroListFlows, EditOpensTheSelectedMacro)
{
    dlg->OnBnClickedEdit();
    EXPECT_TRUE(view.editMacroRequests.empty()) << "no selection, nothing";
    CMacro& macro = AddMacro(36, L"A", "A");
    dlg->FillMacroList();
    Select(macro);
    view.onEditMacro = [](const MacroEditRequest& request) { request.macro->name = L"Renamed"; };
    dlg->OnLbnDblclkMacroList();
    ASSERT_EQ(view.editMacroRequests.size(), 1u);
    EXPECT_EQ(MacroList().rows[0].text[0], L"Renamed");
    EXPECT_EQ(Saved()->FindMacro(36, kPadId)->name, L"Renamed");
}

TEST_F(MacroListFlows, DeleteDarkensThePadAndForgetsTheRecordingTarget)
{
    dlg->OnBnClickedDelete();
    EXPECT_TRUE(std::filesystem::exists(SettingsFile())) << "saved even without a selection";

    CMacro& lit = AddMacro(36, L"Lit", "A");
    lit.setPadColour = 1;
    lit.padColourCode = 5;
    AddMacro(37, L"Other", "B");
    dlg->FillMacroList();
    Select(lit);
    dlg->m_pRecordingTarget = &lit;
    dlg->OnBnClickedDelete();
    EXPECT_EQ(device->FindMacro(36), nullptr);
    EXPECT_EQ(dlg->m_pRecordingTarget, nullptr);
    EXPECT_EQ(Short(Sent(pad.output).back()), 0x002490u);
    ASSERT_EQ(MacroList().GetCount(), 1);
    EXPECT_EQ(MacroList().rows[0].text[0], L"Other");
    EXPECT_EQ(Saved()->FindMacro(36, kPadId), nullptr);
}

TEST_F(MacroListFlows, AScriptOfADeviceWithoutOutputSendsNowhere)
{
    const platform::MidiPortInfo inputOnly {"Keys Only", 0x0040, 0x1235, 0x0100};
    const auto port = midi.Plug(MidiDirection::Input, inputOnly);
    CMacroDevice& keysOnly = AddActiveDevice(L"Keys Only#004012350100");
    dlg->EnumerateMidiDevices(1);
    view.keyInputActions.push_back([&] {
        midi.Feed(port, 0x7F2490);
        ui.RunPending();
    });
    dlg->OnBnClickedAddScript();
    ASSERT_EQ(keysOnly.macros.size(), 1u);
    ASSERT_EQ(view.editMacroRequests.size(), 1u);
    EXPECT_EQ(view.editMacroRequests[0].outputPort, -1);
    EXPECT_TRUE(view.editMacroRequests[0].scriptMode);
}

}  // namespace
