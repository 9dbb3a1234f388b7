// The pictures of the command kinds: the command list's image strip (16 pixels, image i for
// kind i) and the bitmaps of the Add Command menu (13 pixels). Each is a square in the kind's
// panel colour with the kind's letter.
#pragma once

#include <wx/bitmap.h>
#include <wx/imaglist.h>

// The picture of a kind at the given size; an invalid bitmap for an unknown kind.
wxBitmap DrawCommandKindImage(int kind, int size);

// Fills the list's image list with the strip; false when that failed.
bool CreateCommandImageList(wxImageList& images);

// The menu bitmap with the resource id; an invalid bitmap for an unknown id.
wxBitmap LoadMenuBitmap(int resourceId);
