// The on-screen display's messages: the player's and a script's texts (WM_SHOW_OSD) and the
// light-touch preview of a macro's name (WM_SHOW_OSD_PREVIEW). Each text travels with its
// message, so nothing is shared between the threads that send them.
#include "core/engine/PadwrightDlg.h"

OsdView* CPadwrightDlg::Osd()
{
    // A display that cannot be made is not used; the next text tries again.
    if (!m_pOsdWnd)
        m_pOsdWnd = View().CreateOsd();
    return m_pOsdWnd.get();
}

int64_t CPadwrightDlg::OnShowOsd(const platform::WindowMessage& message)
{
    // Names beginning with "." are kept off the screen; a text that arrives after the window
    // went is dropped.
    if (!m_pView || message.text.empty() || message.text.front() == L'.')
        return 0;
    if (OsdView* osd = Osd())
        osd->ShowText(message.text, OsdStyle::Normal);
    return 0;
}

int64_t CPadwrightDlg::OnShowOsdPreview(const platform::WindowMessage& message)
{
    if (!m_pView || message.text.empty() || message.text.front() == L'.')
        return 0;
    if (OsdView* osd = Osd())
        osd->ShowText(message.text, OsdStyle::Preview);
    return 0;
}
