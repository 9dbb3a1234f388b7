#include "ui/controls/MemDC2.h"

#include <algorithm>

CMemDC2::CMemDC2(wxDC& target, const wxRect& rect)
    : wxMemoryDC(&target)
    , bitmap(std::max(rect.width, 1), std::max(rect.height, 1), target)
    , target(target)
    , rect(rect)
{
    SelectObject(bitmap);
    SetDeviceOrigin(-rect.x, -rect.y);
}

CMemDC2::~CMemDC2()
{
    if (!rect.IsEmpty())
        target.Blit(rect.x, rect.y, rect.width, rect.height, this, rect.x, rect.y);
    SelectObject(wxNullBitmap);
}
