// The device lists of the main window as a person uses them, with virtual MIDI ports: a
// controller plugged in is listed by Rescan, Add to Active opens it so that its notes reach the
// dialog, and unplugging it shows it as disconnected.
#include "tests/ui/main/MainWindowFixture.h"

#include "tests/fakes/DispatchRecordingDlg.h"
#include "tests/support/RenderedPixels.h"
#include "tests/support/ShownToolTip.h"
#include "ui/controls/GridListBox.h"

#include <wx/imagpng.h>

#include <thread>

using platform::MidiDirection;

namespace {

const std::wstring kPadId = L"Pad Controller#003612350100";

class DeviceListTest : public MainWindowTest {
protected:
    CGridListBox& List(int id) const { return *dynamic_cast<CGridListBox*>(Find(id)); }
    DispatchRecordingDlg& Dialog() { return static_cast<DispatchRecordingDlg&>(*dlg); }

    // Clicks the middle of the list's first row.
    void ClickFirstRow(int id)
    {
        CGridListBox& list = List(id);
        ASSERT_TRUE(testsupport::ClickAt(sim, &list, wxPoint(list.GetClientSize().x / 2, list.rowHeight / 2)));
    }

    // The window as the screen shows it, kept in the test's folder for a person to look at.
    void SaveScreenshot(const char* fileName)
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        // Once the window has painted what it holds now.
        bool painted = false;
        GdkFrameClock* clock = gdk_window_get_frame_clock(gtk_widget_get_window(window->GetHandle()));
        const gulong handler = g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* flag) { *flag = true; }),
                                                        &painted);
        gtk_widget_queue_draw(window->GetHandle());
        EXPECT_TRUE(testsupport::PumpUntil([&] { return painted; }));
        g_signal_handler_disconnect(clock, handler);
        XSync(GDK_WINDOW_XDISPLAY(gtk_widget_get_window(window->GetHandle())), False);
        EXPECT_TRUE(testsupport::GrabScreen(window->GetScreenRect()).SaveFile(fileName, wxBITMAP_TYPE_PNG));
    }
};

}  // namespace

TEST_F(DeviceListTest, AControllerIsListedAddedPlayedAndUnplugged)
{
    const platform::MidiPortInfo pad {"Pad Controller", 0x0036, 0x1235, 0x0100};
    const auto input = midi.Plug(MidiDirection::Input, pad);
    const auto output = midi.Plug(MidiDirection::Output, pad);
    Start<DispatchRecordingDlg>();
    ASSERT_TRUE(WaitUntilShown());
    EXPECT_EQ(List(IDC_CONNECTED_DEVICE_LIST).GetCount(), 0);

    Click(IDC_RESCAN);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return List(IDC_CONNECTED_DEVICE_LIST).GetCount() == 1; }));
    EXPECT_EQ(List(IDC_CONNECTED_DEVICE_LIST).GetRowText1(0), L"Pad Controller");
    EXPECT_EQ(List(IDC_CONNECTED_DEVICE_LIST).GetRowText2(0), L"0");

    ClickFirstRow(IDC_CONNECTED_DEVICE_LIST);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return List(IDC_CONNECTED_DEVICE_LIST).GetSelection() == 0; }));
    Click(IDC_ADD_TO_ACTIVE);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return List(IDC_ACTIVE_DEVICE_LIST).GetCount() == 1; }));
    EXPECT_EQ(List(IDC_ACTIVE_DEVICE_LIST).GetRowText1(0), L"Pad Controller");
    EXPECT_EQ(List(IDC_ACTIVE_DEVICE_LIST).GetRowText2(0), L"0");
    EXPECT_EQ(List(IDC_ACTIVE_DEVICE_LIST).GetRowText5(0), kPadId);
    SaveScreenshot("device-list-active.png");

    // The note comes in on another thread, as the sequencer's reader delivers it.
    std::thread([&] { midi.Feed(input, 0x7F2490); }).join();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !Dialog().dispatched.empty(); }));
    EXPECT_EQ(Dialog().dispatched, (std::vector<std::pair<std::uint32_t, int>> {{0x7F2490, 0}}));

    std::thread([&] {
        midi.Unplug(input);
        midi.Unplug(output);
    }).join();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return List(IDC_ACTIVE_DEVICE_LIST).GetRowText2(0) == L"<disconnected>"; }));
    EXPECT_EQ(List(IDC_CONNECTED_DEVICE_LIST).GetCount(), 0);
    SaveScreenshot("device-list-unplugged.png");
}

TEST_F(DeviceListTest, WithoutAMidiSystemTheListSaysWhyAndRescanSaysWhatToDo)
{
    const std::string reason = "No MIDI: there is no ALSA sequencer device (/dev/snd/seq). Load the kernel's sequencer "
                               "module (\"sudo modprobe snd-seq\"), or install the sound drivers of this machine. "
                               "Then start Padwright again.";
    midi.MakeUnavailable(reason);
    Start<DispatchRecordingDlg>();
    ASSERT_TRUE(WaitUntilShown());
    CGridListBox& list = List(IDC_CONNECTED_DEVICE_LIST);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetRowText1(0), wxString(reason));

    // The row's first sentence shows whole in its column, within the list.
    const int sentence = list.CellWidthFor(L"No MIDI: there is no ALSA sequencer device (/dev/snd/seq).");
    EXPECT_GE(list.columnWidth[1], sentence);
    EXPECT_LE(list.columnWidth[0] + sentence, list.GetClientSize().x);
    // The pointer resting on the row shows the whole reason.
    ASSERT_TRUE(testsupport::PointAt(sim, &list, wxPoint(list.GetClientSize().x / 2, list.rowHeight / 2)));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return testsupport::ShownToolTip() == wxString(reason); }))
        << testsupport::ShownToolTip();
    SaveScreenshot("device-list-no-midi.png");

    bool told = false;
    wxTEST_DIALOG(
        {
            Click(IDC_RESCAN);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return told; }));
        },
        ExpectMessage(reason, wxID_OK, &told));
    EXPECT_EQ(List(IDC_CONNECTED_DEVICE_LIST).GetCount(), 1);
}
