// The coloured caption bar used as a section header in the program's windows. A caption that
// was centred in its dialog template is drawn in a fixed colour of its own. Each timer tick of
// the control switches its blink phase, so an owner makes it blink with SetTimer on the control.
#pragma once

#include "platform/system/MessageWindow.h"

#include <wx/control.h>

#include <cstdint>

class CHeadStatic : public wxControl, public platform::MessageWindow {
public:
    // alignVariant: 0 left-aligned, 1 centred, 2 right-aligned in the template.
    CHeadStatic(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& position, const wxSize& size,
                int alignVariant = 0);

    void SetLabel(const wxString& text) override;

    // Paints the whole client area as the window shows it.
    void PaintTo(wxDC& dc) const;

    // Owners change these directly; a change shows at the next paint.
    uint32_t colour = 0xE99856;  // 0x00BBGGRR background of a left-aligned caption
    int alignVariant = 0;
    int blinkPhase = 0;

protected:
    void OnTimer(int id) override;

private:
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_EVENT_TABLE();
};
