// The main window as a person sees it on a desktop without a notification area: template 102
// with its owner-drawn lists and captions, the lists filled from the macro set file at start,
// keys and the close box that do not end it, Quit, and Save and Load through the file dialogs.
#include "tests/ui/main/MainWindowFixture.h"

#include "platform/system/UiDispatcher.h"
#include "platform/ui/DialogUnits.h"
#include "tests/fakes/ArchiveBytes.h"
#include "res/MonitorDialogTemplate.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RenderedPixels.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/HeadStatic.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/imagpng.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace {

// Dialog units to pixels at 96 dpi, worked out by hand: 6 pixels per 4 units across and 13 per
// 8 down, halves rounded up.
int ExpectedX(int units) { return (units * 6 * 2 + 4) / 8; }
int ExpectedY(int units) { return (units * 13 * 2 + 8) / 16; }

// "settings.ini" from the format tables: one device with a note macro and a controller macro.
std::vector<std::uint8_t> SettingsFileBytes(const wchar_t* firstMacro = L"Copy")
{
    ArchiveBytes file;
    file.Int(1).Text(L"Pad Controller#003612350100").Text(L"Pad Controller").Int(0).Int(0);
    file.Text(L"Pad Controller").Int(-1).Int(2);
    file.Text(firstMacro).Int(36).Int(30).Text(L"Note: 36").Int(1);
    file.Int(0).Int(100).Int(0x43).Int(0).Int(32768).Int(0).Int(0).Int(0).Int(0).Text(L"").Int(255).Int(0);
    file.Int(254).Int(0).Int(0).Int(3).Int(0).Int(0);
    file.Text(L"Volume").Int(1007).Int(0).Text(L"CTRL: 7").Int(0);
    file.Int(254).Int(0).Int(0).Int(3).Int(0).Int(0);
    file.Int(0).Int(0);
    return file.bytes;
}

class ExpectAboutBox : public wxExpectModalBase<wxDialog, ExpectAboutBox> {
protected:
    int OnInvoked(wxDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetTitle(), "About Padwright");
        EXPECT_NE(wxWindow::FindWindowByLabel("Padwright, Version 2.30", dialog), nullptr);
        return wxID_OK;
    }
};

CGridListBox* List(const MainDialogWindow& window, int id)
{
    return dynamic_cast<CGridListBox*>(platform::FindTemplateControl(window, id));
}

std::vector<std::wstring> MacroNames(const MainDialogWindow& window)
{
    std::vector<std::wstring> names;
    CGridListBox* list = List(window, IDC_MACRO_LIST);
    for (int row = 0; row < list->GetCount(); ++row)
        names.push_back(list->GetRowText1(row));
    return names;
}

// Runs events until a task posted now has run: everything the program posted before has run too.
bool PostedTasksRun()
{
    auto ran = std::make_shared<bool>(false);
    platform::GetUiDispatcher()->Post([ran] { *ran = true; });
    return testsupport::PumpUntil([&] { return *ran; });
}

}  // namespace

TEST_F(MainWindowTest, ShowsTemplate102WithItsOwnerDrawnControls)
{
    ASSERT_EQ(platform::DisplayScale(), 1.0) << "the expected pixels assume a 96 dpi display";
    WriteFile(SettingsFile(), SettingsFileBytes());
    Start();
    ASSERT_TRUE(WaitUntilShown());

    EXPECT_EQ(window->GetTitle(), "Padwright v2.30");
    EXPECT_EQ(window->GetClientSize(), wxSize(860, 410));
    ASSERT_EQ(MainDialogTemplate.controls.size(), 39u);
    for (const auto& control : MainDialogTemplate.controls) {
        SCOPED_TRACE(control.id);
        wxWindow* found = Find(control.id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetRect(), wxRect(ExpectedX(control.x), ExpectedY(control.y), ExpectedX(control.cx),
                                           ExpectedY(control.cy)));
        EXPECT_EQ(found->IsShown(), control.id != IDC_SET_INTERFACE_KEY);
    }
    for (const int id : MainDialogCaptionIds)
        EXPECT_NE(dynamic_cast<CHeadStatic*>(Find(id)), nullptr) << id;

    CGridListBox* macros = List(*window, IDC_MACRO_LIST);
    ASSERT_NE(macros, nullptr);
    EXPECT_EQ(macros->columnCount, 4);
    EXPECT_EQ((std::vector<int>(macros->columnWidth, macros->columnWidth + 4)), (std::vector<int> {18, 100, 60, 140}));
    EXPECT_EQ(macros->rowNumbers, 1);
    CGridListBox* header = List(*window, IDC_MACRO_LIST_HEADER);
    EXPECT_EQ(header->greyed, 1);
    EXPECT_EQ(header->GetRowText2(0), L"Trigger");
    EXPECT_EQ(List(*window, IDC_ACTIVE_LIST_HEADER)->GetRowText1(0), L"Device");
    EXPECT_EQ(MacroNames(*window), (std::vector<std::wstring> {L"Copy", L"Volume"}));
    EXPECT_EQ(macros->GetRowText3(1), L"Pad Controller");
    EXPECT_FALSE(Find(IDC_EDIT)->IsEnabled());

    // A click on a macro selects it and lets it be edited.
    ASSERT_TRUE(testsupport::ClickAt(sim, macros, wxPoint(60, macros->rowHeight / 2 + 1)));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Find(IDC_EDIT)->IsEnabled(); }));
    EXPECT_EQ(macros->GetSelection(), 0);
    EXPECT_TRUE(Find(IDC_DELETE)->IsEnabled());
    EXPECT_TRUE(Find(IDC_REMAP_MACRO)->IsEnabled());

    sim.MouseMove(0, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return wxGetMousePosition() == wxPoint(0, 0); }));
    const wxRect client(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
    const auto captionPixels = [&](const wxImage& shot) {
        return testsupport::CountPixels(shot, wxRect(0, 0, client.width, 30), 0xE99856);
    };
    // Once the captions are painted in their colour, the screen shows the window.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return captionPixels(testsupport::GrabScreen(client)) > 100; }));
    const wxImage shot = testsupport::GrabScreen(client);
    EXPECT_GT(captionPixels(shot), 100);
    wxImage::AddHandler(new wxPNGHandler);
    ASSERT_TRUE(shot.SaveFile("main-window.png", wxBITMAP_TYPE_PNG));
    // Refreshing the picture kept with the sources is asked for explicitly.
    if (const char* write = std::getenv("PADWRIGHT_WRITE_FIXTURES"); write && *write == '1') {
        const std::filesystem::path source = std::getenv("PADWRIGHT_SOURCE_DIR");
        ASSERT_TRUE(shot.SaveFile((source / "tests/fixtures/main-window.png").string(), wxBITMAP_TYPE_PNG));
    }
}

TEST_F(MainWindowTest, EscAndEnterDoNotEndIt)
{
    Start();
    ASSERT_TRUE(WaitUntilShown());
    Click(IDC_MACRO_LIST);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return wxWindow::FindFocus() == Find(IDC_MACRO_LIST); }));
    // A Shift pressed after them arrives after them: once it has, Esc and Enter have been
    // handled, and whatever they posted has run before a task posted then.
    bool shiftUp = false;
    const auto markShiftUp = [&](wxKeyEvent& event) {
        shiftUp = shiftUp || event.GetKeyCode() == WXK_SHIFT;
        event.Skip();
    };
    Find(IDC_MACRO_LIST)->Bind(wxEVT_KEY_UP, markShiftUp);
    sim.Char(WXK_ESCAPE);
    sim.Char(WXK_RETURN);
    sim.KeyDown(WXK_SHIFT);
    sim.KeyUp(WXK_SHIFT);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return shiftUp; }));
    Find(IDC_MACRO_LIST)->Unbind(wxEVT_KEY_UP, markShiftUp);
    ASSERT_TRUE(PostedTasksRun());
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(window->IsShownOnScreen());
}

TEST_F(MainWindowTest, CloseBoxWithoutNotificationAreaMinimisesAndKeepsRunning)
{
    Start();
    ASSERT_TRUE(WaitUntilShown());
    CloseFromTheWindowManager();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return window->IsIconized(); }));
    EXPECT_FALSE(Ended());
}

// The program's own loop: it runs until the dialog ends (here by the icon menu's Exit), and the
// window, which goes after the dialog object, does not reach back to it.
TEST_F(MainWindowTest, RunModalLoopsUntilTheDialogEnds)
{
    dlg = std::make_unique<CPadwrightDlg>(MainDialogServices {profile, midi});
    wxTheApp->CallAfter([&] { dlg->OnClose(); });
    EXPECT_EQ(MainDialogWindow::RunModal(*dlg), IDCANCEL);
    dlg.reset();
    EXPECT_TRUE(testsupport::PumpUntil([] { return wxTopLevelWindows.IsEmpty(); }));
}

TEST_F(MainWindowTest, QuitAsksThenSavesAndEnds)
{
    WriteFile(SettingsFile(), SettingsFileBytes());
    Start();
    ASSERT_TRUE(WaitUntilShown());

    bool asked = false;
    wxTEST_DIALOG(
        {
            Click(IDC_QUIT);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return asked; }));
        },
        ExpectMessage("Completely quit the application?", wxID_NO, &asked));
    EXPECT_FALSE(Ended());

    // Quit saves what is in memory: the set loaded at start, here with a name changed.
    dlg->m_MacroSet.devices[0]->macros[0]->name = L"Copy all";
    wxTEST_DIALOG(
        {
            Click(IDC_QUIT);
            testsupport::PumpUntil([&] { return Ended(); });
        },
        ExpectMessage("Completely quit the application?", wxID_YES));
    EXPECT_EQ(window->GetEndResult(), IDOK);
    EXPECT_EQ(ReadFile(SettingsFile()), SettingsFileBytes(L"Copy all"));
    EndWindow();
}

TEST_F(MainWindowTest, ASaveThatFailsIsToldAndQuitStays)
{
    WriteFile(SettingsFile(), SettingsFileBytes());
    Start();
    ASSERT_TRUE(WaitUntilShown());
    // A folder in the file's place: every save fails, as on a full disk.
    std::filesystem::remove(SettingsFile());
    std::filesystem::create_directory(SettingsFile());
    const wxString cause = "The macro set could not be saved to \"" + SettingsFile().string() + "\" (Is a directory)";

    // A change saved in the background: told once the change is done, once for two changes.
    bool told = false;
    wxTEST_DIALOG(
        {
            wxTheApp->CallAfter([&] {
                dlg->SaveSettingsFile();
                dlg->SaveSettingsFile();
            });
            ASSERT_TRUE(testsupport::PumpUntil([&] { return told; }));
            ASSERT_TRUE(PostedTasksRun());  // a second box, posted with the first, would have come
        },
        ExpectMessage(cause + ". Your changes are kept while Padwright runs, but they are not in the file. Padwright "
                              "tries again at every change, and tells you again only after a save has worked.",
                      wxID_OK, &told));

    bool stays = false;
    wxTEST_DIALOG(
        {
            Click(IDC_QUIT);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return stays; }));
        },
        ExpectMessage("Completely quit the application?", wxID_YES),
        // Without a notification area (none runs here) there is no Exit to point to.
        ExpectMessage(cause + ", so Padwright keeps running to keep your changes. Make room or put the file right "
                              "and choose Quit Application again, or keep the set in a file of its own with Save.",
                      wxID_OK, &stays));
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(window->IsShown());

    std::filesystem::remove(SettingsFile());
    wxTEST_DIALOG(
        {
            Click(IDC_QUIT);
            testsupport::PumpUntil([&] { return Ended(); });
        },
        ExpectMessage("Completely quit the application?", wxID_YES));
    EXPECT_EQ(ReadFile(SettingsFile()), SettingsFileBytes());
    EndWindow();
}

TEST_F(MainWindowTest, SaveAndLoadGoThroughTheFileDialogs)
{
    WriteFile(SettingsFile(), SettingsFileBytes());
    Start();
    ASSERT_TRUE(WaitUntilShown());

    const auto saved = DataFolder("Sets") / "studio";  // typed without its extension
    wxTEST_DIALOG(
        {
            Click(IDC_SAVE_SET);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return std::filesystem::exists(DataFolder("Sets") / "studio.kbset"); }));
        },
        wxExpectModal<wxFileDialog>(saved.string()));
    EXPECT_EQ(ReadFile(DataFolder("Sets") / "studio.kbset"), SettingsFileBytes());

    // The same name again replaces that file: the program asks first, as the chooser asked of
    // the name typed, and No leaves the file as it was.
    dlg->m_MacroSet.devices[0]->macros[0]->name = L"Changed";
    const std::wstring question = L"The file \"studio.kbset\" already exists in \"" + DataFolder("Sets").wstring() +
                                  L"\".\nDo you want to replace it?";
    for (const int answer : {wxID_NO, wxID_YES}) {
        bool asked = false;
        wxTEST_DIALOG(
            {
                Click(IDC_SAVE_SET);
                ASSERT_TRUE(testsupport::PumpUntil([&] { return asked; }));
            },
            wxExpectModal<wxFileDialog>(saved.string()), ExpectMessage(question, answer, &asked));
        EXPECT_EQ(ReadFile(DataFolder("Sets") / "studio.kbset"), SettingsFileBytes(answer == wxID_YES ? L"Changed" : L"Copy"));
    }

    const auto other = DataFolder("Sets") / "other.kbset";
    WriteFile(other, SettingsFileBytes(L"Other"));
    wxTEST_DIALOG(
        {
            Click(IDC_LOAD_SET);
            testsupport::PumpUntil([&] { return MacroNames(*window).front() == L"Other"; });
        },
        wxExpectModal<wxFileDialog>(other.string()));
    EXPECT_EQ(MacroNames(*window), (std::vector<std::wstring> {L"Other", L"Volume"}));
    EXPECT_EQ(ReadFile(SettingsFile()), SettingsFileBytes());  // Load changes the set in memory only
}

// The window's own menu, on a right click on its background, offers the about box.
TEST_F(MainWindowTest, WindowMenuShowsTheAboutBox)
{
    Start();
    ASSERT_TRUE(WaitUntilShown());
    wxTEST_DIALOG(PickFromPopupMenu(window->ClientToScreen(wxPoint(200, 400)), 1), ExpectAboutBox());
    EXPECT_FALSE(Ended());
}

TEST_F(MainWindowTest, MonitorButtonOpensAndClosesTheMonitor)
{
    Start();
    ASSERT_TRUE(WaitUntilShown());
    // The monitor's window while it is up (a destroyed window lingers until the next idle time).
    const auto monitor = []() -> wxTopLevelWindow* {
        auto* found = dynamic_cast<wxTopLevelWindow*>(wxWindow::FindWindowByLabel("Monitor"));
        return found && !found->IsBeingDeleted() ? found : nullptr;
    };
    Click(IDC_MONITOR);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return monitor() && monitor()->IsShownOnScreen(); }));
    Click(IDC_MONITOR);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !monitor(); }));

    // Its own close box: the main window hears of it and the next click opens a new one.
    Click(IDC_MONITOR);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return monitor() && monitor()->IsActive(); }));
    sim.KeyDown(WXK_F4, wxMOD_ALT);
    sim.KeyUp(WXK_F4, wxMOD_ALT);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !monitor(); }));
    EXPECT_EQ(dlg->m_pMonitorDlg, nullptr);
    Click(IDC_MONITOR);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return monitor() != nullptr; }));
}

// The SysEx dialog: OK writes the profile value at once, Cancel leaves it.
TEST_F(MainWindowTest, SysExOkWritesTheProfileAndCancelLeavesIt)
{
    Start();
    ASSERT_TRUE(WaitUntilShown());
    auto edit = [](wxDialog& dialog, int id) { return dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(dialog, id)); };
    for (const bool ok : {true, false}) {
        testsupport::ModalDriver driver([&](wxDialog& dialog) {
            EXPECT_EQ(dialog.GetTitle(), "Send SysEx");
            EXPECT_TRUE(edit(dialog, IDC_SYSEX_EXAMPLE)->GetValue().Contains("0xF0,0x00,0x20,0x29,0x02,0x0D,0x00,0x06,0xF7"));
            wxTextCtrl* text = edit(dialog, IDC_SYSEX_TEXT);
            text->SetFocus();
            ASSERT_TRUE(testsupport::PumpUntil([&] { return wxWindow::FindFocus() == text; }));
            text->SelectAll();
            sim.Text(ok ? "0xF0,0x7E,0xF7" : "0x01");
            ASSERT_TRUE(testsupport::PumpUntil([&] { return !text->GetValue().empty(); }));
            const wxRect button = platform::FindTemplateControl(dialog, ok ? 1 : 2)->GetScreenRect();
            sim.MouseMove(button.GetPosition() + button.GetSize() / 2);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return wxGetMousePosition() == button.GetPosition() + button.GetSize() / 2; }));
            sim.MouseClick();
        });
        Click(IDC_SYSEX);
        ASSERT_TRUE(driver.WaitUntilDone());
        EXPECT_EQ(profile.GetProfileString(L"Settings", L"Sysex", L"none"), L"0xF0,0x7E,0xF7");
    }
}

TEST_F(MainWindowTest, StartHiddenWithoutNotificationAreaStartsMinimised)
{
    profile.WriteProfileInt(L"Settings", L"StartHidden", 1);
    Start();
    // Until the start-up hide has run, the window must not show.
    bool flashed = false;
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        if (!dlg->m_bHideAtStart)
            return true;
        flashed = flashed || window->IsShown();
        return false;
    }));
    EXPECT_FALSE(flashed) << "the window flashed up";
    EXPECT_TRUE(testsupport::PumpUntil([&] { return window->IsShown() && window->IsIconized(); }));
    EXPECT_EQ(Find(IDC_START_MINIMIZED)->IsEnabled(), true);
}

TEST_F(MainWindowTest, StartMinimizedCheckBoxIsWrittenAtOnce)
{
    Start();
    ASSERT_TRUE(WaitUntilShown());
    Click(IDC_START_MINIMIZED);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return profile.GetProfileInt(L"Settings", L"StartHidden", 0) == 1; }));
}
