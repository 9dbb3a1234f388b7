#include "core/engine/PadwrightDlg.h"

#include "core/midi/MidiInDevice.h"
#include "core/engine/StartupShortcut.h"
#include "core/engine/WindowMessages.h"
#include "platform/midi/MidiService.h"
#include "platform/system/Profile.h"
#include "res/MainDialogIds.h"

#include <cassert>

namespace {

// The dialog's message routing: messages other threads post or send, and those its child
// windows send back.
const platform::MessageRoute<CPadwrightDlg> kMessageRoutes[] = {
    {g_uWakeupMessage, &CPadwrightDlg::OnWakeup},
    {WM_MONITOR_CLOSED, &CPadwrightDlg::OnMonitorClosed},
    {WM_MIDI_SHORT_MESSAGE, &CPadwrightDlg::OnMidiShortMessage},
    {WM_DEVICECHANGE, &CPadwrightDlg::OnDeviceChange},
    {WM_STOP_RECORDING, &CPadwrightDlg::OnStopRecording},
    {WM_START_RECORDING, &CPadwrightDlg::OnStartRecording},
    {WM_LOAD_SWAP_SET, &CPadwrightDlg::OnLoadSwapSet},
    {WM_SHOW_OSD, &CPadwrightDlg::OnShowOsd},
    {WM_SHOW_OSD_PREVIEW, &CPadwrightDlg::OnShowOsdPreview},
    {WM_INPUT, &CPadwrightDlg::OnInput},
    {WM_SHOW_NOTICE, &CPadwrightDlg::OnShowNotice},
    {WM_EDITOR_RELEASED, &CPadwrightDlg::OnEditorReleased},
};

}  // namespace

CPadwrightDlg::CPadwrightDlg(MainDialogServices services)
    : m_services(services)
{
    m_Basic.SetFileFolder(L"Padwright", L"Files");
    // Without a library file the interpreter simply has no library functions.
    m_bLibraryLoaded = m_Basic.LoadFunctionLibrary(L"Padwright", L"Scripts");
}

CPadwrightDlg::~CPadwrightDlg()
{
    // The player reads the macro slots, the sets and the interpreter: it ends before any of
    // them goes.
    StopPlayer();
}

void CPadwrightDlg::AttachView(MainDialogView& view)
{
    m_pView = &view;
}

void CPadwrightDlg::DetachView()
{
    m_ConnectedDeviceList = m_ActiveDeviceList = m_MacroList = nullptr;
    m_MacroListHeader = m_ConnectedListHeader = m_ActiveListHeader = nullptr;
    m_btnEdit = m_btnDelete = m_btnRemap = m_btnDisable = nullptr;
    m_pView = nullptr;
}

MainDialogView& CPadwrightDlg::View() const
{
    assert(m_pView && "the main dialog has no window");
    return *m_pView;
}

void CPadwrightDlg::DoDataExchange(bool saveAndValidate)
{
    MainDialogView& view = View();
    m_ConnectedDeviceList = &view.GridList(IDC_CONNECTED_DEVICE_LIST);
    m_ActiveDeviceList = &view.GridList(IDC_ACTIVE_DEVICE_LIST);
    m_MacroList = &view.GridList(IDC_MACRO_LIST);
    m_MacroListHeader = &view.GridList(IDC_MACRO_LIST_HEADER);
    m_ConnectedListHeader = &view.GridList(IDC_CONNECTED_LIST_HEADER);
    m_ActiveListHeader = &view.GridList(IDC_ACTIVE_LIST_HEADER);
    view.ExchangeCheck(IDC_START_MINIMIZED, m_bStartHidden, saveAndValidate);
    m_btnEdit = &view.Control(IDC_EDIT);
    m_btnDelete = &view.Control(IDC_DELETE);
    m_btnRemap = &view.Control(IDC_REMAP_MACRO);
    view.ExchangeCheck(IDC_RUN_AT_START, m_bRunAtStart, saveAndValidate);
    int showOsd = m_bShowOsd;
    view.ExchangeCheck(IDC_SHOW_MACRO_NAME, showOsd, saveAndValidate);
    m_bShowOsd = showOsd;
    m_btnDisable = &view.Control(IDC_DISABLE);
}

void CPadwrightDlg::UpdateData(bool saveAndValidate)
{
    DoDataExchange(saveAndValidate);
}

bool CPadwrightDlg::OnInitDialog()
{
    platform::Profile& profile = m_services.profile;
    m_bStartHidden = profile.GetProfileInt(kSettingsSection, L"StartHidden", 0);
    m_bShowOsd = profile.GetProfileInt(kSettingsSection, L"ShowOSD", 1);
    m_strSysex = profile.GetProfileString(kSettingsSection, L"Sysex", L"");
    m_bRunAtStart = IsStartupShortcutPresent(L"Padwright") ? 1 : 0;
    UpdateData(false);

    View().SetWindowText(kMainDialogCaption);
    RegisterDeviceNotification();

    // Where the desktop has no notification area the program runs on without the icon: it
    // still loads its macro set, so that the next change or Quit cannot write an empty set
    // over the user's file.
    m_bTrayIconCreated = View().CreateTrayIcon(L"Padwright", IDI_SMALL, IDR_TRAY_MENU, ID_TRAY_SHOW);

    LayOutLists();

    RemoveLeftoversOfInterruptedSaves();
    if (LoadSettingsFile()) {
        EnumerateMidiDevices(0);
        FillDeviceLists();
        FillMacroList();
    } else if (!m_services.midi.UnavailableReason().empty()) {
        // The device list tells at once why no device will ever show in it.
        FillDeviceLists();
    }

    CheckFunctionLibrary();

    View().AppendSystemMenuItem(IDM_ABOUTBOX, AboutMenuText);
    View().SetIcons(IDR_MAINFRAME, IDI_SMALL);
    RegisterRawKeyboardInput();

    if (m_bStartHidden) {
        m_bHideAtStart = 1;
        SetTimer(TIMER_HIDE_AT_START, 200);
    }
    return true;
}

void CPadwrightDlg::OnWindowPosChanging(bool& show) const
{
    if (m_bHideAtStart)
        show = false;
}

void CPadwrightDlg::OnDestroy()
{
    // The player acts on the dialog only through its window: it ends with the window.
    StopPlayer();
    // Keys are read only while recording, and the window that shows the recording goes now.
    if (m_pKeyRecorder)
        m_pKeyRecorder->Stop();
    m_pRecordingDlg.reset();
    m_pOsdWnd.reset();
    m_pMonitorDlg.reset();
    CloseMidiInputs();
    UnregisterDeviceNotification();
}

int64_t CPadwrightDlg::OnWindowMessage(const platform::WindowMessage& message)
{
    return platform::RouteMessage(*this, kMessageRoutes, message);
}
