#include "ui/main/MainDialogWindow.h"

#include "core/engine/PadwrightDlg.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DefaultWindowIcons.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/StartupNotice.h"
#include "res/AboutDialogTemplate.h"
#include "res/MainDialogTemplate.h"
#include "res/ProgramIcons.h"
#include "ui/controls/GridListBox.h"
#include "ui/dialogs/KeyInputDlg.h"
#include "ui/dialogs/SimpleKeyDlg.h"
#include "ui/dialogs/MonitorDlg.h"
#include "ui/dialogs/OsdWindow.h"
#include "ui/dialogs/SysExDlg.h"
#include "ui/macro-editor/CommandDlg.h"
#include "ui/main/FileDialog.h"
#include "ui/controls/OwnerDrawnControls.h"
#include "ui/main/RecordingDlg.h"
#include "ui/nest/NestedMenus.h"
#include "ui/nest/ProgramFront.h"
#include "ui/nest/WindowNest.h"

#include <wx/evtloop.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/utils.h>

#include <cassert>

// The main window's message routing, in the order the main dialog lists its handlers.
// clang-format off
wxBEGIN_EVENT_TABLE(MainDialogWindow, wxDialog)
    EVT_CLOSE(MainDialogWindow::OnCloseWindow)
    EVT_CONTEXT_MENU(MainDialogWindow::OnContextMenu)
    EVT_MENU(IDM_ABOUTBOX, MainDialogWindow::OnAboutCommand)
    EVT_CHAR_HOOK(MainDialogWindow::OnCharHook)
    EVT_MENU(ID_TRAY_SHOW, MainDialogWindow::Forward<&CPadwrightDlg::OnTrayShow>)
    EVT_MENU(ID_APP_EXIT, MainDialogWindow::Forward<&CPadwrightDlg::OnClose>)
    EVT_BUTTON(IDC_QUIT, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedQuit>)
    EVT_BUTTON(IDC_MINIMIZE_TO_TRAY, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedMinimizeToTray>)
    EVT_BUTTON(IDC_MONITOR, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedMonitor>)
    EVT_CHECKBOX(IDC_START_MINIMIZED, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedStartMinimized>)
    EVT_CHECKBOX(IDC_RUN_AT_START, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedRunAtStart>)
    EVT_BUTTON(IDC_RESCAN, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedRescan>)
    EVT_BUTTON(IDC_DISABLE, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedDisableDevice>)
    EVT_BUTTON(IDC_REMOVE, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedRemoveDevice>)
    EVT_BUTTON(IDC_ADD_TO_ACTIVE, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedAddToActive>)
    EVT_BUTTON(IDC_REMAP_DEVICE, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedRemapDevice>)
    EVT_LISTBOX_DCLICK(IDC_ACTIVE_DEVICE_LIST, MainDialogWindow::Forward<&CPadwrightDlg::OnLbnDblclkActiveDevices>)
    EVT_LISTBOX(IDC_ACTIVE_DEVICE_LIST, MainDialogWindow::Forward<&CPadwrightDlg::OnLbnSelchangeActiveDevices>)
    EVT_LISTBOX_DCLICK(IDC_CONNECTED_DEVICE_LIST, MainDialogWindow::Forward<&CPadwrightDlg::OnLbnDblclkConnectedDevices>)
    EVT_BUTTON(IDC_REFRESH_LED, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedRefreshLed>)
    EVT_BUTTON(IDC_SYSEX, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedSysEx>)
    EVT_BUTTON(IDC_SAVE_SET, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedSaveSet>)
    EVT_BUTTON(IDC_LOAD_SET, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedLoadSet>)
    EVT_BUTTON(IDC_ADD_SHORTCUT, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedAddShortcut>)
    EVT_BUTTON(IDC_ADD_MACRO, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedAddMacro>)
    EVT_BUTTON(IDC_ADD_RECORDING, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedAddRecording>)
    EVT_BUTTON(IDC_ADD_SCRIPT, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedAddScript>)
    EVT_BUTTON(IDC_EDIT, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedEdit>)
    EVT_LISTBOX_DCLICK(IDC_MACRO_LIST, MainDialogWindow::Forward<&CPadwrightDlg::OnLbnDblclkMacroList>)
    EVT_BUTTON(IDC_DELETE, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedDelete>)
    EVT_BUTTON(IDC_REMAP_MACRO, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedRemapMacro>)
    EVT_BUTTON(IDC_LOCATE, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedLocate>)
    EVT_LISTBOX(IDC_MACRO_LIST, MainDialogWindow::Forward<&CPadwrightDlg::OnLbnSelchangeMacroList>)
    EVT_BUTTON(IDC_SAVE_QUICK_MACRO_TO_KEY, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedSaveQuickMacroToKey>)
    EVT_BUTTON(IDC_SET_RECORD_KEY, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedSetRecordKey>)
    EVT_BUTTON(IDC_SET_PLAY_KEY, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedSetPlayKey>)
    EVT_BUTTON(IDC_SET_INTERFACE_KEY, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedSetInterfaceKey>)
    EVT_CHECKBOX(IDC_SHOW_MACRO_NAME, MainDialogWindow::Forward<&CPadwrightDlg::OnBnClickedShowMacroName>)
wxEND_EVENT_TABLE()
// clang-format on

class MainDialogWindow::GridListAdapter final : public GridListView {
public:
    explicit GridListAdapter(CGridListBox& list) : m_list(list) {}

    GridListLayout GetLayout() const override
    {
        GridListLayout layout;
        layout.columnCount = m_list.columnCount;
        std::copy(std::begin(m_list.columnWidth), std::end(m_list.columnWidth), layout.columnWidth.begin());
        layout.greyed = m_list.greyed;
        layout.rowNumbers = m_list.rowNumbers;
        return layout;
    }
    void SetLayout(const GridListLayout& layout) override
    {
        m_list.columnCount = layout.columnCount;
        std::copy(layout.columnWidth.begin(), layout.columnWidth.end(), std::begin(m_list.columnWidth));
        m_list.greyed = layout.greyed;
        m_list.rowNumbers = layout.rowNumbers;
        m_list.Refresh();
    }
    int AddRow(int image, std::uint32_t colour, const std::wstring& text1, const std::wstring& text2,
               const std::wstring& text3, const std::wstring& text4, const std::wstring& text5, int indent) override
    {
        return m_list.AddRow(image, colour, text1, text2, text3, text4, text5, indent);
    }
    void ResetContent() override { m_list.ResetContent(); }
    void BeginFill() override { m_list.BeginFill(); }
    void EndFill() override { m_list.EndFill(); }
    int GetCount() const override { return m_list.GetCount(); }
    int GetCurSel() const override { return m_list.GetSelection(); }
    void SetCurSel(int row) override { m_list.SetSelection(row); }
    void SetTopIndex(int row) override { m_list.ScrollToRow(row); }
    std::wstring GetRowText5(int row) const override { return m_list.GetRowText5(row); }
    int CellWidthFor(const std::wstring& text) const override { return m_list.CellWidthFor(text); }

private:
    CGridListBox& m_list;
};

class MainDialogWindow::ControlAdapter final : public ControlView {
public:
    explicit ControlAdapter(wxWindow& control) : m_control(control) {}

    void EnableWindow(bool enable) override { m_control.Enable(enable); }
    bool IsWindowEnabled() const override { return m_control.IsEnabled(); }
    void SetWindowText(const std::wstring& text) override { m_control.SetLabel(text); }
    std::wstring GetWindowText() const override { return m_control.GetLabel().ToStdWstring(); }
    void SetFocus() override { m_control.SetFocus(); }

private:
    wxWindow& m_control;
};

MainDialogWindow::MainDialogWindow(CPadwrightDlg& dlg)
    : m_dlg(dlg)
{
    [[maybe_unused]] const bool created =
        platform::CreateDialogFromTemplate(*this, nullptr, MainDialogTemplate, OwnerDrawnControls(MainDialogCaptionIds));
    assert(created && "the main window could not be made");
    // Esc is the dialog's to decide (it does nothing unless a close was requested), not a
    // Cancel button's.
    SetEscapeId(wxID_NONE);
    m_dlg.AttachView(*this);
    m_attached = true;
}

MainDialogWindow::~MainDialogWindow()
{
    if (m_attached)
        m_dlg.DetachView();
}

bool MainDialogWindow::StartDialog()
{
    if (!m_dlg.OnInitDialog())
        return false;
    Show();
    return true;
}

void MainDialogWindow::DestroyDialog()
{
    m_dlg.OnDestroy();
    m_dlg.DetachView();
    // The window itself goes later, maybe after the dialog: it must not reach the dialog then.
    m_attached = false;
    m_trayIcon.Remove();
    Destroy();
}

int MainDialogWindow::RunModal(CPadwrightDlg& dlg)
{
    auto* window = new MainDialogWindow(dlg);
    const int result = window->StartDialog() ? window->RunLoop() : window->m_endResult.value_or(IDCANCEL);
    window->DestroyDialog();
    return result;
}

int MainDialogWindow::RunLoop()
{
    wxGUIEventLoop loop;
    m_loop = &loop;
    loop.Run();
    m_loop = nullptr;
    Hide();
    return m_endResult.value_or(IDCANCEL);
}

bool MainDialogWindow::Show(bool show)
{
    m_dlg.OnWindowPosChanging(show);
    return wxDialog::Show(show);
}

void MainDialogWindow::OnCloseWindow(wxCloseEvent& event)
{
    // The close box and the window manager's close hide the window; only a close that cannot
    // be refused (the session ends) ends the program, as the notification area's Exit does.
    if (event.CanVeto()) {
        event.Veto();
        m_dlg.OnSysCommand(SC_CLOSE);
        return;
    }
    m_dlg.OnClose();
}

void MainDialogWindow::OnCharHook(wxKeyEvent& event)
{
    if (m_dlg.PreTranslateMessage())
        return;
    if (event.GetKeyCode() == WXK_ESCAPE) {
        m_dlg.OnCancel();
        return;
    }
    event.Skip();
}

void MainDialogWindow::OnContextMenu(wxContextMenuEvent& event)
{
    // The window's own menu: on this desktop the title bar's menu belongs to the window manager.
    if (event.GetEventObject() != this || m_systemMenu.empty()) {
        event.Skip();
        return;
    }
    wxMenu menu;
    for (const auto& [command, text] : m_systemMenu)
        menu.Append(command, text);
    PopupMenu(&menu);
}

void MainDialogWindow::OnAboutCommand(wxCommandEvent&)
{
    m_dlg.OnSysCommand(IDM_ABOUTBOX);
}

wxWindow* MainDialogWindow::DialogParent()
{
    // Over the window that takes input: a message of the dialog may come while an editor is
    // open above this window.
    if (wxTopLevelWindow* top = WindowNest::Top())
        return top;
    return IsShown() && !IsIconized() ? this : nullptr;
}

GridListView& MainDialogWindow::GridList(int controlId)
{
    auto& adapter = m_lists[controlId];
    if (!adapter) {
        auto* list = dynamic_cast<CGridListBox*>(platform::FindTemplateControl(*this, controlId));
        assert(list && "not a grid list of the main window");
        adapter = std::make_unique<GridListAdapter>(*list);
    }
    return *adapter;
}

ControlView& MainDialogWindow::Control(int controlId)
{
    auto& adapter = m_controls[controlId];
    if (!adapter) {
        wxWindow* control = platform::FindTemplateControl(*this, controlId);
        assert(control && "not a control of the main window");
        adapter = std::make_unique<ControlAdapter>(*control);
    }
    return *adapter;
}

void MainDialogWindow::ExchangeCheck(int controlId, int& value, bool saveAndValidate)
{
    platform::ExchangeCheck(*platform::FindTemplateControl(*this, controlId), value,
                            saveAndValidate ? platform::Exchange::FromWindow : platform::Exchange::ToWindow);
}

int MainDialogWindow::MenuFontHeight() const
{
    return platform::MenuFontHeight();
}

void MainDialogWindow::SetWindowText(const std::wstring& caption)
{
    SetTitle(caption);
}

void MainDialogWindow::SetIcons(int bigIconId, int smallIconId)
{
    wxIconBundle icons;
    icons.AddIcon(ProgramIcon(bigIconId));
    icons.AddIcon(ProgramIcon(smallIconId));
    wxDialog::SetIcons(icons);
    // The main window's icons are the program's: every window it opens shows them too.
    platform::SetDefaultWindowIcons(icons);
}

void MainDialogWindow::AppendSystemMenuItem(int command, const std::wstring& text)
{
    m_systemMenu.emplace_back(command, text);
}

bool MainDialogWindow::IsWindowVisible() const
{
    return IsShown();
}

bool MainDialogWindow::IsForegroundWindow()
{
    return IsActive() && !IsIconized() && !ProgramFront::OtherWindowMinimised(*this);
}

void MainDialogWindow::ShowWindow(ShowCommand command, std::uint32_t userTime)
{
    if (command == ShowCommand::Minimize) {
        // A window that never showed (the start-up hide without a notification area) comes up
        // minimised, so that the desktop still offers it.
        Iconize(true);
        if (!IsShown())
            Show();
        return;
    }
    ProgramFront::Bring(*this, userTime);
}

void MainDialogWindow::EndDialog(int result)
{
    m_endResult = result;
    // The windows open above this one (an editor, a message, a file chooser) stay until they are
    // closed, and this one with them.
    if (WindowNest::Windows().empty())
        Hide();
    // Their loops run inside this window's loop, which ends as soon as they have ended: the end
    // is kept until then. Only the innermost loop could end at once; asked to end while another
    // runs, the request would be lost, and with it the notification area's Exit.
    if (m_loop)
        m_loop->ScheduleExit(result);
}

bool MainDialogWindow::CreateTrayIcon(const std::wstring& tooltip, int iconId, int menuId, int defaultItem)
{
    assert(menuId == IDR_TRAY_MENU && "the notification area has one menu");
    std::vector<platform::TrayMenuItem> menu;
    std::size_t exitPosition = 0;
    for (const MenuItemText& item : TrayMenuItems) {
        if (item.id == ID_APP_EXIT)
            exitPosition = menu.size();
        menu.push_back({item.id, item.text});
    }
    // Exit is taken also while a dialog is modal, when the toolkit drops the menu's choices: it
    // then waits for the windows open above this one. Show is left to the toolkit's rule: brought
    // to the front then, this window would take the focus from the window that holds the input.
    const auto takeExitWhileModal = [exitPosition](wxMenu& popup) {
        if (wxMenuItem* exit = popup.FindItemByPosition(exitPosition))
            ConnectNestedMenuItem(*exit);
    };
    return m_trayIcon.Create(*this, ProgramIcon(iconId), tooltip, std::move(menu), defaultItem, takeExitWhileModal);
}

void MainDialogWindow::HideToTray()
{
    platform::TrayIcon::HideToTray(*this);
}

void MainDialogWindow::RestoreFromTray(std::uint32_t userTime)
{
    ProgramFront::Bring(*this, userTime);
}

void MainDialogWindow::CompleteStartup(const std::wstring& startupId)
{
    platform::CompleteStartup(std::string(startupId.begin(), startupId.end()));
}

void MainDialogWindow::ShowTrayBalloon(const std::wstring& title, const std::wstring& text, int seconds)
{
    m_trayIcon.ShowBalloon(title, text, seconds);
}

void MainDialogWindow::MessageBeep()
{
    wxBell();
}

MessageBoxAnswer MainDialogWindow::MessageBox(const std::wstring& text, MessageBoxButtons buttons)
{
    const long style = buttons == MessageBoxButtons::YesNo ? wxYES_NO | wxICON_QUESTION : wxOK | wxICON_EXCLAMATION;
    wxMessageDialog box(DialogParent(), text, "Padwright", style);
    switch (box.ShowModal()) {
    case wxID_YES: return MessageBoxAnswer::Yes;
    case wxID_NO: return MessageBoxAnswer::No;
    default: return buttons == MessageBoxButtons::YesNo ? MessageBoxAnswer::No : MessageBoxAnswer::Ok;
    }
}

std::optional<std::wstring> MainDialogWindow::RunFileDialog(const FileDialogRequest& request)
{
    return ::RunFileDialog(DialogParent(), request);
}

std::optional<std::wstring> MainDialogWindow::EditSysExText(const std::wstring& text)
{
    CSysExDlg dialog;
    dialog.m_strSysEx = text;
    if (dialog.DoModal(DialogParent()) != IDOK)
        return std::nullopt;
    return dialog.m_strSysEx;
}

void MainDialogWindow::ShowAboutBox()
{
    wxDialog about;
    platform::CreateDialogFromTemplate(about, DialogParent(), AboutDialogTemplate);
    if (auto* icon = dynamic_cast<wxStaticBitmap*>(platform::FindTemplateControl(about, IDR_MAINFRAME)))
        icon->SetIcon(ProgramIcon(IDR_MAINFRAME));
    about.ShowModal();
}

std::unique_ptr<MonitorView> MainDialogWindow::CreateMonitor()
{
    return CreateMonitorWindow(*this, m_dlg);
}

std::unique_ptr<RecordingView> MainDialogWindow::CreateRecordingDlg()
{
    return CreateRecordingWindow(&m_dlg);
}

std::unique_ptr<OsdView> MainDialogWindow::CreateOsd()
{
    return CreateOsdWindow();
}

bool MainDialogWindow::IsControlKeyDown() const
{
    return wxGetKeyState(WXK_CONTROL);
}

int MainDialogWindow::RunKeyInputDlg(const std::wstring& prompt, const std::wstring& hint,
                                      platform::MessageWindow*& learnDialog)
{
    CKeyInputDlg dialog;
    dialog.m_strPrompt = prompt;
    dialog.m_strHint = hint;
    learnDialog = &dialog;
    const int result = dialog.DoModal();
    learnDialog = nullptr;
    return result;
}

std::optional<DefinedShortcut> MainDialogWindow::DefineShortcut(const ShortcutRequest& request)
{
    CSimpleKeyDlg dialog;
    dialog.m_bCapture = 1;
    dialog.m_bHideEditMacro = request.hideEditMacro ? 1 : 0;
    dialog.m_strTriggerText = request.triggerText;
    dialog.m_strDeviceName = request.deviceName;
    if (dialog.DoModal(DialogParent()) != IDOK)
        return std::nullopt;
    const CMacroCommand& key = dialog.m_Command;
    return DefinedShortcut {key.virtualKey, key.shift, key.ctrl, key.alt, key.win, dialog.m_strShortcut,
                            dialog.m_bEditMacroRequested != 0};
}

void MainDialogWindow::EditMacro(const MacroEditRequest& request)
{
    CCommandDlg editor;
    editor.m_pMacro = request.macro;
    editor.m_pMainDlg = &m_dlg;
    editor.m_pBasic = &m_dlg.m_Basic;
    editor.m_strTriggerLabel = request.triggerLabel;
    editor.m_strDeviceId = request.deviceId;
    editor.m_nOutputPort = request.outputPort;
    editor.m_bScriptMode = request.scriptMode ? 1 : 0;
    editor.DoModal(DialogParent());
}
