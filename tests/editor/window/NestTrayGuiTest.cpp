// The nest is minimised and brought back as one (tests/run-gui --tray): minimising any window of
// it, the blocked main window under the macro editor as well as the script editor on top, takes
// every window of the nest off the screen, and a click on the notification area's icon brings them
// all back with the top active. Window managers differ in which windows they minimise together
// and in which one they activate when they bring them back.
#include "tests/editor/window/NestedScriptEditorFixture.h"

#include "platform/ui/TrayIcon.h"
#include "tests/support/FrameShownWhole.h"
#include "tests/support/TrayIconOnScreen.h"
#include "tests/support/WindowManagerCaughtUp.h"

namespace {

bool IsMinimised(wxTopLevelWindow* window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
    return gdkWindow && (gdk_window_get_state(gdkWindow) & GDK_WINDOW_STATE_ICONIFIED);
}

class NestTrayTest : public NestedScriptEditorTest {
protected:
    void SetUp() override
    {
        NestedScriptEditorTest::SetUp();
        if (!platform::TrayIcon::IsAvailable())
            GTEST_SKIP() << "no notification area: run with tests/run-gui --tray";
    }

    // Asks the window manager to minimise the window, as a task bar does (the client's request
    // for the iconic state), waits until the whole nest is off the screen, and brings it back
    // through a click on the icon: the top takes the input again. A window manager may keep a
    // window without a minimise button on the screen (icewm does): the nest then stays, or comes
    // back, whole with its top active. One that took the whole nest off the screen once minimises
    // every window of it on request, and takes it off whole every time, however soon after it
    // came back.
    void MinimiseAndRestore(wxTopLevelWindow& minimised, wxTopLevelWindow& top, const std::vector<wxTopLevelWindow*>& below)
    {
        SCOPED_TRACE(std::string("minimising ") + minimised.GetTitle().ToStdString());
        std::vector<wxTopLevelWindow*> nest = below;
        nest.push_back(&top);
        gtk_window_iconify(GTK_WINDOW(minimised.GetHandle()));
        ASSERT_TRUE(testsupport::WindowManagerCaughtUp());
        // Back whole: every frame at its full size too, so that no later click lands where a
        // window is still growing back (openbox draws a restore).
        const auto whole = [&] {
            return std::ranges::none_of(nest, IsMinimised) && HasFocus(top) &&
                   std::ranges::all_of(nest, [](wxTopLevelWindow* window) { return testsupport::FrameShownWhole(*window); });
        };
        if (m_nestGoesWhole) {
            ASSERT_TRUE(testsupport::PumpUntil([&] { return std::ranges::all_of(nest, IsMinimised); }))
                << "the nest stayed on the screen, or came back, in part or whole";
        } else {
            ASSERT_TRUE(testsupport::PumpUntil([&] { return std::ranges::all_of(nest, IsMinimised) || whole(); }))
                << "the nest was minimised in part";
            if (whole()) {
                ExpectTopTakesInput(top, below);
                return;
            }
            m_nestGoesWhole = true;
        }

        const wxRect icon = testsupport::TrayIconScreenRect();
        ASSERT_GT(icon.width, 4) << "the icon is not in the notification area";
        const wxPoint onIcon(icon.x + icon.width / 2, icon.y + icon.height / 2);
        sim.MouseMove(onIcon);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return wxGetMousePosition() == onIcon; }));
        sim.MouseClick();
        ASSERT_TRUE(testsupport::PumpUntil(whole))
            << "the nest did not come back with " << top.GetTitle() << " active";
        ExpectTopTakesInput(top, below);
    }

    bool m_nestGoesWhole = false;
};

}  // namespace

TEST_F(NestTrayTest, MinimisingAWindowOfTheNestTakesItAllAndTheIconBringsItBackWithTheTopActive)
{
    EXPECT_TRUE(testsupport::PumpUntil([] { return testsupport::TrayIconScreenRect().width > 4; }));
    EditFromMainWindow([&] {
        MinimiseAndRestore(*window, *editor, {window});
        if (HasFatalFailure())
            return ClickIn(IDC_COMMAND_CANCEL);
        EditScriptInMacroEditor([&] {
            // The blocked windows at the bottom and in the middle, then the top itself.
            for (wxTopLevelWindow* minimised : std::vector<wxTopLevelWindow*> {window, editor, script}) {
                MinimiseAndRestore(*minimised, *script, {window, editor});
                if (HasFatalFailure())
                    break;
            }
            ClickOn(*script->m_btnCancel);
        });
        ClickIn(IDC_COMMAND_CANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
}
