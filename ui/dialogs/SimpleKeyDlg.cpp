#include "ui/dialogs/SimpleKeyDlg.h"

#include "core/engine/PadwrightDlg.h"
#include "core/engine/WindowMessages.h"
#include "core/model/ShortcutKey.h"
#include "platform/ui/DataExchange.h"
#include "platform/x11/HeldModifierKeys.h"
#include "platform/x11/X11Keymap.h"
#include "res/SimpleKeyDialogTemplate.h"
#include "ui/controls/HeadStatic.h"
#include "ui/controls/OwnerDrawnControls.h"

#include <gdk/gdkx.h>
#include <wx/button.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(CSimpleKeyDlg, wxDialog)
    EVT_CHAR_HOOK(CSimpleKeyDlg::OnCharHook)
    EVT_BUTTON(IDC_SIMPLE_KEY_EDIT_MACRO, CSimpleKeyDlg::OnBnClickedEditMacro)
    EVT_BUTTON(wxID_OK, CSimpleKeyDlg::OnBnClickedOk)
    EVT_BUTTON(wxID_CANCEL, CSimpleKeyDlg::OnBnClickedCancel)
wxEND_EVENT_TABLE()

namespace {

constexpr int kCaptionIds[] = {IDC_SIMPLE_KEY_PROMPT};

// The X connection of the toolkit, for the keyboard's state and map; null off X11.
_XDisplay* ToolkitDisplay()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return nullptr;
    return GDK_DISPLAY_XDISPLAY(display);
}

}  // namespace

bool CSimpleKeyDlg::Create(wxWindow* parent)
{
    if (!platform::CreateDialogFromTemplate(*this, parent, SimpleKeyDialogTemplate, OwnerDrawnControls(kCaptionIds)))
        return false;
    // Esc is a shortcut like any other key here.
    SetEscapeId(wxID_NONE);
    DoDataExchange(false);
    return OnInitDialog();
}

bool CSimpleKeyDlg::OnInitDialog()
{
    if (m_bHideEditMacro && m_EditMacroButton)
        m_EditMacroButton->Hide();
    return true;
}

void CSimpleKeyDlg::DoDataExchange(bool saveAndValidate)
{
    const auto direction = saveAndValidate ? platform::Exchange::FromWindow : platform::Exchange::ToWindow;
    platform::ExchangeText(*platform::FindTemplateControl(*this, IDC_SIMPLE_KEY_DEVICE), m_strDeviceName, direction);
    m_ShortcutEdit = dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(*this, IDC_SIMPLE_KEY_SHORTCUT));
    platform::ExchangeText(*platform::FindTemplateControl(*this, IDC_SIMPLE_KEY_TRIGGER), m_strTriggerText, direction);
    m_EditMacroButton = dynamic_cast<wxButton*>(platform::FindTemplateControl(*this, IDC_SIMPLE_KEY_EDIT_MACRO));
    m_PromptCaption = dynamic_cast<CHeadStatic*>(platform::FindTemplateControl(*this, IDC_SIMPLE_KEY_PROMPT));
}

int CSimpleKeyDlg::DoModal(wxWindow* parent)
{
    if (!Create(parent))
        return IDCANCEL;
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

int64_t CSimpleKeyDlg::CaptureKey(int virtualKey)
{
    m_strShortcut = CaptureShortcutKey(virtualKey, platform::ReadHeldModifierKeys(ToolkitDisplay()), m_Command);
    if (m_ShortcutEdit)
        m_ShortcutEdit->ChangeValue(m_strShortcut);
    return 0;
}

int64_t CSimpleKeyDlg::OnWindowMessage(const platform::WindowMessage& message)
{
    // A pad or knob of the controller, as the macro editor's learn target: the trigger code
    // is the key, whatever m_bCapture says.
    if (message.id == WM_LEARNED_TRIGGER)
        return CaptureKey(static_cast<int>(message.wParam));
    return 0;
}

void CSimpleKeyDlg::OnCharHook(wxKeyEvent& event)
{
    // Not skipped: no key reaches the controls or the dialog's own Enter, Esc and Tab.
    if (!m_bCapture)
        return;
    // The key's plain symbol decides, so Shift does not change which key is stored.
    _XDisplay* display = ToolkitDisplay();
    if (!display)
        return;
    const platform::X11Keymap keymap(display);
    // A key that has no virtual key cannot be played back: it is not taken.
    if (const int virtualKey = keymap.VirtualKeyOf(static_cast<int>(event.GetRawKeyFlags())))
        CaptureKey(virtualKey);
}

void CSimpleKeyDlg::OnBnClickedEditMacro(wxCommandEvent&)
{
    DoDataExchange(true);
    m_bEditMacroRequested = 1;
    EndModal(wxID_OK);
}

void CSimpleKeyDlg::OnBnClickedOk(wxCommandEvent&)
{
    DoDataExchange(true);
    EndModal(wxID_OK);
}

void CSimpleKeyDlg::OnBnClickedCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
