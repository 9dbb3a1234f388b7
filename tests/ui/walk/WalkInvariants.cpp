#include "tests/ui/walk/WalkInvariants.h"

#include "platform/x11/ScreenGrab.h"
#include "tests/support/ScreenDriver.h"
#include "ui/main/MainDialogWindow.h"
#include "ui/nest/WindowNest.h"

#include <gdk/gdkx.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <filesystem>
#include <functional>
#include <mutex>

namespace {

std::mutex g_logMutex;
std::vector<std::string>* g_logged = nullptr;
bool g_chooserListNoise = false;

void Record(const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    const bool chooserList = text.find("gtk_tree_view_") != std::string::npos || text.find("gtk_tree_selection_") != std::string::npos;
    if (g_logged && !(g_chooserListNoise && chooserList))
        g_logged->push_back(text);
}

void OnToolkitLog(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer)
{
    Record(std::string(domain ? domain : "") + ((level & G_LOG_LEVEL_CRITICAL) ? "-CRITICAL: " : "-WARNING: ") +
           (message ? message : ""));
    g_log_default_handler(domain, level, message, nullptr);
}

void OnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    Record("wx assert in " + func.ToStdString() + " (" + file.ToStdString() + ":" + std::to_string(line) +
           "): " + cond.ToStdString() + " " + msg.ToStdString());
}

bool Mapped(GtkWidget* widget)
{
    return widget && gtk_widget_get_mapped(widget);
}

bool Viewable(GtkWidget* widget)
{
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    return window && gdk_window_is_viewable(window);
}

bool Active(GtkWidget* widget)
{
    return widget && GTK_IS_WINDOW(widget) && gtk_window_is_active(GTK_WINDOW(widget));
}

bool KeyboardIsGrabbed()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const int status = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (status == GrabSuccess)
        XUngrabKeyboard(display, CurrentTime);
    XCloseDisplay(display);
    return status == AlreadyGrabbed;
}

std::string Title(const TopWindow& top)
{
    if (top.window)
        return std::string(WindowName(top.kind)) + " \"" + top.window->GetTitle().ToStdString() + "\"";
    return WindowName(top.kind);
}

}  // namespace

class WalkLogWatch::WxTarget final : public wxLog {
public:
    explicit WxTarget(wxLog* next) : m_next(next) {}

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override
    {
        if (level <= wxLOG_Warning)
            Record("wx log: " + message.ToStdString());
        if (m_next)
            m_next->LogRecord(level, message, info);
    }

private:
    wxLog* m_next;
};

WalkLogWatch::WalkLogWatch()
{
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_logged = new std::vector<std::string>;
    }
    m_oldTarget = wxLog::GetActiveTarget();
    wxLog::SetActiveTarget(new WxTarget(m_oldTarget));
    m_oldAssertHandler = wxSetAssertHandler(OnAssert);
    const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
    for (const char* domain : {"Gtk", "Gdk", "GLib", "GLib-GObject", "GLib-GIO", "Pango", "GdkPixbuf"})
        m_handlers.push_back(g_log_set_handler(domain, levels, OnToolkitLog, nullptr));
}

WalkLogWatch::~WalkLogWatch()
{
    const char* domains[] = {"Gtk", "Gdk", "GLib", "GLib-GObject", "GLib-GIO", "Pango", "GdkPixbuf"};
    for (std::size_t index = 0; index < m_handlers.size(); ++index)
        g_log_remove_handler(domains[index], m_handlers[index]);
    wxSetAssertHandler(m_oldAssertHandler);
    delete wxLog::SetActiveTarget(m_oldTarget);
    std::lock_guard<std::mutex> lock(g_logMutex);
    delete g_logged;
    g_logged = nullptr;
}

void WalkLogWatch::ExpectChooserListNoise(bool expect)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_chooserListNoise = expect;
}

std::vector<std::string> WalkLogWatch::Take()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::vector<std::string> taken;
    if (g_logged)
        taken.swap(*g_logged);
    return taken;
}

std::optional<WalkViolation> CheckNest(MainDialogWindow& main, const TopWindow& top, bool captureGone)
{
    if (top.kind == WalkWindow::Menu)
        return WalkViolation {'a', "a menu stayed open"};
    if (!Mapped(top.widget) || !Viewable(top.widget))
        return WalkViolation {'a', Title(top) + " is on top but not mapped and viewable"};
    if (top.kind != WalkWindow::Capture && !Active(top.widget))
        return WalkViolation {'a', Title(top) + " is on top but does not have the focus"};
    const bool nestOpen = top.kind != WalkWindow::Main;
    GtkWidget* grab = GrabWindow();
    if (nestOpen && grab != top.widget)
        return WalkViolation {'a', Title(top) + " is on top but does not hold the toolkit's grab"};
    if (!nestOpen && grab)
        return WalkViolation {'a', "nothing is open above the main window, yet a window holds the toolkit's grab"};
    if (top.kind != WalkWindow::Capture) {
        std::vector<wxTopLevelWindow*> below {&main};
        for (wxTopLevelWindow* window : WindowNest::Windows()) {
            // The toolkit's message boxes and answered choosers have no window of the layer's.
            if (window != top.window && !dynamic_cast<wxMessageDialog*>(window) && !dynamic_cast<wxFileDialog*>(window) &&
                window->GetHandle())
                below.push_back(window);
        }
        for (wxTopLevelWindow* window : below) {
            if (window != top.window && (!window->IsShown() || !Mapped(window->GetHandle())))
                return WalkViolation {'a', "\"" + window->GetTitle().ToStdString() + "\" below " + Title(top) +
                                               " is not on the screen"};
        }
    }
    if (captureGone && top.kind != WalkWindow::Capture) {
        if (testsupport::PointerIsGrabbed())
            return WalkViolation {'b', "the pointer is still grabbed after the capture window went"};
        if (KeyboardIsGrabbed())
            return WalkViolation {'b', "the keyboard is still grabbed after the capture window went"};
    }
    return std::nullopt;
}

std::optional<WalkViolation> CheckPainted(const TopWindow& top)
{
    if (!top.window || top.kind == WalkWindow::Capture)
        return std::nullopt;
    const wxRect frame = top.window->GetScreenRect();
    const std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
    const std::optional<platform::RgbPicture> picture =
        grab ? grab->GrabArea({frame.x, frame.y, frame.width, frame.height}) : std::nullopt;
    if (!picture)
        return std::nullopt;
    const auto black = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= picture->width || y >= picture->height)
            return false;
        const std::uint8_t* rgb = picture->pixels.data() + (static_cast<std::size_t>(y) * picture->width + x) * 3;
        return rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0;
    };
    std::function<std::optional<WalkViolation>(wxWindow*)> visit = [&](wxWindow* parent) -> std::optional<WalkViolation> {
        for (wxWindow* child : parent->GetChildren()) {
            if (!child->IsShownOnScreen() || child->IsTopLevel())
                continue;
            const bool control = dynamic_cast<wxButton*>(child) || dynamic_cast<wxCheckBox*>(child) ||
                                 dynamic_cast<wxRadioButton*>(child) || dynamic_cast<wxStaticText*>(child) ||
                                 dynamic_cast<wxTextCtrl*>(child);
            const wxRect rect = child->GetScreenRect();
            if (control && rect.width > 4 && rect.height > 4) {
                int blackPixels = 0;
                int samples = 0;
                for (int y = rect.y + 1; y < rect.GetBottom(); y += 2) {
                    for (int x = rect.x + 1; x < rect.GetRight(); x += 2) {
                        ++samples;
                        blackPixels += black(x - frame.x, y - frame.y);
                    }
                }
                if (samples > 0 && blackPixels * 10 >= samples * 9)
                    return WalkViolation {'f', Title(top) + ": " + wxString(child->GetClassInfo()->GetClassName()).ToStdString() +
                                                   " \"" + child->GetLabel().ToStdString() + "\" (id " +
                                                   std::to_string(child->GetId()) + ") shows a black block"};
            }
            if (auto violation = visit(child))
                return violation;
        }
        return std::nullopt;
    };
    return visit(top.window);
}

std::string KeepScreenshot(const std::string& name)
{
    testsupport::SaveScreenshot(name, {0, 0, 1920, 1080});
    return (std::filesystem::current_path() / name).string();
}

const OpenFault* FindOpenFault(const WalkViolation& violation)
{
    // None now; a fault found and not mended yet goes here with the start of its text.
    static constexpr std::array<OpenFault, 0> kOpenFaults {};
    for (const OpenFault& fault : kOpenFaults) {
        if (fault.invariant == violation.invariant && violation.text.starts_with(fault.textStart))
            return &fault;
    }
    return nullptr;
}
