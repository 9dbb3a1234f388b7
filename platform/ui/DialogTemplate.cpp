#include "platform/ui/DialogTemplate.h"

#include "platform/ui/DialogUnits.h"
#include "platform/ui/TemplateFit.h"
#include "platform/ui/WindowType.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {

long DialogWindowStyle(uint32_t style)
{
    long flags = wxCAPTION;
    if (style & DialogStyle::SystemMenu)
        flags |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if (style & DialogStyle::MinimizeBox)
        flags |= wxMINIMIZE_BOX;
    if (style & DialogStyle::TaskbarButton)
        flags |= wxDIALOG_NO_PARENT;
    return flags;
}

// GTK's theme pads its widgets for roomier layouts than dialog units give (a check box of 10
// units is 16 pixels high; the theme asks for more), so template controls get a compact style
// of their own. It is scoped by a style class, so other windows keep the theme's look. The box
// of a check box or radio button grows with the display's font resolution, as the texts and the
// dialog units do.
constexpr const char* CompactStyleClass = "padwright-template";
std::string CompactStyle()
{
    const std::string box = std::to_string(std::lround(12 * DisplayScale())) + "px";
    const std::string gap = std::to_string(std::lround(2 * DisplayScale())) + "px";
    return R"(
    button.padwright-template { padding: 0 4px; min-height: 0; min-width: 0; }
    checkbutton.padwright-template, radiobutton.padwright-template { padding: 0; }
    checkbutton.padwright-template check, radiobutton.padwright-template radio {
        min-width: )" + box + "; min-height: " + box + "; margin: 0 " + gap + R"( 0 0; }
    entry.padwright-template { min-height: 0; padding-top: 0; padding-bottom: 0; }
    combobox.padwright-template button, combobox.padwright-template entry {
        min-height: 0; padding-top: 0; padding-bottom: 0; }
)";
}

void InstallCompactStyle()
{
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, CompactStyle().c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

void UseCompactStyle(wxWindow& window)
{
    [[maybe_unused]] static const bool installed = (InstallCompactStyle(), true);
    if (auto* widget = static_cast<GtkWidget*>(window.GetHandle()))
        gtk_style_context_add_class(gtk_widget_get_style_context(widget), CompactStyleClass);
}

constexpr int kEditFieldHeightUnits = 14;

long BorderStyle(const ControlTemplate& control)
{
    return control.Has(ControlStyle::Border) ? wxBORDER_SIMPLE : 0;
}

wxWindow* MakeStatic(wxWindow* parent, int id, const ControlTemplate& control, const wxRect& rect)
{
    long style = wxST_NO_AUTORESIZE | BorderStyle(control);
    if (control.Has(ControlStyle::Center))
        style |= wxALIGN_CENTRE_HORIZONTAL;
    else if (control.Has(ControlStyle::Right))
        style |= wxALIGN_RIGHT;
    else
        style |= wxALIGN_LEFT;
    return new wxStaticText(parent, id, control.text, rect.GetPosition(), rect.GetSize(), style);
}

// An empty bordered static without an id is a black frame; one unit thin, it is a line that joins
// two controls. GTK draws no border around a label, so the frame draws itself.
class FrameStatic final : public wxWindow {
public:
    FrameStatic(wxWindow* parent, const wxRect& rect) : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize())
    {
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(GetClientRect());
        });
    }
};

bool IsFrame(const ControlTemplate& control)
{
    return control.kind == ControlKind::Static && control.id == -1 && !*control.text &&
           control.Has(ControlStyle::Border);
}

wxWindow* MakeEdit(wxWindow* parent, int id, const ControlTemplate& control, const wxRect& rect)
{
    long style = 0;
    if (control.Has(ControlStyle::MultiLine))
        style |= wxTE_MULTILINE;
    if (control.Has(ControlStyle::ReadOnly))
        style |= wxTE_READONLY;
    if (control.Has(ControlStyle::Password))
        style |= wxTE_PASSWORD;
    if (control.Has(ControlStyle::HScroll))
        style |= wxHSCROLL;
    auto* edit = new wxTextCtrl(parent, id, control.text, rect.GetPosition(), rect.GetSize(), style);
    if (control.Has(ControlStyle::Number))
        edit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
    return edit;
}

wxWindow* MakeListBox(wxWindow* parent, int id, const ControlTemplate& control, const wxRect& rect)
{
    long style = BorderStyle(control);
    if (control.Has(ControlStyle::Sort))
        style |= wxLB_SORT;
    if (control.Has(ControlStyle::ExtendedSelect))
        style |= wxLB_EXTENDED;
    if (control.Has(ControlStyle::HScroll))
        style |= wxLB_HSCROLL;
    return new wxListBox(parent, id, rect.GetPosition(), rect.GetSize(), 0, nullptr, style);
}

wxWindow* MakeComboBox(wxWindow* parent, int id, const ControlTemplate& control, const wxRect& rect)
{
    long style = control.Has(ControlStyle::DropDownList) ? wxCB_READONLY : wxCB_DROPDOWN;
    if (control.Has(ControlStyle::Sort))
        style |= wxCB_SORT;
    // A template's combo height includes its dropped-down list; the closed box is as high as an
    // edit field, so that it stays within its row.
    const wxSize closed(rect.width, std::min(rect.height, DialogYToPixels(kEditFieldHeightUnits)));
    return new wxComboBox(parent, id, control.text, rect.GetPosition(), closed, 0, nullptr, style);
}

wxWindow* MakeStandardControl(wxWindow* parent, int id, const ControlTemplate& control, const wxRect& rect)
{
    const wxPoint position = rect.GetPosition();
    const wxSize size = rect.GetSize();
    switch (control.kind) {
    case ControlKind::Static:
        if (IsFrame(control))
            return new FrameStatic(parent, rect);
        return MakeStatic(parent, id, control, rect);
    case ControlKind::GroupBox:
        return new wxStaticBox(parent, id, control.text, position, size);
    case ControlKind::PushButton: {
        auto* button = new wxButton(parent, id, control.text, position, size);
        if (control.Has(ControlStyle::DefaultButton))
            button->SetDefault();
        return button;
    }
    case ControlKind::CheckBox:
        return new wxCheckBox(parent, id, control.text, position, size);
    case ControlKind::RadioButton:
        return new wxRadioButton(parent, id, control.text, position, size,
                                 control.Has(ControlStyle::Group) ? wxRB_GROUP : 0);
    case ControlKind::Edit:
        return MakeEdit(parent, id, control, rect);
    case ControlKind::ListBox:
        return MakeListBox(parent, id, control, rect);
    case ControlKind::ComboBox:
        return MakeComboBox(parent, id, control, rect);
    case ControlKind::Picture:
        return new wxStaticBitmap(parent, id, wxNullBitmap, position, size, BorderStyle(control));
    }
    return nullptr;
}

}  // namespace

int ControlWindowId(int templateId)
{
    switch (templateId) {
    case 1:
        return wxID_OK;
    case 2:
        return wxID_CANCEL;
    default:
        return templateId;
    }
}

wxWindow* FindTemplateControl(const wxWindow& dialog, int templateId)
{
    return dialog.FindWindow(ControlWindowId(templateId));
}

void BuildTemplateControls(wxWindow& parent, std::span<const ControlTemplate> controls, const ControlFactory& factory)
{
    for (const ControlTemplate& control : controls) {
        const int id = ControlWindowId(control.id);
        const wxRect rect = DialogUnitsToPixels(control.Units());
        wxWindow* window = factory ? factory(&parent, id, control, rect) : nullptr;
        if (!window) {
            window = MakeStandardControl(&parent, id, control, rect);
            UseCompactStyle(*window);
        }
        if (control.Has(ControlStyle::Hidden))
            window->Hide();
        if (control.Has(ControlStyle::Disabled))
            window->Disable();
    }
    FitTemplateTexts(parent);
}

bool CreateDialogFromTemplate(wxDialog& dialog, wxWindow* parent, const DialogTemplate& dialogTemplate,
                              const ControlFactory& factory)
{
    if (!dialog.Create(parent, wxID_ANY, dialogTemplate.caption, wxDefaultPosition, wxDefaultSize,
                       DialogWindowStyle(dialogTemplate.style)))
        return false;
    // A window with a task-bar button of its own is the program's own window, not a dialog.
    if (dialogTemplate.style & DialogStyle::TaskbarButton)
        MarkAsStandAlone(dialog);
    dialog.SetFont(DialogFont());
    dialog.SetClientSize(DialogXToPixels(dialogTemplate.cx), DialogYToPixels(dialogTemplate.cy));
    BuildTemplateControls(dialog, dialogTemplate.controls, factory);
    dialog.CentreOnParent();
    return true;
}

}  // namespace platform
