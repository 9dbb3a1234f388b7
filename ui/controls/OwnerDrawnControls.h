// The control factory that template dialogs pass to the template builder: every owner-drawn
// list box of the template becomes a CGridListBox (scrolling sideways when its id is among the
// sideways lists), and every static text whose id is listed becomes a CHeadStatic caption that
// keeps the template's alignment.
#pragma once

#include "platform/ui/DialogTemplate.h"

#include <span>

platform::ControlFactory OwnerDrawnControls(std::span<const int> captionIds, std::span<const int> sidewaysListIds = {});
