// Makes room for texts that the desktop's font draws wider than a dialog template allows: a
// label, button, check box, radio button or combo box whose text does not fit is widened (never
// its text cut or shrunk), the controls to its right on the same row move along to keep their
// order and spacing, and the dialog grows when they would leave it.
#pragma once

class wxWindow;

namespace platform {

// Fits every control of the window, in the order the window holds them.
void FitTemplateTexts(wxWindow& window);

// Fits one control, after its text or its items changed.
void FitControlText(wxWindow& control);

}  // namespace platform
