#include "ui/macro-editor/EditorDlg.h"

#include "platform/ui/DialogUnits.h"
#include "res/EditorDialogTemplate.h"

#include <wx/stattext.h>
#include <wx/stc/stc.h>

wxBEGIN_EVENT_TABLE(CEditorDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CEditorDlg::OnClose)
wxEND_EVENT_TABLE()

namespace {

// The text is a third larger than the dialog's.
constexpr double kTextScale = 1.333;

}  // namespace

int CEditorDlg::DoModal(wxWindow* parent)
{
    if (!Create(parent))
        return wxID_CANCEL;
    OnInitDialog();
    return ShowModal();
}

bool CEditorDlg::Create(wxWindow* parent)
{
    return platform::CreateDialogFromTemplate(
        *this, parent, EditorDialogTemplate,
        [this](wxWindow* owner, int windowId, const platform::ControlTemplate& control, const wxRect& pixels) -> wxWindow* {
            if (control.id != IDC_EDITOR_TEXT)
                return nullptr;
            m_Edit = new wxStyledTextCtrl(owner, windowId, pixels.GetPosition(), pixels.GetSize(), wxBORDER_SIMPLE);
            return m_Edit;
        });
}

void CEditorDlg::OnInitDialog()
{
    const wxFont font = platform::UiFont(static_cast<int>(platform::DialogFont().GetPixelSize().y * kTextScale));
    m_Edit->StyleSetFont(wxSTC_STYLE_DEFAULT, const_cast<wxFont&>(font));
    m_Edit->StyleClearAll();
    m_Edit->SetMarginWidth(1, 0);
    m_Edit->SetWrapMode(wxSTC_WRAP_WORD);
    m_Edit->SetUseTabs(true);
    m_Edit->SetText(m_strText);
    m_Edit->EmptyUndoBuffer();
    m_Edit->Bind(wxEVT_KEY_DOWN, &CEditorDlg::OnEditKeyDown, this);
    if (auto* hint = platform::FindTemplateControl(*this, IDC_EDITOR_HINT))
        hint->SetLabel(m_strHint);
    if (!m_strTitle.empty())
        SetTitle(m_strTitle);
    m_Edit->SetFocus();
}

void CEditorDlg::OnClose(wxCommandEvent&)
{
    m_strText = m_Edit->GetText().ToStdWstring();
    EndModal(wxID_OK);
}

void CEditorDlg::OnEditKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_TAB: {
        // A tab at the caret, as one undoable step; with Shift too.
        m_Edit->SetEmptySelection(m_Edit->GetCurrentPos());
        m_Edit->ReplaceSelection("\t");
        m_Edit->EnsureCaretVisible();
        return;
    }
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (m_bSingleLine) {
            wxCommandEvent close;
            OnClose(close);
            return;
        }
        break;
    default:
        break;
    }
    event.Skip();
}
