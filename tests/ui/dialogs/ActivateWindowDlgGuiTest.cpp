// The Activate Window dialog beside real windows of another program: two xterms that call
// themselves Notepad, as a person would see them in the lists, tried out with Test, which
// brings them forward as the command does.
#include "core/engine/PadwrightDlg.h"
#include "platform/x11/WindowList.h"
#include "res/ActivateWindowDialogTemplate.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PointerInput.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/WxTestMain.h"
#include "ui/dialogs/ActivateWindowDlg.h"

#include <X11/Xatom.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <csignal>

namespace {

// What the window manager says about the active window: its title and whether it is maximised.
struct ActiveWindow {
    std::string title;
    bool maximised = false;
};

ActiveWindow ReadActiveWindow()
{
    ActiveWindow active;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return active;
    auto items = [&](Window window, const char* name, Atom type) {
        std::vector<unsigned long> values;
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, type, &actual, &format,
                               &count, &remaining, &data)
                == Success
            && data) {
            values.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
            XFree(data);
        }
        return values;
    };
    const std::vector<unsigned long> window = items(DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (!window.empty() && window[0] != 0) {
        char* name = nullptr;
        if (XFetchName(display, window[0], &name) && name) {
            active.title = name;
            XFree(name);
        }
        for (unsigned long state : items(window[0], "_NET_WM_STATE", XA_ATOM))
            active.maximised |= state == XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    }
    XCloseDisplay(display);
    return active;
}

class ActivateWindowDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int copy = 0; copy < 2; ++copy) {
            const long pid = wxExecute("xterm -class Notepad -T \"Untitled - Notepad\"", wxEXEC_ASYNC);
            ASSERT_GT(pid, 0);
            m_programs.push_back(pid);
        }
        std::unique_ptr<platform::WindowList> windows = platform::CreateWindowList();
        ASSERT_TRUE(windows);
        ASSERT_TRUE(testsupport::PumpUntil(
            [&] {
                const auto listed = windows->ListWindows();
                return std::count_if(listed.begin(), listed.end(),
                                     [](const platform::WindowInfo& w) { return w.title == L"Untitled - Notepad"; })
                       == 2;
            },
            testsupport::kWindowWaitMs));
    }
    void TearDown() override
    {
        for (long pid : m_programs)
            wxKill(pid, wxSIGTERM);
    }

    static wxListBox& List(wxDialog& dialog, int id) { return *dynamic_cast<wxListBox*>(platform::FindTemplateControl(dialog, id)); }
    static std::vector<wxString> Entries(wxDialog& dialog, int id)
    {
        const wxArrayString strings = List(dialog, id).GetStrings();
        return {strings.begin(), strings.end()};
    }
    // A click on a control of the dialog, brought forward first: Test sends it behind.
    void Click(wxDialog& dialog, int id)
    {
        dialog.Raise();
        ASSERT_TRUE(testsupport::WaitUntilReadyForInput(dialog));
        wxWindow* control = platform::FindTemplateControl(dialog, id);
        ASSERT_TRUE(testsupport::ClickAt(sim, control, wxPoint(control->GetSize().x / 2, control->GetSize().y / 2)));
    }
    void Type(wxDialog& dialog, const wxString& text)
    {
        auto* search = dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(dialog, IDC_ACTIVATE_SEARCH));
        // After the click has been handled whole, or its release places the cursor again.
        testsupport::EventSeen<wxMouseEvent> releases(search, wxEVT_LEFT_UP);
        Click(dialog, IDC_ACTIVATE_SEARCH);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return wxWindow::FindFocus() == search; }));
        ASSERT_TRUE(releases.WaitFor());
        search->SelectAll();
        sim.Text(text.utf8_str());
        ASSERT_TRUE(testsupport::PumpUntil([&] { return search->GetValue() == text; }, testsupport::kWindowWaitMs))
            << "shows \"" << search->GetValue() << "\"";
    }
    // Both windows came forward: they are the two topmost, and one of them is active.
    static bool BothBroughtForward()
    {
        return testsupport::PumpUntil(
            [] {
                const std::vector<platform::WindowInfo> listed = platform::CreateWindowList()->ListWindows();
                return listed.size() >= 2 && listed[0].title == L"Untitled - Notepad"
                       && listed[1].title == L"Untitled - Notepad" && ReadActiveWindow().title == "Untitled - Notepad";
            },
            testsupport::kWindowWaitMs);
    }
    // Clicks Test and waits until its results are listed; the list holds a mark until then.
    bool RunTest(wxDialog& dialog, const std::vector<wxString>& expected)
    {
        List(dialog, IDC_ACTIVATE_TEST_LIST).Append("(running)");
        Click(dialog, IDC_ACTIVATE_TEST);
        return WaitForTestList(dialog, expected);
    }
    bool WaitForTestList(wxDialog& dialog, const std::vector<wxString>& expected)
    {
        return testsupport::PumpUntil([&] { return Entries(dialog, IDC_ACTIVATE_TEST_LIST) == expected; },
                                      testsupport::kWindowWaitMs);
    }

    std::vector<long> m_programs;
    wxUIActionSimulator sim;
};

TEST_F(ActivateWindowDlgTest, ListsTheProgramOnceAndTestActivatesWhatTheCommandWould)
{
    CActivateWindowDlg dlg;
    dlg.m_nMatchBy = 1;
    dlg.m_strSearch = L"old";
    testsupport::ModalDriver driver([&](wxDialog& dialog) {
        // Two windows of one program: one entry by program name.
        const std::vector<wxString> programs = Entries(dialog, IDC_ACTIVATE_WINDOW_LIST);
        EXPECT_EQ(std::count(programs.begin(), programs.end(), "xterm"), 1);

        // By title: "Untitled - Notepad" cleaned, once.
        Click(dialog, IDC_ACTIVATE_BY_TITLE);
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            const auto titles = Entries(dialog, IDC_ACTIVATE_WINDOW_LIST);
            return std::count(titles.begin(), titles.end(), "notepad") == 1;
        }));

        // Test with the name: both windows come forward in turn, and one of them stays in front.
        Type(dialog, "  notepad ");
        EXPECT_TRUE(RunTest(dialog, {"notepad|Notepad", "notepad|Notepad"}));
        EXPECT_TRUE(BothBroughtForward());
        EXPECT_FALSE(ReadActiveWindow().maximised);

        // With the class, and maximised.
        Type(dialog, "notepad|Notepad");
        Click(dialog, IDC_ACTIVATE_MAXIMIZE);
        EXPECT_TRUE(RunTest(dialog, {"notepad|Notepad", "notepad|Notepad"}));
        EXPECT_TRUE(BothBroughtForward());
        EXPECT_TRUE(testsupport::PumpUntil([] { return ReadActiveWindow().maximised; }));

        // A class that no window has: the names still list their classes, nothing comes forward.
        Type(dialog, "notepad|Edit");
        EXPECT_TRUE(RunTest(dialog, {"notepad|Notepad", "notepad|Notepad"}));
        EXPECT_TRUE(dialog.IsActive());

        // "<<" beside the results takes the first one when none is selected.
        Click(dialog, IDC_ACTIVATE_TAKE_TEST_RESULT);
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(dlg.m_strSearch, L"notepad|Notepad");
    EXPECT_EQ(dlg.m_nMatchBy, 0);
    EXPECT_EQ(dlg.m_bMaximize, 1);
}

TEST_F(ActivateWindowDlgTest, TestWithAnEmptyNameAndNoClassActivatesNothing)
{
    CActivateWindowDlg dlg;
    dlg.m_bMaximize = 1;
    testsupport::ModalDriver driver([&](wxDialog& dialog) {
        EXPECT_TRUE(RunTest(dialog, {}));
        EXPECT_TRUE(dialog.IsActive());
        EXPECT_FALSE(ReadActiveWindow().maximised);
        Click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Done());
}

}  // namespace
