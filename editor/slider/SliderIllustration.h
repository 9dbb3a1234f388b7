// The slider helper's illustration: a captured slider with its four red bound lines and grips,
// and two enlarged handles, the blue centre line through the handle (right) and through the
// slider's line (wrong). Drawn rather than stored, at the size of the dialog's picture.
#pragma once

#include <wx/bitmap.h>

wxBitmap DrawSliderIllustration(const wxSize& size);
