#include "platform/ui/TemplateFit.h"

#include "platform/ui/DialogUnits.h"

#include <gtk/gtk.h>
#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace platform {

namespace {

// The size the control needs to show its whole text; the current size where it shows none or
// lays it out over several lines of its own height.
wxSize NeededSize(wxWindow& control)
{
    const wxSize size = control.GetSize();
    if (auto* text = dynamic_cast<wxStaticText*>(&control)) {
        const wxString label = text->GetLabel();
        if (label.empty())
            return size;
        const wxSize extent = text->GetTextExtent(label);
        // A text given room for several lines breaks at words within its width.
        if (label.Contains('\n') || size.y >= 2 * extent.y)
            return size;
        return extent;
    }
    if (auto* combo = dynamic_cast<wxComboBox*>(&control)) {
        int widest = 0;
        for (const wxString& item : combo->GetStrings())
            widest = std::max(widest, combo->GetTextExtent(item).x);
        if (widest == 0)
            return size;
        return wxSize(combo->GetSizeFromTextSize(widest).x, size.y);
    }
    if (dynamic_cast<wxAnyButton*>(&control) || dynamic_cast<wxCheckBox*>(&control) ||
        dynamic_cast<wxRadioButton*>(&control)) {
        if (control.GetLabel().empty())
            return size;
        // What the toolkit needs for the text and the theme's frame, without the default width
        // wx gives buttons. The height stays the template's: the theme's padding asks for more
        // than a text needs.
        int minimum = 0, natural = 0;
        gtk_widget_get_preferred_width(static_cast<GtkWidget*>(control.GetHandle()), &minimum, &natural);
        return wxSize(natural, size.y);
    }
    return size;
}

// The least room between neighbours on a row, and between a control and the dialog's edge.
constexpr int kSmallGapUnits = 3;
constexpr int kEdgeUnits = 7;

bool SameRow(const wxRect& one, const wxRect& other)
{
    return one.y < other.GetBottom() + 1 && other.y < one.GetBottom() + 1;
}

// Widens the parent, when it is a dialog, so that its client area holds the rectangle and the
// margin that its template leaves at the right.
void MakeRoomInParent(wxWindow& parent, const wxRect& rect, int margin)
{
    if (!parent.IsTopLevel())
        return;
    const wxSize client = parent.GetClientSize();
    if (rect.GetRight() + 1 + margin > client.x)
        parent.SetClientSize(rect.GetRight() + 1 + margin, client.y);
}

// Moves the siblings that stood at the right of the control's old rectangle on its row, and that
// the control now covers or nearly touches, to the right, and so on along the row.
void PushRowRight(wxWindow& control, const wxRect& before, int margin)
{
    wxWindow* parent = control.GetParent();
    const wxRect after = control.GetRect();
    for (wxWindow* sibling : parent->GetChildren()) {
        if (sibling == &control || sibling->IsTopLevel())
            continue;
        const wxRect rect = sibling->GetRect();
        if (rect.x <= before.GetRight() || !SameRow(rect, before))
            continue;
        const int gap = std::min(rect.x - before.GetRight() - 1, DialogXToPixels(kSmallGapUnits));
        const int shift = after.GetRight() + 1 + gap - rect.x;
        if (shift <= 0)
            continue;
        sibling->Move(rect.x + shift, rect.y);
        MakeRoomInParent(*parent, sibling->GetRect(), margin);
        PushRowRight(*sibling, rect, margin);
    }
}

}  // namespace

void FitControlText(wxWindow& control)
{
    wxWindow* parent = control.GetParent();
    if (!parent)
        return;
    const wxRect before = control.GetRect();
    const wxSize needed = NeededSize(control);
    if (needed.x <= before.width && needed.y <= before.height)
        return;
    wxRect after = before;
    after.width = std::max(before.width, needed.x);
    after.height = std::max(before.height, needed.y);
    // A text keeps its alignment: centred texts grow on both sides, right-aligned ones to the
    // left, the others to the right; a taller one grows about its middle line.
    const long style = control.GetWindowStyleFlag();
    const int wider = after.width - before.width;
    if (dynamic_cast<wxStaticText*>(&control) && (style & wxALIGN_CENTRE_HORIZONTAL))
        after.x -= wider / 2;
    else if (dynamic_cast<wxStaticText*>(&control) && (style & wxALIGN_RIGHT))
        after.x -= wider;
    after.x = std::max(after.x, 0);
    after.y -= (after.height - before.height) / 2;
    control.SetSize(after);

    const int rightMargin = std::max(0, parent->GetClientSize().x - 1 - before.GetRight());
    const int margin = std::min(rightMargin, DialogXToPixels(kEdgeUnits));
    MakeRoomInParent(*parent, after, margin);
    PushRowRight(control, before, margin);
}

void FitTemplateTexts(wxWindow& window)
{
    // Children in creation order, which is the template's: a control moved along its row is
    // fitted afterwards from where it stands.
    const wxWindowList children = window.GetChildren();
    for (wxWindow* child : children) {
        if (!child->IsTopLevel())
            FitControlText(*child);
    }
}

}  // namespace platform
