// A double buffer for one paint: drawing goes into a bitmap, in the target's own coordinates,
// and the rectangle is copied to the target when the object goes out of scope.
//     wxPaintDC paint(this);
//     CMemDC2 dc(paint, GetClientRect());
//     ... draw on dc ...
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

class CMemDC2 : public wxMemoryDC {
public:
    CMemDC2(wxDC& target, const wxRect& rect);
    ~CMemDC2() override;
    CMemDC2(const CMemDC2&) = delete;
    CMemDC2& operator=(const CMemDC2&) = delete;

private:
    wxBitmap bitmap;
    wxDC& target;
    wxRect rect;  // the buffered area, in the target's coordinates
};
