// The "Run at Login" box: ticking writes the autostart entry, unticking removes it, and the box
// shows afterwards whether the entry exists, also when writing it failed.
#include "core/engine/StartupShortcut.h"
#include "tests/core/engine/MainDialogFixture.h"

#include <cstdlib>
#include <filesystem>

namespace {

class RunAtLogin : public MainDialogTest {
protected:
    std::filesystem::path Entry() const { return home.Path() / ".config" / "autostart" / "Padwright.desktop"; }
    void Click(int ticked)
    {
        view.checks[IDC_RUN_AT_START] = ticked;
        dlg->OnBnClickedRunAtStart();
    }
};

TEST_F(RunAtLogin, TheBoxFollowsTheEntry)
{
    Start();
    EXPECT_EQ(view.checks[IDC_RUN_AT_START], 0);
    Click(1);
    EXPECT_TRUE(std::filesystem::exists(Entry()));
    EXPECT_EQ(view.checks[IDC_RUN_AT_START], 1);
    EXPECT_TRUE(view.messageBoxTexts.empty());

    // The next start finds it.
    dlg.reset();
    Start();
    EXPECT_EQ(view.checks[IDC_RUN_AT_START], 1);

    Click(0);
    EXPECT_FALSE(std::filesystem::exists(Entry()));
    EXPECT_EQ(view.checks[IDC_RUN_AT_START], 0);
}

TEST_F(RunAtLogin, WithoutAnAutostartFolderTheUserIsToldAndTheBoxStaysClear)
{
    Start();
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", "", 1);
    Click(1);
    EXPECT_EQ(view.messageBoxTexts, std::vector<std::wstring> {L"Padwright could not be set to run at login: its "
                                                               L"autostart entry could not be written."});
    EXPECT_EQ(view.checks[IDC_RUN_AT_START], 0);
    EXPECT_FALSE(IsStartupShortcutPresent(L"Padwright"));
}

}  // namespace
