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
#include <gtk/gtk.h>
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

// The modifier bits of the key press being handled, as the server gave them with the event.
// A chord pressed and let go at once (Ctrl and Shift held, K tapped, all released together) has
// gone from the keyboard before the dialog sees the K, so the state of the keyboard read then
// would give a plain K. The toolkit raises the char hook while it handles the key press, which
// is then its current event.
unsigned int KeyPressState(const wxKeyEvent& event)
{
    GdkEvent* current = gtk_get_current_event();
    if (!current)
        return 0;
    // The server's own bits; the virtual ones the toolkit adds lie above them.
    const bool isThisKey = current->type == GDK_KEY_PRESS && current->key.hardware_keycode == event.GetRawKeyFlags();
    const unsigned int state = isThisKey ? current->key.state & 0xFF : 0;
    gdk_event_free(current);
    return state;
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
    return CaptureKey(virtualKey, platform::ReadHeldModifierKeys(ToolkitDisplay()));
}

int64_t CSimpleKeyDlg::CaptureKey(int virtualKey, const platform::HeldModifierKeys& modifiers)
{
    m_strShortcut = CaptureShortcutKey(virtualKey, modifiers, m_Command);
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
    const int keycode = static_cast<int>(event.GetRawKeyFlags());
    const platform::X11Keymap keymap(display);
    // A key that has no virtual key cannot be played back: it is not taken.
    if (const int virtualKey = keymap.VirtualKeyOf(keycode))
        CaptureKey(virtualKey, platform::ReadModifiersOfKeyPress(display, KeyPressState(event), keycode));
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
