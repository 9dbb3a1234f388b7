// Device management of the main dialog on virtual MIDI ports: the port lists, which inputs are
// open, the device actions with their questions and messages, and ports coming and going.
#include "tests/core/engine/MidiDeviceFixture.h"

#include "core/midi/MidiInDevice.h"
#include "core/engine/WindowMessages.h"

using platform::VirtualMidiCall;

namespace {

const wchar_t kRemapFirstQuestion[] =
    L"It is highly recommended to save the Macro Set first.\nDid you already saved the set and want to continue with Remap?";

platform::WindowMessage DeviceChange(int event)
{
    platform::WindowMessage message;
    message.id = WM_DEVICECHANGE;
    message.wParam = event;
    return message;
}

// Two controllers plugged in and active, on input ports 0 and 1.
class TwoDevicesTest : public MidiDeviceTest {
protected:
    void SetUp() override
    {
        first = PlugController("First", 1, 1, 0);
        second = PlugController("Second", 2, 2, 0);
        StartWatched();
        AddActiveDevice(L"First#000100010000");
        AddActiveDevice(L"Second#000200020000");
    }

    Controller first;
    Controller second;
};

}  // namespace

TEST(MakeDeviceDisplayName, NamePartAndSwappedChecksumOfTheRest)
{
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Pad Controller#003612350100", L"Pad Controller (0AC8)"},
        {L"x#123456789", L"x (6E90)"},  // the checksum's own check value 0x906E, bytes swapped
        {L"Keys#000000000000", L"Keys (8DDE)"},
        {L"No identifier", L"No identifier"},
        {L"Pad#", L"Pad"},
        {L"", L""},
    };
    for (const auto& [deviceId, name] : cases)
        EXPECT_EQ(CPadwrightDlg::MakeDeviceDisplayName(deviceId), name) << testing::PrintToString(deviceId);
}

TEST_F(MidiDeviceTest, RescanListsInputPortsOnceForEachIdentifier)
{
    midi.Plug(MidiDirection::Input, {"Keys", 0, 0, 0});
    PlugController("Pad Controller");
    midi.Plug(MidiDirection::Input, {"Twin", 1, 2, 0});
    midi.Plug(MidiDirection::Input, {"Twin", 1, 2, 0});
    StartWatched();
    EXPECT_TRUE(ConnectedList().rows.empty());  // without a macro set file nothing is listed at start

    dlg->OnBnClickedRescan();

    EXPECT_EQ(Rows(ConnectedList()),
              (std::vector<std::wstring> {L"Keys|0", L"Pad Controller|1", L"Twin|3"}));  // the later Twin's number
    EXPECT_EQ(ConnectedList().rows[1].text[4], kPadId);
    ASSERT_NE(dlg->m_ConnectedOutputs.FindDevice(kPadId), nullptr);
    EXPECT_EQ(dlg->m_ConnectedOutputs.FindDevice(kPadId)->deviceIndex, 0);
    EXPECT_TRUE(ActiveList().rows.empty());
}

TEST_F(MidiDeviceTest, WithoutAMidiSystemTheListAndRescanSayWhyAndWhatToDo)
{
    const std::string reason = "No MIDI: there is no ALSA sequencer device (/dev/snd/seq). Load the kernel's module.";
    midi.MakeUnavailable(reason);
    StartWatched();
    const std::wstring text(reason.begin(), reason.end());
    ASSERT_EQ(ConnectedList().rows.size(), 1u);
    EXPECT_EQ(ConnectedList().rows[0].text[0], text);
    EXPECT_EQ(ConnectedList().rows[0].text[4], L"");  // no device: selecting it selects none
    EXPECT_TRUE(view.messageBoxTexts.empty());        // the start asks nothing of the user
    // The column shows the first sentence whole; the header above keeps to the same column.
    const int sentence = ConnectedList().CellWidthFor(L"No MIDI: there is no ALSA sequencer device (/dev/snd/seq).");
    EXPECT_GE(ConnectedList().layout.columnWidth[1], sentence);
    EXPECT_EQ(view.lists[IDC_CONNECTED_LIST_HEADER].layout.columnWidth[1], ConnectedList().layout.columnWidth[1]);

    dlg->OnBnClickedRescan();
    EXPECT_EQ(view.messageBoxTexts, std::vector<std::wstring> {text});
    EXPECT_EQ(ConnectedList().rows.size(), 1u);

    // With a working MIDI system Rescan says nothing.
    dlg.reset();
    view = FakeMainDialogView {};
    midi.MakeUnavailable("");
    StartWatched();
    EXPECT_TRUE(ConnectedList().rows.empty());
    dlg->OnBnClickedRescan();
    EXPECT_TRUE(view.messageBoxTexts.empty());
}

TEST_F(MidiDeviceTest, ActiveRowsShowThePortOrWhyThereIsNone)
{
    midi.Plug(MidiDirection::Input, {"Keys", 0, 0, 0});
    PlugController("Pad Controller");
    StartWatched();
    AddActiveDevice(kPadId);
    AddActiveDevice(L"Gone#000100020000");
    AddActiveDevice(L"Off#000100020000", 1);
    AddActiveDevice(L"Keys#000000000000", 1);  // connected, but switched off

    dlg->OnBnClickedRescan();

    struct Row {
        std::wstring state;
        std::uint32_t colour;
    };
    const Row expected[] = {{L"1", 0}, {L"<disconnected>", 0}, {L"<disabled>", 0xC0C0C0}, {L"<disabled>", 0xC0C0C0}};
    ASSERT_EQ(ActiveList().GetCount(), 4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(ActiveList().rows[row].text[1], expected[row].state) << row;
        EXPECT_EQ(ActiveList().rows[row].colour, expected[row].colour) << row;
        EXPECT_EQ(ActiveList().rows[row].text[4], dlg->m_MacroSet.devices[row]->deviceId) << row;
    }
    EXPECT_EQ(dlg->m_OpenInputs.size(), 1u);  // only the connected, enabled device
}

TEST_F(MidiDeviceTest, AddToActiveOpensTheInputAndSavesTheSet)
{
    midi.Plug(MidiDirection::Input, {"Keys", 0, 0, 0});
    const Controller pad = PlugController("Pad Controller");
    StartWatched();
    dlg->OnBnClickedRescan();
    EXPECT_TRUE(FeedAndDispatch(pad.input, kNoteOn36).empty());  // connected is not yet active

    Select(ConnectedList(), kPadId);
    dlg->OnBnClickedAddToActive();

    EXPECT_EQ(Rows(ActiveList()), std::vector<std::wstring> {L"Pad Controller|1"});
    EXPECT_EQ(FeedAndDispatch(pad.input, kNoteOn36), (std::vector<std::pair<std::uint32_t, int>> {{kNoteOn36, 1}}));
    CMacroSet saved;
    LoadSettingsFile(saved);
    ASSERT_EQ(saved.devices.size(), 1u);
    EXPECT_EQ(saved.devices[0]->deviceId, kPadId);

    // Adding it again keeps the one entry with its macros.
    AddNoteMacro(*dlg->m_MacroSet.devices[0], 36, 0);
    Select(ConnectedList(), kPadId);
    dlg->OnBnClickedAddToActive();
    ASSERT_EQ(dlg->m_MacroSet.devices.size(), 1u);
    EXPECT_EQ(dlg->m_MacroSet.devices[0]->macros.size(), 1u);

    // Without a selection nothing is added, and the lists are refreshed all the same.
    ConnectedList().selection = -1;
    dlg->OnBnClickedAddToActive();
    EXPECT_EQ(dlg->m_MacroSet.devices.size(), 1u);
}

// A port that refuses to open costs only its own device its input.
TEST_F(TwoDevicesTest, APortThatFailsToOpenLeavesTheOthersOpen)
{
    midi.FailNext(VirtualMidiCall::OpenInput, "The port is in use.");

    dlg->OnBnClickedRescan();

    EXPECT_EQ(dlg->m_OpenInputs.size(), 1u);
    EXPECT_TRUE(FeedAndDispatch(first.input, kNoteOn36).empty());
    EXPECT_EQ(FeedAndDispatch(second.input, kNoteOn36), (std::vector<std::pair<std::uint32_t, int>> {{kNoteOn36, 1}}));
    EXPECT_EQ(Rows(ActiveList()), (std::vector<std::wstring> {L"First|0", L"Second|1"}));
}

TEST_F(TwoDevicesTest, CloseMidiInputsGoesOnPastAPortThatFailsToClose)
{
    dlg->OnBnClickedRescan();
    ASSERT_EQ(dlg->m_OpenInputs.size(), 2u);
    midi.FailNext(VirtualMidiCall::Close, "The port cannot be closed.");

    dlg->CloseMidiInputs();

    EXPECT_TRUE(dlg->m_OpenInputs.empty());
    EXPECT_TRUE(FeedAndDispatch(first.input, kNoteOn36).empty());
    EXPECT_TRUE(FeedAndDispatch(second.input, kNoteOn36).empty());
}

TEST_F(MidiDeviceTest, DisableClosesTheInputAndEnableReopensIt)
{
    const Controller pad = PlugController("Pad Controller");
    StartWatched();
    AddActiveDevice(kPadId);
    dlg->OnBnClickedRescan();
    Select(ActiveList(), kPadId);
    dlg->OnLbnSelchangeActiveDevices();
    EXPECT_EQ(view.controls[IDC_DISABLE].text, L"Disable");

    struct Step {
        std::wstring state;
        std::wstring button;
        int savedDisabled;
        bool dispatched;
    };
    const Step steps[] = {{L"<disabled>", L"Enable", 1, false}, {L"0", L"Disable", 0, true}};
    for (const Step& step : steps) {
        dlg->OnBnClickedDisableDevice();
        EXPECT_EQ(ActiveList().rows.at(0).text[1], step.state);
        EXPECT_EQ(ActiveList().selection, 0);
        EXPECT_EQ(view.controls[IDC_DISABLE].text, step.button);
        EXPECT_EQ(FeedAndDispatch(pad.input, kNoteOn36).size(), step.dispatched ? 1u : 0u) << step.state;
        CMacroSet saved;
        LoadSettingsFile(saved);
        EXPECT_EQ(saved.devices.at(0)->disabled, step.savedDisabled);
    }

    // Without a selection the button does nothing.
    ActiveList().selection = -1;
    dlg->OnBnClickedDisableDevice();
    EXPECT_EQ(dlg->m_MacroSet.devices[0]->disabled, 0);
}

TEST_F(MidiDeviceTest, RemapRefusesWithItsMessages)
{
    PlugController("Pad Controller");
    midi.Plug(MidiDirection::Input, {"Keys", 0, 0, 0});
    StartWatched();
    AddActiveDevice(kPadId);
    AddNoteMacro(AddActiveDevice(L"Old Pads#000100020000"), 36, 0);
    dlg->OnBnClickedRescan();

    struct Case {
        std::vector<MessageBoxAnswer> answers;
        std::wstring connected;  // "" = no selection
        std::wstring active;
        std::vector<std::wstring> messages;
    };
    const Case cases[] = {
        {{MessageBoxAnswer::No}, kPadId, L"Old Pads#000100020000", {kRemapFirstQuestion}},
        {{MessageBoxAnswer::Yes},
         L"",
         L"Old Pads#000100020000",
         {kRemapFirstQuestion, L"You need to select both: new Connected device and old Active device in the lists"}},
        {{MessageBoxAnswer::Yes}, kPadId, kPadId, {kRemapFirstQuestion, L"Both selected devices are the same: Pad Controller (0AC8)"}},
        {{MessageBoxAnswer::Yes},
         kPadId,
         L"Old Pads#000100020000",
         {kRemapFirstQuestion, L"The device 'Pad Controller (0AC8)' already exist in the Active MIDI device list. You will "
                               L"need to remove it first from that list."}},
        {{MessageBoxAnswer::Yes, MessageBoxAnswer::No},
         L"Keys#000000000000",
         L"Old Pads#000100020000",
         {kRemapFirstQuestion, L"Remap devices?\nThis will remap all macros from 'Old Pads (F885)' to be used with the new "
                               L"'Keys (8DDE)' device."}},
    };
    for (const Case& c : cases) {
        view.messageBoxTexts.clear();
        view.messageBoxAnswers.assign(c.answers.begin(), c.answers.end());
        ConnectedList().selection = -1;
        if (!c.connected.empty())
            Select(ConnectedList(), c.connected);
        Select(ActiveList(), c.active);

        dlg->OnBnClickedRemapDevice();

        EXPECT_EQ(view.messageBoxTexts, c.messages);
        ASSERT_NE(dlg->m_MacroSet.FindDevice(L"Old Pads#000100020000"), nullptr);
        EXPECT_EQ(dlg->m_MacroSet.FindDevice(L"Old Pads#000100020000")->macros.size(), 1u);
    }
}

TEST_F(MidiDeviceTest, RemapMovesTheMacrosToTheNewPort)
{
    const auto keys = midi.Plug(MidiDirection::Input, {"Keys", 0, 0, 0});
    StartWatched();
    CMacroDevice& old = AddActiveDevice(L"Old Pads#000100020000");
    AddNoteMacro(old, 36, 0);
    old.reserved2 = 7;
    dlg->OnBnClickedRescan();
    Select(ConnectedList(), L"Keys#000000000000");
    Select(ActiveList(), L"Old Pads#000100020000");
    view.messageBoxAnswers = {MessageBoxAnswer::Yes, MessageBoxAnswer::Yes};

    dlg->OnBnClickedRemapDevice();

    ASSERT_EQ(dlg->m_MacroSet.devices.size(), 1u);
    const CMacroDevice& remapped = *dlg->m_MacroSet.devices[0];
    EXPECT_EQ(remapped.deviceId, L"Keys#000000000000");
    EXPECT_EQ(remapped.displayName, L"Keys");
    EXPECT_EQ(remapped.displayName2, L"Keys");
    EXPECT_EQ(remapped.macros.size(), 1u);
    EXPECT_EQ(remapped.reserved2, 7);
    EXPECT_EQ(Rows(ActiveList()), std::vector<std::wstring> {L"Keys|0"});
    EXPECT_EQ(FeedAndDispatch(keys, kNoteOn36).size(), 1u);
    CMacroSet saved;
    LoadSettingsFile(saved);
    EXPECT_EQ(saved.devices.at(0)->deviceId, L"Keys#000000000000");
}

TEST_F(MidiDeviceTest, RemoveAsksThenDeletesTheDeviceWithItsMacros)
{
    const Controller pad = PlugController("Pad Controller");
    StartWatched();
    CMacroDevice& device = AddActiveDevice(kPadId);
    dlg->m_pRecordingTarget = &AddNoteMacro(device, 36, 0);
    AddActiveDevice(L"Other#000100020000");
    dlg->OnBnClickedRescan();

    // Without a selection there is no question and nothing goes.
    dlg->OnBnClickedRemoveDevice();
    EXPECT_TRUE(view.messageBoxTexts.empty());
    EXPECT_EQ(dlg->m_MacroSet.devices.size(), 2u);

    Select(ActiveList(), kPadId);
    view.messageBoxAnswers = {MessageBoxAnswer::No};
    dlg->OnBnClickedRemoveDevice();
    EXPECT_EQ(view.messageBoxTexts,
              std::vector<std::wstring> {L"Remove device ( Pad Controller ) and all macros that are associated with this device?"});
    EXPECT_EQ(dlg->m_MacroSet.devices.size(), 2u);

    Select(ActiveList(), kPadId);
    view.messageBoxAnswers = {MessageBoxAnswer::Yes};
    dlg->OnBnClickedRemoveDevice();
    ASSERT_EQ(dlg->m_MacroSet.devices.size(), 1u);
    EXPECT_EQ(dlg->m_MacroSet.devices[0]->deviceId, L"Other#000100020000");
    EXPECT_EQ(dlg->m_pRecordingTarget, nullptr);  // it went with its device
    EXPECT_TRUE(FeedAndDispatch(pad.input, kNoteOn36).empty());
    CMacroSet saved;
    LoadSettingsFile(saved);
    EXPECT_EQ(saved.devices.size(), 1u);
}

TEST_F(MidiDeviceTest, UnpluggedDeviceIsDisconnectedAndComesBackOpenAndLit)
{
    const Controller pad = PlugController("Pad Controller");
    StartWatched();
    AddNoteMacro(AddActiveDevice(kPadId), 36, 1, 0, 5);
    dlg->OnBnClickedRescan();
    ASSERT_EQ(Rows(ActiveList()), std::vector<std::wstring> {L"Pad Controller|0"});

    Unplug(pad);
    ui.RunPending();
    EXPECT_EQ(Rows(ActiveList()), std::vector<std::wstring> {L"Pad Controller|<disconnected>"});
    EXPECT_TRUE(dlg->m_OpenInputs.empty());

    const Controller again = PlugController("Pad Controller");
    ui.RunPending();
    EXPECT_EQ(Rows(ActiveList()), std::vector<std::wstring> {L"Pad Controller|0"});
    EXPECT_EQ(FeedAndDispatch(again.input, kNoteOn36), (std::vector<std::pair<std::uint32_t, int>> {{kNoteOn36, 0}}));
    const auto sent = Sent(again.output);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), platform::SentMidiMessage {NoteOn(0, 36, 5)});
}

TEST_F(MidiDeviceTest, OnlyPortChangesListThePortsAgain)
{
    PlugController("Pad Controller");
    StartWatched();
    for (const int event : {0x0018, 0x8001, 0x8003}) {
        dlg->SendMessage(DeviceChange(event));
        EXPECT_TRUE(ConnectedList().rows.empty()) << event;
    }
    for (const int event : {DBT_DEVNODES_CHANGED, DBT_DEVICEARRIVAL, DBT_DEVICEREMOVECOMPLETE}) {
        ConnectedList().ResetContent();
        dlg->SendMessage(DeviceChange(event));
        EXPECT_EQ(ConnectedList().GetCount(), 1) << event;
    }
}

TEST_F(MidiDeviceTest, DoubleClickShowsTheDeviceInTheMonitor)
{
    PlugController("Pad Controller");
    StartWatched();
    AddActiveDevice(L"Old Pads#000100020000");
    dlg->OnBnClickedRescan();
    Select(ActiveList(), L"Old Pads#000100020000");
    Select(ConnectedList(), kPadId);

    dlg->OnLbnDblclkActiveDevices();
    dlg->OnLbnDblclkConnectedDevices();

    EXPECT_EQ(view.monitorsMade, 1);  // the monitor opened by the first stays open for the second
    EXPECT_EQ(view.monitorDevices, (std::vector<std::wstring> {L"Old Pads#000100020000", kPadId}));
}
