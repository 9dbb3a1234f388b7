// Dialog templates as tables (id, kind, text, rectangle in dialog units, style) and the one
// builder that turns a table into a dialog with its controls, each under its numeric id.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <functional>
#include <span>

class wxDialog;
class wxWindow;

namespace platform {

enum class ControlKind {
    Static,       // text; left-aligned unless the style says Center or Right
    GroupBox,
    PushButton,
    CheckBox,
    RadioButton,
    Edit,
    ListBox,      // with OwnerDraw a placeholder that the dialog's control factory replaces
    ComboBox,
    Picture,      // an icon or bitmap that the dialog sets
};

// Style flags of a control in a template; combine with |. No flag is 0.
struct ControlStyle {
    static constexpr uint32_t Center = 1u << 0;          // static text centred
    static constexpr uint32_t Right = 1u << 1;           // static text right-aligned
    static constexpr uint32_t Hidden = 1u << 2;
    static constexpr uint32_t Disabled = 1u << 3;
    static constexpr uint32_t DefaultButton = 1u << 4;
    static constexpr uint32_t OwnerDraw = 1u << 5;       // list box whose rows the dialog draws
    static constexpr uint32_t VScroll = 1u << 6;
    static constexpr uint32_t HScroll = 1u << 7;
    static constexpr uint32_t Border = 1u << 8;
    static constexpr uint32_t Sort = 1u << 9;
    static constexpr uint32_t ExtendedSelect = 1u << 10;  // list box with several selected rows
    static constexpr uint32_t MultiLine = 1u << 11;
    static constexpr uint32_t ReadOnly = 1u << 12;
    static constexpr uint32_t Password = 1u << 13;
    static constexpr uint32_t Number = 1u << 14;         // edit field that takes digits only
    static constexpr uint32_t DropDownList = 1u << 15;   // combo box without an edit field
    static constexpr uint32_t Group = 1u << 16;          // first radio button of a group
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    const wchar_t* text;
    int x, y, cx, cy;  // dialog units
    uint32_t style = 0;

    wxRect Units() const { return wxRect(x, y, cx, cy); }
    bool Has(uint32_t flags) const { return (style & flags) == flags; }
};

// Window style flags of the dialog itself; every template dialog has a caption and a fixed size.
struct DialogStyle {
    static constexpr uint32_t SystemMenu = 1u << 0;
    static constexpr uint32_t MinimizeBox = 1u << 1;
    static constexpr uint32_t TaskbarButton = 1u << 2;  // shown on the taskbar although owned
};

struct DialogTemplate {
    int id;
    const wchar_t* caption;
    int cx, cy;  // client size in dialog units
    uint32_t style;
    std::span<const ControlTemplate> controls;
};

// Makes a control in place of the standard one (an owner-drawn list, a coloured caption); the
// control must use the given parent, id and pixel rectangle. Returning null keeps the standard
// control.
using ControlFactory =
    std::function<wxWindow*(wxWindow* parent, int windowId, const ControlTemplate& control, const wxRect& pixels)>;

// The window id under which a template id lives: 1 and 2 are the dialog's OK and Cancel.
int ControlWindowId(int templateId);

// The control of a built template by its template id; null when there is none.
wxWindow* FindTemplateControl(const wxWindow& dialog, int templateId);

// Creates the dialog window from the template (caption, client size, the fixed UI font), then
// its controls in table order, which is also the tab order, and centres it on its parent.
// The dialog is not shown.
bool CreateDialogFromTemplate(wxDialog& dialog, wxWindow* parent, const DialogTemplate& dialogTemplate,
                              const ControlFactory& factory = {});

// The control part of the builder, for a window that is already created.
void BuildTemplateControls(wxWindow& parent, std::span<const ControlTemplate> controls,
                           const ControlFactory& factory = {});

}  // namespace platform
