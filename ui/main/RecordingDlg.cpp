#include "ui/main/RecordingDlg.h"

#include "core/engine/WindowMessages.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/TitleButtons.h"
#include "platform/ui/WindowType.h"
#include "platform/ui/WorkArea.h"
#include "res/RecordingDialogTemplate.h"
#include "ui/controls/HeadStatic.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>

wxBEGIN_EVENT_TABLE(CRecordingDlg, wxDialog)
    EVT_BUTTON(IDC_RECORDING_STOP, CRecordingDlg::OnBnClickedStop)
    EVT_CLOSE(CRecordingDlg::OnCloseWindow)
wxEND_EVENT_TABLE()

namespace {

// Right edge of the screen minus this, and from the top.
constexpr int kScreenRightOffset = 201;
constexpr int kScreenTop = 50;

class RecordingWindowHolder final : public RecordingView {
public:
    explicit RecordingWindowHolder(CRecordingDlg* dialog) : m_dialog(dialog) {}
    ~RecordingWindowHolder() override { m_dialog->Destroy(); }

private:
    CRecordingDlg* m_dialog;
};

}  // namespace

bool CRecordingDlg::Create()
{
    // Built here rather than by the template builder: the window needs the styles of a
    // stay-on-top window without a task-bar entry, which only take effect when it is created.
    const long style = wxCAPTION | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxDIALOG_NO_PARENT;
    if (!wxDialog::Create(nullptr, wxID_ANY, RecordingDialogTemplate.caption, wxDefaultPosition, wxDefaultSize, style))
        return false;
    // It has no owner: it stays on the screen while the main window is minimised or in the tray.
    platform::MarkAsStandAlone(*this);
    SetFont(platform::DialogFont());
    SetClientSize(platform::DialogXToPixels(RecordingDialogTemplate.cx), platform::DialogYToPixels(RecordingDialogTemplate.cy));
    platform::BuildTemplateControls(*this, RecordingDialogTemplate.controls,
                                    [](wxWindow* parent, int windowId, const platform::ControlTemplate& control,
                                       const wxRect& pixels) -> wxWindow* {
                                        if (control.id != IDC_RECORDING_STATUS)
                                            return nullptr;
                                        return new CHeadStatic(parent, windowId, control.text, pixels.GetPosition(),
                                                               pixels.GetSize(), 1);
                                    });
    platform::SetTitleButtons(*this, platform::TitleButtons::None);
    DoDataExchange();
    return true;
}

void CRecordingDlg::DoDataExchange()
{
    m_Status = dynamic_cast<CHeadStatic*>(platform::FindTemplateControl(*this, IDC_RECORDING_STATUS));
}

bool CRecordingDlg::OnInitDialog()
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxRect wanted(screen.GetRight() + 1 - kScreenRightOffset, screen.GetTop() + kScreenTop, GetSize().x,
                        GetSize().y);
    Move(platform::KeptWithin(wanted, platform::WorkAreaOf(nullptr)).GetTopLeft());
    ShowWithoutActivating();
    if (m_Status) {
        m_Status->blinkPhase = 0;
        m_Status->SetTimer(kBlinkTimer, kBlinkMs);
        m_Status->Refresh();
    }
    return true;
}

void CRecordingDlg::OnBnClickedStop(wxCommandEvent&)
{
    StopRecording();
}

void CRecordingDlg::OnCloseWindow(wxCloseEvent& event)
{
    // The owner destroys the window when the recording ends; a window hidden while keys are
    // still recorded would leave nothing on the screen to show it.
    if (!event.CanVeto()) {
        Destroy();
        return;
    }
    event.Veto();
    StopRecording();
}

void CRecordingDlg::StopRecording()
{
    if (m_pOwner)
        platform::SendWindowMessage(m_pOwner, {WM_STOP_RECORDING, 0, 0, {}, {}});
}

std::unique_ptr<RecordingView> CreateRecordingWindow(platform::MessageWindow* owner)
{
    auto* dialog = new CRecordingDlg(owner);
    if (!dialog->Create()) {
        delete dialog;
        return nullptr;
    }
    dialog->OnInitDialog();
    return std::make_unique<RecordingWindowHolder>(dialog);
}
