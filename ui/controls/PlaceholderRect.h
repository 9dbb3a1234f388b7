// Where a placeholder control stands, in the client coordinates of the window that is to hold
// the control created in its place (which need not be the placeholder's own parent).
#pragma once

#include <wx/window.h>

inline wxRect PlaceholderRect(const wxWindow* placeholder, const wxWindow* parent)
{
    wxRect rect = placeholder->GetRect();
    const wxWindow* own = placeholder->GetParent();
    if (own && own != parent)
        rect.SetPosition(parent->ScreenToClient(own->ClientToScreen(rect.GetPosition())));
    return rect;
}
