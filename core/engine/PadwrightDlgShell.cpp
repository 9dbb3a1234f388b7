// The main dialog's life around its window: the notification area, hiding and showing, the
// wake-up of a second start, the timers, the about box, the monitor toggle, the option check
// boxes, the two ways of closing, and the notices that tell the user what went wrong.
#include "core/engine/PadwrightDlg.h"

#include "core/engine/StartupShortcut.h"
#include "core/engine/WindowMessages.h"
#include "platform/system/Profile.h"
#include "res/MainDialogIds.h"

#include <utility>

namespace {

constexpr int kBalloonSeconds = 10;
constexpr wchar_t kMinimizedBalloon[] = L"Minimized to the notification area";
constexpr wchar_t kStartedHiddenBalloon[] = L"Started in the notification area";

}  // namespace

void CPadwrightDlg::ShowTrayBalloon(const std::wstring& text)
{
    View().ShowTrayBalloon(L"Padwright", text, kBalloonSeconds);
}

void CPadwrightDlg::HideToTray(const std::wstring& balloonText)
{
    // Without a notification area a hidden window could only come back through a second
    // start: it is minimised instead, where the desktop still shows it.
    if (m_bTrayIconCreated)
        View().HideToTray();
    else
        View().ShowWindow(ShowCommand::Minimize);
    ShowTrayBalloon(balloonText);
}

void CPadwrightDlg::OnSysCommand(int command)
{
    if (command == SC_CLOSE)
        HideToTray(kMinimizedBalloon);
    else if ((command & 0xFFF0) == IDM_ABOUTBOX)
        View().ShowAboutBox();
}

void CPadwrightDlg::OnBnClickedMinimizeToTray()
{
    HideToTray(kMinimizedBalloon);
}

void CPadwrightDlg::OnTrayShow()
{
    // The icon's menu and a pad come with no time of their own that the window could show.
    ShowAgain(0);
}

void CPadwrightDlg::ShowAgain(std::uint32_t userTime)
{
    m_bHideAtStart = 0;
    if (View().IsWindowVisible()) {
        m_nBringToFrontTime = userTime;
        SetTimer(TIMER_BRING_TO_FRONT, 200);
    } else {
        View().RestoreFromTray(userTime);
    }
}

int64_t CPadwrightDlg::OnWakeup(const platform::WindowMessage& message)
{
    View().MessageBeep();
    ShowAgain(static_cast<std::uint32_t>(message.lParam));
    // The start that woke us is over: its launcher stops showing that a program is starting.
    View().CompleteStartup(message.text);
    return 0;
}

void CPadwrightDlg::OnTimer(int id)
{
    KillTimer(id);
    switch (id) {
    case TIMER_HIDE_AT_START:
        // A Show or a wake-up that came first has already decided that the window stays up.
        if (!m_bHideAtStart)
            return;
        m_bHideAtStart = 0;
        HideToTray(kStartedHiddenBalloon);
        return;
    case TIMER_BRING_TO_FRONT: {
        const std::uint32_t userTime = std::exchange(m_nBringToFrontTime, 0);
        // The window manager is asked to make the window active for the user's action, and
        // weighs the action's time against the focus it gave last. Minimising the window first,
        // for the restore to bring it forward, would only race the manager: it minimises the
        // window when it gets to that request, which can be after the restore, and a manager
        // that then refuses the focus leaves it minimised.
        if (!View().IsForegroundWindow())
            View().ShowWindow(ShowCommand::Restore, userTime);
        return;
    }
    default:
        return;
    }
}

void CPadwrightDlg::OnBnClickedMonitor()
{
    if (m_pMonitorDlg)
        m_pMonitorDlg.reset();
    else
        m_pMonitorDlg = View().CreateMonitor();
}

int64_t CPadwrightDlg::OnMonitorClosed(const platform::WindowMessage&)
{
    m_pMonitorDlg.reset();
    return 0;
}

void CPadwrightDlg::OnBnClickedStartMinimized()
{
    UpdateData(true);
    WriteProfileSetting(L"StartHidden", m_bStartHidden);
}

void CPadwrightDlg::OnBnClickedRunAtStart()
{
    UpdateData(true);
    if (!m_bRunAtStart)
        RemoveStartupShortcut(L"Padwright");
    else if (std::wstring failure; !CreateStartupShortcut(L"Padwright", &failure))
        View().MessageBox(failure, MessageBoxButtons::Ok);
    // The box says whether the entry is there now, whatever the click asked for.
    m_bRunAtStart = IsStartupShortcutPresent(L"Padwright") ? 1 : 0;
    UpdateData(false);
}

void CPadwrightDlg::OnBnClickedShowMacroName()
{
    UpdateData(true);
    WriteProfileSetting(L"ShowOSD", m_bShowOsd);
}

void CPadwrightDlg::OnClose()
{
    m_bCloseRequested = 1;
    OnCancel();
}

void CPadwrightDlg::OnCancel()
{
    // Esc alone does nothing: only a close request ends the dialog this way, without a question,
    // without saving and with the pad lights left as they are.
    if (m_bCloseRequested)
        View().EndDialog(IDCANCEL);
}

void CPadwrightDlg::OnBnClickedQuit()
{
    if (View().MessageBox(L"Completely quit the application?", MessageBoxButtons::YesNo) != MessageBoxAnswer::Yes)
        return;
    // The program ends only with the set in the file: the changes would be lost otherwise.
    if (const std::wstring failure = WriteSettingsFile(); !failure.empty()) {
        std::wstring text = L"The macro set could not be saved to \"" + SettingsFilePath() + L"\" (" + failure
                            + L"), so Padwright keeps running to keep your changes. Make room or put the file right "
                              L"and choose Quit Application again, or keep the set in a file of its own with Save.";
        if (m_bTrayIconCreated)
            text += L" Exit in the notification area's menu ends Padwright without saving.";
        View().MessageBox(text, MessageBoxButtons::Ok);
        return;
    }
    m_bSaveFailureTold = false;
    AllLedsOff();
    View().EndDialog(IDOK);
}

void CPadwrightDlg::TellUserLater(const std::wstring& text)
{
    PostMessage({WM_SHOW_NOTICE, 0, 0, text, {}});
}

int64_t CPadwrightDlg::OnShowNotice(const platform::WindowMessage& message)
{
    if (m_pView)
        View().MessageBox(message.text, MessageBoxButtons::Ok);
    return 0;
}

namespace {

constexpr wchar_t kProfileWriteFailure[] =
    L"The setting could not be saved in Padwright's profile (PadwrightDeck.conf in your configuration folder, "
    L"usually ~/.config): it holds until Padwright ends. Check that the folder and the file may be written, "
    L"and that the disk has room.";

}  // namespace

void CPadwrightDlg::WriteProfileSetting(const wchar_t* name, int value)
{
    if (!m_services.profile.WriteProfileInt(kSettingsSection, name, value))
        View().MessageBox(kProfileWriteFailure, MessageBoxButtons::Ok);
}

void CPadwrightDlg::WriteProfileSetting(const wchar_t* name, const std::wstring& value)
{
    if (!m_services.profile.WriteProfileString(kSettingsSection, name, value))
        View().MessageBox(kProfileWriteFailure, MessageBoxButtons::Ok);
}
