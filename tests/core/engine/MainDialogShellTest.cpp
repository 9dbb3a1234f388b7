// The main dialog's shell: hiding to the notification area and showing again, the wake-up of
// a second start, the start-up hide, the option check boxes, the monitor toggle and closing.
#include "tests/core/engine/MainDialogFixture.h"

#include "core/engine/WindowMessages.h"

#include <thread>

namespace {

const std::wstring kMinimizedBalloon = L"Balloon:Padwright:Minimized to the notification area:10";
const std::wstring kStartedBalloon = L"Balloon:Padwright:Started in the notification area:10";

}  // namespace

TEST_F(MainDialogTest, CloseBoxAndMinimizeButtonHideToTheTrayWithABalloon)
{
    Start();
    dlg->OnSysCommand(SC_CLOSE);
    EXPECT_EQ(view.log, (std::vector<std::wstring> {L"HideToTray", kMinimizedBalloon}));
    EXPECT_FALSE(view.endResult);

    view.log.clear();
    dlg->OnBnClickedMinimizeToTray();
    EXPECT_EQ(view.log, (std::vector<std::wstring> {L"HideToTray", kMinimizedBalloon}));
}

TEST_F(MainDialogTest, WithoutNotificationAreaHidingMinimisesInstead)
{
    view.trayAvailable = false;
    Start();
    dlg->OnSysCommand(SC_CLOSE);
    EXPECT_EQ(view.log, (std::vector<std::wstring> {L"Minimize", kMinimizedBalloon}));
}

TEST_F(MainDialogTest, AboutItemOfTheWindowMenuShowsTheAboutBox)
{
    Start();
    dlg->OnSysCommand(IDM_ABOUTBOX);
    EXPECT_EQ(view.log, (std::vector<std::wstring> {L"About"}));
}

TEST_F(MainDialogTest, WakeUpBeepsAndShowsTheWindowAsItStands)
{
    // A start that a launcher gave a startup id: the window comes with the time of the user's
    // action, and the launcher is told at once that the start is over.
    const std::wstring id = L"launcher-7_TIME1234";
    struct Case {
        const char* name;
        bool visible;
        bool foreground;
        bool launched;
        std::vector<std::wstring> atOnce;  // from the wake-up
        std::vector<std::wstring> later;   // 200 ms after
    };
    const Case cases[] = {
        {"hidden in the tray", false, false, false, {L"Beep", L"RestoreFromTray"}, {}},
        {"hidden, launched", false, false, true, {L"Beep", L"RestoreFromTray:1234", L"CompleteStartup:" + id}, {}},
        // The time of a launch answered by nothing is not taken for a later one.
        {"already in front, launched", true, true, true, {L"Beep", L"CompleteStartup:" + id}, {}},
        {"visible behind others", true, false, false, {L"Beep"}, {L"Restore"}},
        {"visible behind others, launched", true, false, true, {L"Beep", L"CompleteStartup:" + id}, {L"Restore:1234"}},
        {"already in front", true, true, false, {L"Beep"}, {}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.log.clear();
        view.visible = c.visible;
        view.foreground = c.foreground;
        platform::WindowMessage wakeup = Message(g_uWakeupMessage, c.launched ? id : L"");
        wakeup.lParam = c.launched ? 1234 : 0;
        // From the single-instance listener's thread, as a second start does it.
        std::thread([&] { dlg->PostMessage(std::move(wakeup)); }).join();
        ui.RunPending();
        ui.AdvanceTime(199);
        EXPECT_EQ(view.log, c.atOnce);
        ui.AdvanceTime(1);
        std::vector<std::wstring> all = c.atOnce;
        all.insert(all.end(), c.later.begin(), c.later.end());
        EXPECT_EQ(view.log, all);
        EXPECT_EQ(ui.RunningTimers(), 0);
    }
}

TEST_F(MainDialogTest, TrayShowBringsTheWindowBackWithoutABeep)
{
    Start();
    dlg->OnBnClickedMinimizeToTray();
    view.log.clear();
    dlg->OnTrayShow();
    EXPECT_EQ(view.log, std::vector<std::wstring> {L"RestoreFromTray"});
}

TEST_F(MainDialogTest, StartHiddenKeepsTheWindowDownAndHidesItAfter200Ms)
{
    profile.WriteProfileInt(L"Settings", L"StartHidden", 1);
    Start();
    EXPECT_EQ(view.checks[IDC_START_MINIMIZED], 1);
    bool show = true;
    dlg->OnWindowPosChanging(show);
    EXPECT_FALSE(show);

    ui.AdvanceTime(199);
    EXPECT_TRUE(view.log.empty());
    ui.AdvanceTime(1);
    EXPECT_EQ(view.log, (std::vector<std::wstring> {L"HideToTray", kStartedBalloon}));
    show = true;
    dlg->OnWindowPosChanging(show);
    EXPECT_TRUE(show);
    ui.AdvanceTime(1000);
    EXPECT_EQ(view.log.size(), 2u);  // the timer fired once
}

TEST_F(MainDialogTest, WakeUpBeforeTheStartUpHideKeepsTheWindowShown)
{
    profile.WriteProfileInt(L"Settings", L"StartHidden", 1);
    Start();
    view.visible = false;  // never shown yet
    dlg->SendMessage(Message(g_uWakeupMessage));
    bool show = true;
    dlg->OnWindowPosChanging(show);
    EXPECT_TRUE(show);
    ui.AdvanceTime(1000);
    EXPECT_EQ(view.log, (std::vector<std::wstring> {L"Beep", L"RestoreFromTray"}));
}

TEST_F(MainDialogTest, OptionCheckBoxesWriteTheProfileAtOnce)
{
    Start();
    view.checks[IDC_START_MINIMIZED] = 1;
    dlg->OnBnClickedStartMinimized();
    EXPECT_EQ(profile.GetProfileInt(L"Settings", L"StartHidden", -1), 1);
    view.checks[IDC_START_MINIMIZED] = 0;
    dlg->OnBnClickedStartMinimized();
    EXPECT_EQ(profile.GetProfileInt(L"Settings", L"StartHidden", -1), 0);

    view.checks[IDC_SHOW_MACRO_NAME] = 0;
    dlg->OnBnClickedShowMacroName();
    EXPECT_EQ(dlg->m_bShowOsd, 0);
    EXPECT_EQ(profile.GetProfileInt(L"Settings", L"ShowOSD", -1), 0);
}

TEST_F(MainDialogTest, AProfileWriteThatFailsSaysSo)
{
    Start();
    profile.writesFail = true;
    view.checks[IDC_START_MINIMIZED] = 1;
    dlg->OnBnClickedStartMinimized();
    view.checks[IDC_SHOW_MACRO_NAME] = 0;
    dlg->OnBnClickedShowMacroName();
    view.sysExAnswers.push_back(L"0xF0,0xF7");
    dlg->OnBnClickedSysEx();

    ASSERT_EQ(view.messageBoxTexts.size(), 3u);
    for (const auto& text : view.messageBoxTexts)
        EXPECT_TRUE(text.starts_with(L"The setting could not be saved in Padwright's profile")) << text;
    // The choice holds for this run all the same.
    EXPECT_EQ(dlg->m_bStartHidden, 1);
    EXPECT_EQ(dlg->m_bShowOsd, 0);
}

TEST_F(MainDialogTest, MonitorButtonTogglesAndTheMonitorsOwnCloseIsFollowed)
{
    Start();
    dlg->OnBnClickedMonitor();
    EXPECT_EQ(view.monitorsOpen, 1);
    dlg->OnBnClickedMonitor();
    EXPECT_EQ(view.monitorsOpen, 0);

    dlg->OnBnClickedMonitor();
    EXPECT_EQ(dlg->SendMessage(Message(WM_MONITOR_CLOSED)), 0);
    EXPECT_EQ(view.monitorsOpen, 0);
    EXPECT_EQ(dlg->m_pMonitorDlg, nullptr);
    EXPECT_EQ(dlg->SendMessage(Message(WM_MONITOR_CLOSED)), 0);  // also without a monitor

    dlg->OnBnClickedMonitor();
    EXPECT_EQ(view.monitorsOpen, 1);
    EXPECT_EQ(view.monitorsMade, 3);
    dlg->OnDestroy();
    EXPECT_EQ(view.monitorsOpen, 0);
}

TEST_F(MainDialogTest, EscAndEnterDoNotEndTheDialog)
{
    Start();
    dlg->OnCancel();
    dlg->OnOK();
    EXPECT_FALSE(view.endResult);
}

TEST_F(MainDialogTest, ExitEndsAtOnceWithoutQuestionOrSaving)
{
    WriteFile(SettingsFile(), std::vector<std::uint8_t>(8, 0));
    Start();
    dlg->m_MacroSet.AddOrUpdateDevice(L"New#000000000000", L"New", 0);
    dlg->OnClose();
    EXPECT_EQ(view.endResult, IDCANCEL);
    EXPECT_TRUE(view.messageBoxTexts.empty());
    EXPECT_EQ(ReadFile(SettingsFile()), std::vector<std::uint8_t>(8, 0));
}

TEST_F(MainDialogTest, QuitAsksAndOnYesSavesTheSetAndEnds)
{
    Start();
    dlg->m_MacroSet.AddOrUpdateDevice(L"New#000000000000", L"New", 0);

    view.messageBoxAnswers.push_back(MessageBoxAnswer::No);
    dlg->OnBnClickedQuit();
    EXPECT_EQ(view.messageBoxTexts, std::vector<std::wstring> {L"Completely quit the application?"});
    EXPECT_FALSE(view.endResult);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));

    view.messageBoxAnswers.push_back(MessageBoxAnswer::Yes);
    dlg->OnBnClickedQuit();
    EXPECT_EQ(view.endResult, IDOK);
    const auto expected = ArchiveBytes()
                              .Int(1)
                              .Text(L"New#000000000000")
                              .Text(L"New")
                              .Int(0)
                              .Int(0)
                              .Text(L"New")
                              .Int(-1)
                              .Int(0)
                              .Int(0)
                              .Int(0)
                              .bytes;
    EXPECT_EQ(ReadFile(SettingsFile()), expected);
}
