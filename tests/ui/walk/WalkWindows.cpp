#include "tests/ui/walk/WalkWindows.h"

#include "editor/slider/SliderHelperDlg.h"
#include "editor/window/ScriptEditor.h"
#include "ui/capture/CaptureWindow.h"
#include "ui/dialogs/ActivateWindowDlg.h"
#include "ui/dialogs/KeyInputDlg.h"
#include "ui/dialogs/SimpleKeyDlg.h"
#include "ui/dialogs/SysExDlg.h"
#include "ui/macro-editor/CommandDlg.h"
#include "ui/macro-editor/EditorDlg.h"
#include "ui/main/MainDialogWindow.h"
#include "ui/nest/WindowNest.h"

#include <sstream>

const char* WindowName(WalkWindow kind)
{
    switch (kind) {
    case WalkWindow::Main: return "Main window";
    case WalkWindow::KeyInput: return "Key Input";
    case WalkWindow::MacroEditor: return "Macro editor";
    case WalkWindow::TextEditor: return "Text editor";
    case WalkWindow::DefineShortcut: return "Define Shortcut";
    case WalkWindow::ActivateWindow: return "Activate Window";
    case WalkWindow::Capture: return "Capture";
    case WalkWindow::ScriptEditor: return "Script editor";
    case WalkWindow::SliderHelper: return "Slider Helper";
    case WalkWindow::SysEx: return "SysEx";
    case WalkWindow::MessageBox: return "Message box";
    case WalkWindow::Menu: return "Menu";
    case WalkWindow::Other: return "Other window";
    }
    return "?";
}

namespace {

template <class Window>
bool Is(wxTopLevelWindow* window)
{
    return dynamic_cast<Window*>(window) != nullptr;
}

WalkWindow KindOf(wxTopLevelWindow* window)
{
    if (Is<CKeyInputDlg>(window)) return WalkWindow::KeyInput;
    if (Is<CCommandDlg>(window)) return WalkWindow::MacroEditor;
    if (Is<CEditorDlg>(window)) return WalkWindow::TextEditor;
    if (Is<CSimpleKeyDlg>(window)) return WalkWindow::DefineShortcut;
    if (Is<CActivateWindowDlg>(window)) return WalkWindow::ActivateWindow;
    if (Is<CCaptureWindow>(window)) return WalkWindow::Capture;
    if (Is<CScriptEditor>(window)) return WalkWindow::ScriptEditor;
    if (Is<CSliderHelperDlg>(window)) return WalkWindow::SliderHelper;
    if (Is<CSysExDlg>(window)) return WalkWindow::SysEx;
    return WalkWindow::Other;
}

template <class Visit>
void ForEachToolkitWindow(Visit visit)
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry; entry = entry->next)
        visit(static_cast<GtkWidget*>(entry->data));
    g_list_free(windows);
}

}  // namespace

GtkWidget* ShownMessageBox()
{
    GtkWidget* found = nullptr;
    ForEachToolkitWindow([&](GtkWidget* widget) {
        if (GTK_IS_MESSAGE_DIALOG(widget) && gtk_widget_get_mapped(widget))
            found = widget;
    });
    return found;
}

bool AMenuIsOpen()
{
    bool open = false;
    ForEachToolkitWindow([&](GtkWidget* window) {
        GtkWidget* child = GTK_IS_BIN(window) ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
        open = open || (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(child));
    });
    return open;
}

bool MenuHasGrab()
{
    GtkWidget* grab = gtk_grab_get_current();
    return grab && GTK_IS_MENU_SHELL(grab);
}

GtkWidget* GrabWindow()
{
    GtkWidget* grab = gtk_grab_get_current();
    return grab ? gtk_widget_get_toplevel(grab) : nullptr;
}

TopWindow FindTopWindow(MainDialogWindow& main)
{
    if (GtkWidget* box = ShownMessageBox())
        return {WalkWindow::MessageBox, nullptr, box};
    if (AMenuIsOpen())
        return {WalkWindow::Menu, nullptr, nullptr};
    if (wxTopLevelWindow* top = WindowNest::Top())
        return {KindOf(top), top, top->GetHandle()};
    return {WalkWindow::Main, &main, main.GetHandle()};
}

std::string DescribeWindows(MainDialogWindow& main)
{
    std::ostringstream text;
    std::vector<wxTopLevelWindow*> windows {&main};
    for (wxTopLevelWindow* window : WindowNest::Windows())
        windows.push_back(window);
    for (wxTopLevelWindow* window : windows) {
        GtkWidget* widget = window->GetHandle();
        text << "  " << WindowName(window == &main ? WalkWindow::Main : KindOf(window)) << " \""
             << window->GetTitle().utf8_str() << "\": " << (window->IsShown() ? "shown" : "hidden")
             << (widget && gtk_widget_get_mapped(widget) ? ", mapped" : ", unmapped")
             << (widget && GTK_IS_WINDOW(widget) && gtk_window_is_active(GTK_WINDOW(widget)) ? ", active" : "") << "\n";
    }
    if (GtkWidget* box = ShownMessageBox()) {
        gchar* message = nullptr;
        g_object_get(box, "text", &message, nullptr);
        text << "  Message box \"" << (message ? message : "") << "\"\n";
        g_free(message);
    }
    GtkWidget* grab = GrabWindow();
    text << "  the toolkit's grab: " << (grab && GTK_IS_WINDOW(grab) ? gtk_window_get_title(GTK_WINDOW(grab)) ? gtk_window_get_title(GTK_WINDOW(grab)) : "(untitled)" : "none")
         << "\n";
    return text.str();
}
