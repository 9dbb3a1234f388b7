// The macro engine end to end on a real X server with a window manager: a Note On fed into a
// virtual MIDI port runs a macro on the player thread, which types, clicks, activates windows,
// finds a drawn patch on the screen and sends MIDI through a script; the quick-macro recorder
// records synthesized keys and a pad plays them back. Only the MIDI port is virtual.
#include "tests/ui/main/MainWindowFixture.h"

#include "core/imaging/ISImageEx.h"
#include "platform/x11/KeyboardInput.h"
#include "platform/files/TextEncoding.h"
#include "tests/fakes/DispatchRecordingDlg.h"
#include "tests/support/RenderedPixels.h"
#include "ui/dialogs/MonitorDlg.h"
#include "ui/dialogs/OsdWindow.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <thread>

namespace {

using platform::MidiDirection;

// The on-screen display's window, once the main dialog has made it.
const COsdWindow* OsdWindowOf(const CPadwrightDlg& dlg)
{
    const auto* holder = dynamic_cast<const OsdWindowHolder*>(dlg.m_pOsdWnd.get());
    return holder ? &holder->Window() : nullptr;
}

// A window of another program as far as the macros are concerned: a text field that keeps
// what is typed, a list of the Control shortcuts it got, a panel that keeps where it was
// clicked, and optionally a patch of noise that Match and Click looks for.
class TargetFrame : public wxFrame {
public:
    explicit TargetFrame(const wxString& title, const wxPoint& where = wxDefaultPosition)
        : wxFrame(nullptr, wxID_ANY, title, where, wxSize(520, 300))
    {
        auto* root = new wxPanel(this);
        text = new wxTextCtrl(root, wxID_ANY, "", wxPoint(10, 10), wxSize(480, 30));
        clicks = new wxPanel(root, wxID_ANY, wxPoint(10, 60), wxSize(200, 120));
        clicks->SetBackgroundColour(*wxLIGHT_GREY);
        clicks->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            clicked.push_back(clicks->ClientToScreen(event.GetPosition()));
        });
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() != WXK_CONTROL) {
                shortcuts.push_back("Ctrl+" + std::string(1, static_cast<char>(event.GetKeyCode())));
                return;
            }
            event.Skip();
        });
        m_root = root;
    }

    // Puts a patch of the picture's pixels at (x, y) of the window's panel.
    void ShowPatch(const platform::RgbPicture& picture, int x, int y)
    {
        wxImage image(picture.width, picture.height);
        std::copy(picture.pixels.begin(), picture.pixels.end(), image.GetData());
        patch = new wxStaticBitmap(m_root, wxID_ANY, wxBitmap(image), wxPoint(x, y));
    }

    wxTextCtrl* text = nullptr;
    wxPanel* clicks = nullptr;
    wxStaticBitmap* patch = nullptr;
    std::vector<wxPoint> clicked;
    std::vector<std::string> shortcuts;

private:
    wxPanel* m_root = nullptr;
};

class MacroEngine : public MainWindowTest {
protected:
    void SetUp() override
    {
        const platform::MidiPortInfo info {"Pad Controller", 0x0036, 0x1235, 0x0100};
        input = midi.Plug(MidiDirection::Input, info);
        output = midi.Plug(MidiDirection::Output, info);
        Start<DispatchRecordingDlg>();
        ASSERT_TRUE(WaitUntilShown());
        device = dlg->m_MacroSet.AddOrUpdateDevice(kPadId, L"Pad Controller", -1);
        dlg->EnumerateMidiDevices(1);
        ASSERT_EQ(device->deviceIndex, 0);
    }
    void TearDown() override
    {
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg->IsRunning(); }, 20000));
        for (TargetFrame* frame : frames)
            frame->Destroy();
        MainWindowTest::TearDown();
    }

    // Shown, placed and in front.
    TargetFrame& ShowTarget(const wxString& title, const wxPoint& where = wxDefaultPosition)
    {
        auto* frame = new TargetFrame(title, where);
        frames.push_back(frame);
        frame->Show();
        frame->Raise();
        EXPECT_TRUE(testsupport::WaitUntilReadyForInput(*frame));
        return *frame;
    }

    CMacro& AddMacro(int trigger, const std::wstring& name)
    {
        CMacro& macro = *device->AddMacro();
        macro.trigger = trigger;
        macro.name = name;
        return macro;
    }
    static CMacroCommand& Add(CMacro& macro, int kind, const std::wstring& text = L"", int delayMs = 0)
    {
        CMacroCommand& command = *macro.AddCommand();
        command.kind = kind;
        command.text = text;
        command.delayMs = delayMs;
        return command;
    }

    // A Note On from the controller, as its port's own thread delivers it; then until the
    // player has started and ended.
    void Press(int note)
    {
        Feed(note);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !dlg->IsRunning(); }, 20000));
    }
    void Feed(int note) { FeedNoteOn(input, note); }

    platform::VirtualMidiService::PortId input = 0;
    platform::VirtualMidiService::PortId output = 0;
    CMacroDevice* device = nullptr;
    std::vector<TargetFrame*> frames;
    static inline const std::wstring kPadId = L"Pad Controller#003612350100";
};

TEST_F(MacroEngine, ANoteTypesTextAndAShortcutIntoTheWindowItActivates)
{
    TargetFrame& target = ShowTarget("Macro Target - Notes");
    ShowTarget("Another Window");  // in front now

    CMacro& macro = AddMacro(60, L"Type");
    Add(macro, CMD_ACTIVATE_WINDOW, L"TARGET - notes");
    Add(macro, CMD_TYPE_TEXT, L"Grüße, ÄÖÜ ñ ✓ – ok", 5);
    Add(macro, CMD_KEYBOARD_SHORTCUT, L"", 20).virtualKey = 'K';
    macro.commands.back()->ctrl = 1;
    Press(60);
    // The keys are with the X server once the player has ended; the window takes them in turn.
    testsupport::PumpUntil([&] { return !target.shortcuts.empty(); });

    EXPECT_TRUE(target.IsActive());
    EXPECT_EQ(target.text->GetValue().ToStdWstring(), L"Grüße, ÄÖÜ ñ ✓ – ok");
    EXPECT_EQ(target.shortcuts, std::vector<std::string> {"Ctrl+K"});
    // The run showed the macro's name.
    const COsdWindow* osd = OsdWindowOf(*dlg);
    ASSERT_NE(osd, nullptr);
    EXPECT_EQ(osd->text, L"Type");
}

TEST_F(MacroEngine, AClickLandsAtItsPointAndThePointerGoesBack)
{
    TargetFrame& target = ShowTarget("Click Target");
    const wxPoint where = target.clicks->GetScreenPosition() + wxPoint(37, 21);
    sim.MouseMove(5, 5);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return wxGetMousePosition() == wxPoint(5, 5); }));

    CMacro& macro = AddMacro(61, L"Click");
    CMacroCommand& click = Add(macro, CMD_MOUSE_CLICK, L"", 30);
    click.x = where.x;
    click.y = where.y;
    Press(61);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !target.clicked.empty(); }));
    EXPECT_EQ(target.clicked, std::vector<wxPoint> {where});
    EXPECT_EQ(wxGetMousePosition(), wxPoint(5, 5));
}

TEST_F(MacroEngine, MatchAndClickFindsADrawnPatchAndClicksBesideIt)
{
    std::mt19937 random(11);
    platform::RgbPicture noise {48, 32, std::vector<std::uint8_t>(48 * 32 * 3)};
    for (std::uint8_t& byte : noise.pixels)
        byte = static_cast<std::uint8_t>(random());
    CISImageEx anchor;
    ASSERT_EQ(anchor.SetFromPicture(platform::RgbPicture(noise)), 0);
    std::filesystem::create_directories(DataFolder("Match"));
    ASSERT_EQ(anchor.SaveToFile(DataFolder("Match") / "ABCDEF0123456789ABCD.png"), 0);

    TargetFrame& target = ShowTarget("Match Target");
    target.ShowPatch(noise, 240, 80);
    // The click goes to the right of the patch, onto the click panel, which is moved there.
    const wxPoint patch = target.patch->GetScreenPosition();
    target.clicks->SetPosition(target.clicks->GetParent()->ScreenToClient(patch + wxPoint(60, 0)));
    // Both on the screen: the patch as drawn, and the panel's grey where the click goes.
    const auto shown = [&] {
        const wxImage patchShown = testsupport::GrabScreen(wxRect(patch, wxSize(noise.width, noise.height)));
        const wxImage clickPoint = testsupport::GrabScreen(wxRect(patch + wxPoint(70, 9), wxSize(1, 1)));
        return std::equal(noise.pixels.begin(), noise.pixels.end(), patchShown.GetData()) &&
               testsupport::IsNear(testsupport::PixelAt(clickPoint, 0, 0), 0xC0C0C0, 0x10);
    };
    ASSERT_TRUE(testsupport::PumpUntil(shown));

    CMacro& macro = AddMacro(62, L"Match");
    CMacroCommand& match = Add(macro, CMD_MATCH_AND_CLICK, L"ABCDEF0123456789ABCD.png", 20);
    match.x = 70;
    match.y = 9;
    Press(62);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !target.clicked.empty(); }));
    EXPECT_EQ(target.clicked, std::vector<wxPoint> {patch + wxPoint(70, 9)});
}

TEST_F(MacroEngine, AScriptSendsMidiToTheControllersOutput)
{
    CMacro& macro = AddMacro(63, L"Answer");
    Add(macro, CMD_SCRIPT, L"SendMIDI(NOTE_ON, 2, MIDInote, 127)\nDisplayText(\"sent \" + STR(MIDInote))");
    Press(63);
    const std::vector<platform::SentMidiMessage> sent = midi.Sent(output);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), platform::SentMidiMessage(std::uint32_t {0x7F3F91}));
    const COsdWindow* osd = OsdWindowOf(*dlg);
    ASSERT_NE(osd, nullptr);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return osd->text == L"sent 63"; }));
}

TEST_F(MacroEngine, TheRecorderRecordsSynthesizedKeysAndAPadPlaysThemBack)
{
    TargetFrame& target = ShowTarget("Playback Target");
    CMacro& record = AddMacro(36, L"Record");
    Add(record, CMD_RECORD_QUICK_MACRO);
    CMacro& play = AddMacro(37, L"Play");
    Add(play, CMD_ACTIVATE_WINDOW, L"playback");
    Add(play, CMD_PLAY_QUICK_MACRO);

    Feed(36);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return dlg->m_pRecordingDlg != nullptr; }));
    wxWindow* recorder = wxWindow::FindWindowByLabel("Recording");
    ASSERT_NE(recorder, nullptr);
    // Near the top right corner of the screen, above the other windows, once the window
    // manager has placed it.
    const auto placedTopRight = [&] {
        const wxRect rect = recorder->GetScreenRect();
        return recorder->IsShownOnScreen() && std::abs(rect.GetLeft() - (1920 - 201)) <= 12 && std::abs(rect.GetTop() - 50) <= 30;
    };
    testsupport::PumpUntil(placedTopRight);
    const wxRect placed = recorder->GetScreenRect();
    EXPECT_NEAR(placed.GetLeft(), 1920 - 201, 12);
    EXPECT_NEAR(placed.GetTop(), 50, 30);
    EXPECT_TRUE(recorder->HasFlag(wxSTAY_ON_TOP));

    // Keys from another program: synthesized on a connection of their own.
    std::thread([] {
        std::unique_ptr<platform::KeyboardInput> keys = platform::CreateKeyboardInput();
        ASSERT_NE(keys, nullptr);
        for (std::uint16_t key : {'H', 'I'}) {
            const platform::KeyRecord down[] = {{key, platform::KeyDirection::Down, false}};
            const platform::KeyRecord up[] = {{key, platform::KeyDirection::Up, false}};
            keys->SendKeys(down);
            keys->SendKeys(up);
        }
    }).join();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return dlg->m_QuickMacro.commands.size() == 2; }));

    Feed(36);  // the record pad again: the recording ends
    ASSERT_TRUE(testsupport::PumpUntil([&] { return dlg->m_pRecordingDlg == nullptr; }));
    ASSERT_EQ(dlg->m_QuickMacro.commands.size(), 2u);
    EXPECT_EQ(dlg->m_QuickMacro.commands[0]->virtualKey, 'H');
    EXPECT_EQ(dlg->m_QuickMacro.commands[1]->virtualKey, 'I');
    // The keys went to the window in front, which was this one (the recorder takes no focus).
    EXPECT_EQ(target.text->GetValue(), "hi");
    target.text->Clear();
    ASSERT_TRUE(testsupport::WaitUntilReadyForInput(target));

    Press(37);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return target.text->GetValue() == "hi"; }))
        << target.text->GetValue().ToStdString();
}

TEST_F(MacroEngine, TheMonitorShowsAControllerTurnedOnTheVirtualPort)
{
    dlg->OnBnClickedMonitor();
    auto* monitor = dynamic_cast<CMonitorDlg*>(wxWindow::FindWindowByLabel("Monitor"));
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return monitor->IsShownOnScreen(); }));
    // The value line's font is a third larger than the dialog's.
    EXPECT_NEAR(monitor->m_ValueEdit->GetFont().GetFractionalPointSize(),
                monitor->m_KindEdit->GetFont().GetFractionalPointSize() * 1.333, 0.01);

    std::thread([&] { midi.Feed(input, static_cast<std::uint32_t>(0xB0 | 7 << 8 | 64 << 16)); }).join();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return monitor->m_ValueEdit->GetValue() == "CTR: 7, Value: 64 "; }));
    EXPECT_EQ(monitor->m_KindEdit->GetValue(), "Control Change");
    EXPECT_EQ(monitor->m_DeviceIdEdit->GetValue(), kPadId);
}

}  // namespace
