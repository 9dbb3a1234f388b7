#include "ui/dialogs/OsdWindow.h"

#include "platform/ui/DialogUnits.h"
#include "ui/controls/DcDrawing.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/display.h>

#include <algorithm>
#include <cwctype>

namespace {

constexpr std::uint32_t kBackground = 0x202020;
constexpr std::uint32_t kOutline = 0x101010;
constexpr std::uint32_t kPreviewOutline = 0xA0192D;
constexpr std::uint32_t kPreviewText = 0xB98732;
constexpr double kOpacity = 180.0 / 255.0;

// The text on one line: breaks removed, blanks around it trimmed, blanks inside kept.
std::wstring OneLine(const std::wstring& text)
{
    std::wstring line;
    std::copy_if(text.begin(), text.end(), std::back_inserter(line), [](wchar_t c) { return c != L'\n' && c != L'\r'; });
    const auto first = std::find_if_not(line.begin(), line.end(), [](wchar_t c) { return std::iswspace(c); });
    const auto last = std::find_if_not(line.rbegin(), line.rend(), [](wchar_t c) { return std::iswspace(c); }).base();
    return first < last ? std::wstring(first, last) : std::wstring();
}

}  // namespace

bool COsdWindow::CreateOsd()
{
    if (!wxPopupWindow::Create(nullptr, wxBORDER_NONE))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &COsdWindow::OnPaint, this);
    m_hideTimer.SetOwner(this, TIMER_OSD_HIDE);
    Bind(wxEVT_TIMER, &COsdWindow::OnTimer, this, TIMER_OSD_HIDE);

    GtkWidget* widget = GetHandle();
    if (!widget)
        return false;
    // An empty input shape, kept by the toolkit whenever it maps the window: the pointer's
    // clicks go to whatever lies beneath.
    cairo_region_t* nothing = cairo_region_create();
    gtk_widget_input_shape_combine_region(widget, nothing);
    cairo_region_destroy(nothing);
    if (gdk_screen_is_composited(gtk_widget_get_screen(widget)))
        gtk_widget_set_opacity(widget, kOpacity);
    return true;
}

void COsdWindow::ShowText(const std::wstring& newText)
{
    normalStyle = true;
    Show(newText);
}

void COsdWindow::ShowPreviewText(const std::wstring& newText)
{
    normalStyle = false;
    backColour = kBackground;
    shadowColour = kPreviewOutline;
    foreColour = kPreviewText;
    Show(newText);
}

void COsdWindow::Show(const std::wstring& newText)
{
    text = OneLine(newText);
    m_hideTimer.Stop();
    Place();
    Refresh();
    wxPopupWindow::Show(true);
    Raise();
    if (showMs > 0)
        m_hideTimer.StartOnce(showMs);
}

wxFont COsdWindow::TextFont() const
{
    return platform::UiFont(static_cast<int>(fontPx * platform::DisplayScale()));
}

void COsdWindow::Place()
{
    const double scale = platform::DisplayScale();
    wxClientDC dc(this);
    dc.SetFont(TextFont());
    const wxSize extent = dc.GetTextExtent(text);
    const int margin = static_cast<int>((fontPx / 4) * scale);

    // The work area of the monitor that shows the program's main window, the first one when
    // it shows on none.
    const int index = wxTheApp && wxTheApp->GetTopWindow() ? wxDisplay::GetFromWindow(wxTheApp->GetTopWindow()) : 0;
    const wxRect work = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    const int width = std::min(extent.x + 2 * margin, work.width);
    const int height = extent.y;
    const int right = work.x + work.width;
    const int bottom = work.y + work.height;
    int x = (work.x + right) / 2 - width / 2;
    int y = static_cast<int>(bottom - height - bottomMarginPx * scale);
    if (x + width > right)
        x = right - width;
    x = std::max(x, work.x);
    if (y + height > bottom)
        y = bottom - height;
    y = std::max(y, work.y);
    SetSize(x, y, width, height);
}

void COsdWindow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    const std::uint32_t background = normalStyle ? kBackground : backColour;
    const std::uint32_t outline = normalStyle ? kOutline : shadowColour;
    const std::uint32_t colour = normalStyle ? textColour : foreColour;
    FillSolidRect(dc, wxRect(client), background);
    dc.SetFont(TextFont());
    const wxSize extent = dc.GetTextExtent(text);
    const wxPoint at(client.x > extent.x ? client.x / 2 - extent.x / 2 : 0, client.y / 2 - extent.y / 2);
    // The outline: the text in its colour one pixel off diagonally each way, then the text.
    dc.SetTextForeground(ColourOf(outline));
    for (const wxPoint offset : {wxPoint(-1, -1), wxPoint(1, 1), wxPoint(-1, 1), wxPoint(1, -1)})
        dc.DrawText(text, at + offset);
    dc.SetTextForeground(ColourOf(colour));
    dc.DrawText(text, at);
}

void COsdWindow::OnTimer(wxTimerEvent&)
{
    m_hideTimer.Stop();
    Hide();
}

OsdWindowHolder::~OsdWindowHolder()
{
    m_window->Destroy();
}

void OsdWindowHolder::ShowText(const std::wstring& text, OsdStyle style)
{
    if (style == OsdStyle::Preview)
        m_window->ShowPreviewText(text);
    else
        m_window->ShowText(text);
}

std::unique_ptr<OsdView> CreateOsdWindow()
{
    auto* window = new COsdWindow;
    if (!window->CreateOsd()) {
        window->Destroy();
        return nullptr;
    }
    return std::make_unique<OsdWindowHolder>(window);
}
