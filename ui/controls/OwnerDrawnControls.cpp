#include "ui/controls/OwnerDrawnControls.h"

#include "ui/controls/GridListBox.h"
#include "ui/controls/HeadStatic.h"

#include <algorithm>
#include <vector>

platform::ControlFactory OwnerDrawnControls(std::span<const int> captionIds, std::span<const int> sidewaysListIds)
{
    using platform::ControlKind;
    using platform::ControlStyle;
    return [captionIds = std::vector<int>(captionIds.begin(), captionIds.end()),
            sidewaysListIds = std::vector<int>(sidewaysListIds.begin(), sidewaysListIds.end())](
               wxWindow* parent, int windowId, const platform::ControlTemplate& control,
               const wxRect& pixels) -> wxWindow* {
        if (control.kind == ControlKind::ListBox && control.Has(ControlStyle::OwnerDraw)) {
            long style = control.Has(ControlStyle::Border) ? wxBORDER_SIMPLE : wxBORDER_NONE;
            if (std::ranges::find(sidewaysListIds, control.id) != sidewaysListIds.end())
                style |= wxHSCROLL;
            return new CGridListBox(parent, windowId, pixels.GetPosition(), pixels.GetSize(), style);
        }
        if (control.kind == ControlKind::Static && std::ranges::find(captionIds, control.id) != captionIds.end()) {
            const int alignVariant = control.Has(ControlStyle::Center) ? 1 : control.Has(ControlStyle::Right) ? 2 : 0;
            return new CHeadStatic(parent, windowId, control.text, pixels.GetPosition(), pixels.GetSize(),
                                   alignVariant);
        }
        return nullptr;
    };
}
