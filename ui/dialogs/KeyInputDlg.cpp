#include "ui/dialogs/KeyInputDlg.h"

#include "core/engine/PadwrightDlg.h"
#include "core/engine/WindowMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/TitleButtons.h"
#include "res/KeyInputDialogTemplate.h"
#include "res/ProgramIcons.h"

#include <wx/eventfilter.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

wxBEGIN_EVENT_TABLE(CKeyInputDlg, wxDialog)
    EVT_BUTTON(IDC_KEY_INPUT_CANCEL, CKeyInputDlg::OnBnClickedCancel)
    EVT_CLOSE(CKeyInputDlg::OnCloseWindow)
wxEND_EVENT_TABLE()

// Sees every event of the program before any window does, as long as the dialog runs: key
// presses and releases stop here, whichever control has the focus, so that no key reaches a
// button or the dialog's own Esc and Enter handling.
class CKeyInputDlg::KeyFilter final : public wxEventFilter {
public:
    explicit KeyFilter(CKeyInputDlg& dialog) : m_dialog(dialog) { wxEvtHandler::AddFilter(this); }
    ~KeyFilter() override { wxEvtHandler::RemoveFilter(this); }
    KeyFilter(const KeyFilter&) = delete;
    KeyFilter& operator=(const KeyFilter&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP && type != wxEVT_CHAR)
            return Event_Skip;
        m_dialog.OnKey();
        return Event_Processed;
    }

private:
    CKeyInputDlg& m_dialog;
};

bool CKeyInputDlg::Create()
{
    if (!platform::CreateDialogFromTemplate(*this, nullptr, KeyInputDialogTemplate))
        return false;
    if (auto* icon = dynamic_cast<wxStaticBitmap*>(platform::FindTemplateControl(*this, IDI_KEY_INPUT)))
        icon->SetIcon(ProgramIcon(IDI_KEY_INPUT));
    // Esc is swallowed with every other key; nothing stands for Cancel but the button itself.
    SetEscapeId(wxID_NONE);
    platform::SetTitleButtons(*this, platform::TitleButtons::Close);
    return true;
}

void CKeyInputDlg::DoDataExchange()
{
    platform::ExchangeText(*platform::FindTemplateControl(*this, IDC_KEY_INPUT_PROMPT), m_strPrompt,
                           platform::Exchange::ToWindow);
    m_HintText = dynamic_cast<wxStaticText*>(platform::FindTemplateControl(*this, IDC_KEY_INPUT_HINT));
    platform::ExchangeText(*m_HintText, m_strHint, platform::Exchange::ToWindow);
}

int CKeyInputDlg::DoModal()
{
    if (!Create())
        return IDCANCEL;
    DoDataExchange();
    const KeyFilter filter(*this);
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

void CKeyInputDlg::OnKey()
{
    if (!m_HintText)
        return;
    const wxString line = wxGetKeyState(WXK_CONTROL) ? wxString(kNoteOffHint) : wxString(m_strHint);
    if (m_HintText->GetLabel() != line)
        m_HintText->SetLabel(line);
}

int64_t CKeyInputDlg::OnWindowMessage(const platform::WindowMessage& message)
{
    // A knob sends many events: the first one ends the dialog, the later ones find it ending.
    if (message.id == WM_LEARNED_TRIGGER && IsModal())
        EndModal(wxID_OK);
    return 0;
}

void CKeyInputDlg::OnBnClickedCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}

void CKeyInputDlg::OnCloseWindow(wxCloseEvent&)
{
    if (IsModal())
        EndModal(wxID_CANCEL);
}
