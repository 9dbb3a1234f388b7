#include "ui/dialogs/MonitorDlg.h"

#include "core/engine/WindowMessages.h"
#include "core/model/KeyDisplayNames.h"
#include "platform/system/MessageWindow.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/TitleButtons.h"
#include "platform/ui/WorkArea.h"
#include "res/MonitorDialogTemplate.h"

#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cstdio>

namespace {

constexpr int kGapToOwner = 8;  // pixels between the main window and the monitor

class MonitorWindowHolder final : public MonitorView {
public:
    explicit MonitorWindowHolder(CMonitorDlg* dialog) : m_dialog(dialog) {}
    ~MonitorWindowHolder() override
    {
        if (m_dialog)
            m_dialog->Destroy();
    }

    void ShowLines(const std::wstring& deviceId, const std::wstring& valueLine, const std::wstring& kind) override
    {
        if (m_dialog)
            m_dialog->ShowLines(deviceId, valueLine, kind);
    }
    void ShowDevice(const std::wstring& deviceId) override
    {
        if (m_dialog)
            m_dialog->ShowDevice(deviceId);
    }

private:
    wxWeakRef<CMonitorDlg> m_dialog;  // a session's end can close it without asking
};

}  // namespace

bool CMonitorDlg::Create(wxWindow* parent)
{
    // Built here rather than by the template builder: a stay-on-top window without a task-bar
    // entry takes its styles only when it is created. A dialog, not a tool window: some window
    // managers (metacity) do not give a tool window the focus when it shows.
    const long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR;
    if (!wxDialog::Create(parent, wxID_ANY, MonitorDialogTemplate.caption, wxDefaultPosition, wxDefaultSize, style))
        return false;
    SetFont(platform::DialogFont());
    SetClientSize(platform::DialogXToPixels(MonitorDialogTemplate.cx), platform::DialogYToPixels(MonitorDialogTemplate.cy));
    platform::BuildTemplateControls(*this, MonitorDialogTemplate.controls);
    DoDataExchange();
    // Keys go nowhere: Esc and Enter must not close the window while it has the focus.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent&) {});
    Bind(wxEVT_CLOSE_WINDOW, &CMonitorDlg::OnClose, this);
    platform::SetTitleButtons(*this, platform::TitleButtons::Close);
    return true;
}

void CMonitorDlg::DoDataExchange()
{
    m_ValueEdit = dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(*this, IDC_MONITOR_VALUE));
    m_DeviceIdEdit = dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(*this, IDC_MONITOR_DEVICE_ID));
    m_KindEdit = dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(*this, IDC_MONITOR_KIND));
}

bool CMonitorDlg::OnInitDialog()
{
    if (m_ValueEdit) {
        // A third larger than the dialog's font: 11 pixels become 14.
        m_ValueFont = m_ValueEdit->GetFont();
        m_ValueFont.SetFractionalPointSize(m_ValueFont.GetFractionalPointSize() * 1.333);
        m_ValueEdit->SetFont(m_ValueFont);
        m_ValueEdit->SetWindowStyleFlag(m_ValueEdit->GetWindowStyleFlag() | wxTE_CENTRE);
    }
    Show();
    Raise();
    return true;
}

void CMonitorDlg::ShowLines(const std::wstring& deviceId, const std::wstring& valueLine, const std::wstring& kindText)
{
    if (m_ValueEdit)
        m_ValueEdit->ChangeValue(valueLine);
    if (m_DeviceIdEdit)
        m_DeviceIdEdit->ChangeValue(deviceId);
    if (m_KindEdit)
        m_KindEdit->ChangeValue(kindText);
}

void CMonitorDlg::ShowDevice(const std::wstring& deviceId)
{
    std::wstring prefix;
    if (wxGetKeyState(WXK_CONTROL))
        prefix += L"Control + ";
    if (wxGetKeyState(WXK_ALT))
        prefix += L"Alt + ";
    if (wxGetKeyState(WXK_SHIFT))
        prefix += L"Shift + ";
    if (wxGetKeyState(WXK_WINDOWS_LEFT))
        prefix += L"Win + ";
    const std::wstring keyName = GetKeyDisplayName(0);
    if (m_ValueEdit)
        m_ValueEdit->ChangeValue(prefix + keyName);
    if (deviceId.size() <= 8)
        return;
    if (m_DeviceIdEdit)
        m_DeviceIdEdit->ChangeValue(deviceId);
    if (m_KindEdit)
        m_KindEdit->ChangeValue(L"0x00, 0, " + keyName);
}

void CMonitorDlg::OnClose(wxCloseEvent& event)
{
    if (!event.CanVeto()) {
        Destroy();
        return;
    }
    event.Veto();
    if (m_pOwner)
        platform::SendWindowMessage(m_pOwner, {WM_MONITOR_CLOSED, 0, 0, {}, {}});
}

std::unique_ptr<MonitorView> CreateMonitorWindow(wxWindow& parent, platform::MessageWindow& owner)
{
    auto* dialog = new CMonitorDlg;
    if (!dialog->Create(&parent)) {
        dialog->Destroy();
        return nullptr;
    }
    dialog->m_pOwner = &owner;
    // Beside the main window, so that it covers none of its buttons, and on its screen; placed
    // before it shows, as the window manager places a window only when it maps it. Its frame is
    // taken to be as large as the main window's.
    const wxRect ownerFrame = parent.GetScreenRect();
    const wxSize frame = dialog->GetClientSize() + ownerFrame.GetSize() - parent.GetClientSize();
    dialog->Move(platform::PlaceBeside(ownerFrame, frame, kGapToOwner, platform::WorkAreaOf(&parent)));
    dialog->OnInitDialog();
    return std::make_unique<MonitorWindowHolder>(dialog);
}
