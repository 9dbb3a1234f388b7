// Checks a window as a person sees it: every text of its labels, buttons, check boxes, radio
// buttons, combo boxes and captions shows whole (nothing wrapped past its height, cut or
// ellipsized, no text control laid over another), every button shows whole where it can be
// clicked, and the window lies within the work area of the screen its owner is on. Also keeps a screenshot of the window for people to look at.
#pragma once

// GoogleTest first: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "core/imaging/ISImageEx.h"
#include "tests/support/WxTestMain.h"
#include "platform/x11/ScreenGrab.h"
#include "ui/controls/HeadStatic.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// How long a window may take to lay out its texts before its faults count.
constexpr int kLayoutWaitMs = 3000;

namespace wholetexts {

inline void CollectLabels(GtkWidget* widget, gpointer labels)
{
    if (GTK_IS_LABEL(widget))
        static_cast<std::vector<GtkWidget*>*>(labels)->push_back(widget);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), CollectLabels, labels);
}

inline std::string Describe(const wxWindow& control, const wxString& text)
{
    return wxString(control.GetClassInfo()->GetClassName()).ToStdString() + " \"" + text.ToStdString() + "\"";
}

// The text of each GtkLabel inside the control lies within the label and within the control.
inline void ExpectLabelsWhole(wxWindow& control, std::vector<std::string>& faults)
{
    auto* widget = static_cast<GtkWidget*>(control.GetHandle());
    std::vector<GtkWidget*> labels;
    CollectLabels(widget, &labels);
    GtkAllocation outer;
    gtk_widget_get_allocation(widget, &outer);
    for (GtkWidget* label : labels) {
        if (!gtk_widget_get_visible(label) || !*gtk_label_get_text(GTK_LABEL(label)))
            continue;
        PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(label));
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        int offsetX = 0, offsetY = 0;
        gtk_label_get_layout_offsets(GTK_LABEL(label), &offsetX, &offsetY);
        GtkAllocation inner;
        gtk_widget_get_allocation(label, &inner);
        // The text's box, from the control's top-left corner.
        int left = 0, top = 0;
        gtk_widget_translate_coordinates(label, widget, offsetX - inner.x + logical.x, offsetY - inner.y + logical.y,
                                         &left, &top);
        const wxString text = wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(label)));
        if (pango_layout_is_ellipsized(layout) || left < 0 || top < 0 || left + logical.width > outer.width ||
            top + logical.height > outer.height) {
            faults.push_back(Describe(control, text) + ": text " + std::to_string(logical.width) + "x" +
                             std::to_string(logical.height) + " at " + std::to_string(left) + "," +
                             std::to_string(top) + " in " + std::to_string(outer.width) + "x" +
                             std::to_string(outer.height) + " (" + std::to_string(pango_layout_get_line_count(layout)) +
                             " lines)");
        }
    }
}

// The widest item of a combo box fits in the text area of its field.
inline void ExpectComboWhole(wxWindow& control, const wxArrayString& items, std::vector<std::string>& faults)
{
    auto* widget = static_cast<GtkWidget*>(control.GetHandle());
    GtkWidget* entry = GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
    if (!entry || !GTK_IS_ENTRY(entry))
        return;
    GdkRectangle area;
    gtk_entry_get_text_area(GTK_ENTRY(entry), &area);
    GtkAllocation outer;
    gtk_widget_get_allocation(widget, &outer);
    for (const wxString& item : items) {
        PangoLayout* layout = gtk_widget_create_pango_layout(entry, item.utf8_str());
        int width = 0, height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        g_object_unref(layout);
        if (width > area.width || height > area.height || area.height > outer.height)
            faults.push_back(Describe(control, item) + ": text " + std::to_string(width) + "x" + std::to_string(height) +
                             " in a field of " + std::to_string(area.width) + "x" + std::to_string(area.height));
    }
}

// Where the control shows its text: a label's text may end well before its rectangle does.
inline wxRect TextBox(wxWindow& control)
{
    wxRect box = control.GetRect();
    auto* text = dynamic_cast<wxStaticText*>(&control);
    if (!text || text->GetLabel().Contains('\n'))
        return box;
    const int width = std::min(box.width, text->GetTextExtent(text->GetLabel()).x);
    if (text->HasFlag(wxALIGN_CENTRE_HORIZONTAL))
        box.x += (box.width - width) / 2;
    else if (text->HasFlag(wxALIGN_RIGHT))
        box.x += box.width - width;
    box.width = width;
    return box;
}

inline bool ShowsText(const wxWindow& control)
{
    return dynamic_cast<const wxStaticText*>(&control) || dynamic_cast<const wxAnyButton*>(&control) ||
           dynamic_cast<const wxCheckBox*>(&control) || dynamic_cast<const wxRadioButton*>(&control) ||
           dynamic_cast<const wxComboBox*>(&control) || dynamic_cast<const wxChoice*>(&control) ||
           dynamic_cast<const CHeadStatic*>(&control);
}

inline void CollectTextControls(wxWindow& parent, std::vector<wxWindow*>& controls)
{
    for (wxWindow* child : parent.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        if (ShowsText(*child))
            controls.push_back(child);
        else
            CollectTextControls(*child, controls);
    }
}

// A shown button lies whole within what its parents show of it (a scrolled panel shows only a
// part of itself) and within the work area, so a person can see and click all of it.
inline void ExpectButtonsReachable(wxWindow& window, const wxRect& area, std::vector<std::string>& faults)
{
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        if (!dynamic_cast<wxAnyButton*>(child)) {
            ExpectButtonsReachable(*child, area, faults);
            continue;
        }
        const wxRect button = child->GetScreenRect();
        wxRect visible = area;
        for (wxWindow* parent = child->GetParent(); parent; parent = parent->IsTopLevel() ? nullptr : parent->GetParent())
            visible.Intersect(wxRect(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize()));
        if (!visible.Contains(button))
            faults.push_back(Describe(*child, child->GetLabel()) + ": the button at " + std::to_string(button.x) + "," +
                             std::to_string(button.y) + " " + std::to_string(button.width) + "x" +
                             std::to_string(button.height) + " is not whole within the shown " +
                             std::to_string(visible.x) + "," + std::to_string(visible.y) + " " +
                             std::to_string(visible.width) + "x" + std::to_string(visible.height));
    }
}

}  // namespace wholetexts

// The work area of the screen that the window's owner (or the window itself) is on.
inline wxRect OwnersWorkArea(const wxTopLevelWindow& window)
{
    const wxWindow* owner = window.GetParent() ? window.GetParent() : &window;
    const int display = wxDisplay::GetFromWindow(owner);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

// The faults of the window, one line each; none when every text is whole and the window is on
// its screen.
inline std::vector<std::string> WholeTextFaults(wxTopLevelWindow& window)
{
    std::vector<std::string> faults;
    const wxRect area = OwnersWorkArea(window);
    const wxRect placed = window.GetScreenRect();
    if (!area.Contains(placed)) {
        faults.push_back("the window at " + std::to_string(placed.x) + "," + std::to_string(placed.y) + " " +
                         std::to_string(placed.width) + "x" + std::to_string(placed.height) +
                         " leaves the work area " + std::to_string(area.width) + "x" + std::to_string(area.height));
    }
    wholetexts::ExpectButtonsReachable(window, area, faults);
    std::vector<wxWindow*> controls;
    wholetexts::CollectTextControls(window, controls);
    for (wxWindow* control : controls) {
        if (auto* head = dynamic_cast<CHeadStatic*>(control)) {
            const wxSize text = head->GetTextExtent(head->GetLabel());
            const wxSize room = head->GetClientSize();
            if (text.x > room.x || text.y > room.y)
                faults.push_back(wholetexts::Describe(*head, head->GetLabel()) + ": text " + std::to_string(text.x) +
                                 "x" + std::to_string(text.y) + " in " + std::to_string(room.x) + "x" +
                                 std::to_string(room.y));
        } else if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
            wxArrayString items = combo->GetStrings();
            items.push_back(combo->GetValue());
            wholetexts::ExpectComboWhole(*combo, items, faults);
        } else {
            wholetexts::ExpectLabelsWhole(*control, faults);
        }
    }
    // No text lies over another control; a group box holds controls within it.
    for (wxWindow* one : controls) {
        for (wxWindow* other : controls) {
            if (one == other || one->GetParent() != other->GetParent() || dynamic_cast<wxStaticBox*>(one) ||
                dynamic_cast<wxStaticBox*>(other) || one->GetLabel().empty())
                continue;
            if (wholetexts::TextBox(*one).Intersects(wholetexts::TextBox(*other)))
                faults.push_back(wholetexts::Describe(*one, one->GetLabel()) + " overlaps " +
                                 wholetexts::Describe(*other, other->GetLabel()));
        }
    }
    return faults;
}

// The folder the screenshots of a run go to: in the build folder, one sub-folder per screen size,
// work area, font scale and window manager ("1366x768-area-1366x736-scale-1.5-openbox").
inline std::filesystem::path ScreenshotFolder()
{
    const char* scale = std::getenv("GDK_DPI_SCALE");
    const char* windowManager = std::getenv("PADWRIGHT_WINDOW_MANAGER");
    const wxDisplay display(0u);
    const auto size = [](const wxRect& rect) { return std::to_string(rect.width) + "x" + std::to_string(rect.height); };
    return std::filesystem::path(PADWRIGHT_SCREENSHOT_DIR) / (size(display.GetGeometry()) + "-area-" +
                                                              size(display.GetClientArea()) + "-scale-" +
                                                              (scale && *scale ? scale : "1") + "-" +
                                                              (windowManager ? windowManager : "none"));
}

// Mapped and framed by the window manager: what the screen shows there is the window.
inline bool IsFramedOnScreen(wxTopLevelWindow& window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(window.GetHandle());
    if (!gdkWindow || !gdk_window_is_viewable(gdkWindow))
        return false;
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool framed = XGetWindowProperty(display, GDK_WINDOW_XID(gdkWindow),
                                           XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
                        count == 4;
    if (data)
        XFree(data);
    return framed;
}

// Keeps what the screen shows of the window (its frame included) as <name>.png.
inline void KeepScreenshot(wxTopLevelWindow& window, const std::string& name)
{
    EXPECT_TRUE(PumpUntil([&] { return IsFramedOnScreen(window); })) << name << " never showed";
    // Once the window has painted itself there after it was framed.
    bool painted = false;
    GdkFrameClock* clock = gdk_window_get_frame_clock(gtk_widget_get_window(window.GetHandle()));
    const gulong handler = g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* flag) { *flag = true; }),
                                                    &painted);
    gtk_widget_queue_draw(window.GetHandle());
    EXPECT_TRUE(PumpUntil([&] { return painted; })) << name << " never painted";
    g_signal_handler_disconnect(clock, handler);
    const wxRect rect = window.GetScreenRect();
    const std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
    std::optional<platform::RgbPicture> picture =
        grab ? grab->GrabArea({rect.x, rect.y, rect.width, rect.height}) : std::nullopt;
    ASSERT_TRUE(picture) << name;
    CISImageEx image;
    ASSERT_EQ(image.SetFromPicture(std::move(*picture)), 0);
    std::filesystem::create_directories(ScreenshotFolder());
    ASSERT_EQ(image.SaveToFile(ScreenshotFolder() / (name + ".png")), 0);
}

// Checks the window and keeps its screenshot under the name. A window laid out anew (a text
// changed, a control shown) is given the time the toolkit takes to place its texts.
inline void ExpectWholeTexts(wxTopLevelWindow& window, const std::string& name)
{
    PumpUntil([&] { return WholeTextFaults(window).empty(); }, kLayoutWaitMs);
    KeepScreenshot(window, name);
    for (const std::string& fault : WholeTextFaults(window))
        ADD_FAILURE() << name << ": " << fault;
}

}  // namespace testsupport
