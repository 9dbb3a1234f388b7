#include "ui/capture/CaptureWindow.h"

#include "core/engine/PadwrightDlg.h"
#include "core/imaging/GaussianRecBlur.h"
#include "core/imaging/MatchTemplate.h"
#include "platform/x11/ScreenGrab.h"
#include "ui/capture/FrozenScreen.h"
#include "ui/nest/HiddenOwnWindows.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>

#include <cstdlib>

namespace {

constexpr int kInputTimerMs = 15;

MatchRect Find(const CQuickBitmap& screen, const CQuickBitmap& anchor)
{
    return MatchTemplate(screen.m_pPixels.get(), screen.m_nWidth, screen.m_nHeight, anchor.m_pPixels.get(),
                         anchor.m_nWidth, anchor.m_nHeight, true);
}

wxRect ToRect(const MatchRect& rect)
{
    return rect.IsEmpty() ? wxRect() : wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// The rectangle between two corners given in any order; right and bottom exclusive.
wxRect Spanned(const wxPoint& a, const wxPoint& b)
{
    return wxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// Opening a connection and sharing a full-screen segment with the server cost more than the
// grab itself: both are kept for the next capture.
std::unique_ptr<platform::ScreenGrab>& KeptGrab()
{
    static std::unique_ptr<platform::ScreenGrab> grab;
    return grab;
}

// The first capture of a process has its grab made, and the fresh segment filled once, while
// it waits for the screen beneath the program's windows to stay still: the server's first fill
// of a segment is many times slower than the next.
void PrepareGrab()
{
    std::unique_ptr<platform::ScreenGrab>& grab = KeptGrab();
    if (grab)
        return;
    grab = platform::CreateScreenGrab();
    if (grab)
        grab->GrabScreenWords();
}

}  // namespace

CCaptureWindow::CCaptureWindow()
{
    m_inputTimer.Bind(wxEVT_TIMER, &CCaptureWindow::OnInputTimer, this);
}

CCaptureWindow::~CCaptureWindow()
{
    ReleaseInput();
}

int CCaptureWindow::DoModal()
{
    // Read while the program's windows go from the screen and the window runs.
    if (m_bMatchMode && !m_StoredAnchorFile.empty())
        m_anchorLoader.Start(m_StoredAnchorFile, [this](CQuickBitmap& anchor) { StoredAnchorRead(anchor); });
    // Shown again when this goes, after the picker itself has gone from the screen.
    HiddenOwnWindows hidden(this, PrepareGrab);
    GrabScreen();

    const wxSize display = wxGetDisplaySize();
    if (!Create(nullptr, wxID_ANY, "Capture", wxPoint(0, 0), display, wxBORDER_NONE | wxSTAY_ON_TOP | wxDIALOG_NO_PARENT))
        return IDCANCEL;
    // Past the window manager, so that the window lies exactly over the screen it shows, the
    // whole X screen, whatever panels and monitors there are.
    gtk_widget_realize(GetHandle());
    if (GdkWindow* window = gtk_widget_get_window(GetHandle()))
        gdk_window_set_override_redirect(window, TRUE);
    // The input is taken as the window maps, before its picture first shows: a key or a click
    // given on seeing it must not go to the window that had the focus before.
    g_signal_connect_after(GetHandle(), "map", G_CALLBACK(&CCaptureWindow::OnMapped), this);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CCaptureWindow::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CCaptureWindow::OnLButtonDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CCaptureWindow::OnLButtonDown, this);
    Bind(wxEVT_LEFT_UP, &CCaptureWindow::OnLButtonUp, this);
    Bind(wxEVT_MOTION, &CCaptureWindow::OnMouseMove, this);
    Bind(wxEVT_CHAR_HOOK, &CCaptureWindow::OnCharHook, this);
    OnInitDialog();

    m_inputTimer.Start(kInputTimerMs);
    const int result = ShowModal();
    m_anchorLoader.Abandon();
    m_inputTimer.Stop();
    ReleaseInput();
    // The grab's words are the next capture's.
    m_canvas.Clear();
    return result == wxID_OK ? IDOK : IDCANCEL;
}

void CCaptureWindow::GrabScreen()
{
    m_rcScreen = wxRect();
    // One that failed is opened anew.
    std::unique_ptr<platform::ScreenGrab>& grab = KeptGrab();
    std::optional<platform::ScreenWords> screen = grab ? grab->GrabScreenWords() : std::nullopt;
    if (!screen) {
        grab = platform::CreateScreenGrab();
        screen = grab ? grab->GrabScreenWords() : std::nullopt;
    }
    if (!screen || screen->width < 1 || screen->height < 1)
        return;
    FreezeScreen(*screen, Dimmed(), m_Screen);
    m_canvas.Borrow(*screen);
    m_bScreenOnCanvas = true;
    m_rcScreen = wxRect(0, 0, screen->width, screen->height);
}

bool CCaptureWindow::OnInitDialog()
{
    if (!m_rcScreen.IsEmpty())
        SetSize(m_rcScreen);
    MakeSpotMask();
    if (!m_StoredAnchor.IsEmpty() && !m_Screen.IsEmpty())
        m_rcFound = ToRect(Find(m_Screen, m_StoredAnchor));
    // The spotlight and the cross-hair start where the pointer is, and Enter before any move
    // picks that point.
    m_ptCursor = m_ptMouse = wxGetMousePosition();
    return true;
}

void CCaptureWindow::StoredAnchorRead(CQuickBitmap& anchor)
{
    if (anchor.IsEmpty())
        return;
    m_StoredAnchor = std::move(anchor);
    if (!m_Screen.IsEmpty())
        m_rcFound = ToRect(Find(m_Screen, m_StoredAnchor));
    Refresh();
}

void CCaptureWindow::MakeSpotMask()
{
    const int size = m_nSpotSize;
    m_SpotMask.Create(size, size);
    const int half = size / 2;
    const int quarter = static_cast<int>(size * 0.25);
    const int limit = 2 * quarter * quarter;
    std::uint8_t* pixels = m_SpotMask.m_pPixels.get();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int inside = (x - half) * (x - half) + (y - half) * (y - half) <= limit ? 255 : 0;
            std::fill_n(pixels + (static_cast<std::size_t>(y) * size + x) * 4, 4, static_cast<std::uint8_t>(inside));
        }
    }
    CGaussianRecBlur::Blur(pixels, size, size, 10.0, 10.0);
    for (std::size_t pixel = 0; pixel < static_cast<std::size_t>(size) * size; ++pixel)
        pixels[pixel * 4 + 3] = pixels[pixel * 4];
}

void CCaptureWindow::CropToScreenRect(CQuickBitmap& bitmap, const wxRect& rect)
{
    const int height = bitmap.m_nHeight;
    bitmap.Crop(rect.x, height - (rect.y + rect.height), rect.x + rect.width, height - rect.y);
}

void CCaptureWindow::VerifyNewAnchor()
{
    m_rcVerify = ToRect(Find(m_Screen, m_NewAnchor));
    m_rcRejectedCut = m_rcArea;
    // Not found at all is a failure too: the empty rectangle lies at the screen's origin, within
    // reach of a cut made near that corner.
    m_bMatchFailed = m_rcVerify.IsEmpty() || std::abs(m_rcVerify.y - m_rcArea.y) > CAPTURE_VERIFY_TOLERANCE
                     || std::abs(m_rcVerify.x - m_rcArea.x) > CAPTURE_VERIFY_TOLERANCE;
    m_bAnchorChecked = !m_bMatchFailed;
    // A checked cut replaces the stored anchor, which is not shown again: its read is not needed.
    if (m_bAnchorChecked)
        m_anchorLoader.Abandon();
    if (m_bMatchFailed) {
        // The cut is not unique on the very screen it came from; the next press starts anew,
        // and nothing of it can be stored.
        m_rcArea = wxRect();
        m_nClicks = 0;
        m_NewAnchor.Free();
    }
    Refresh();
}

void CCaptureWindow::OnLButtonDown(wxMouseEvent& event)
{
    if (m_bMatchFailed) {
        m_rcVerify = wxRect();
        m_bMatchFailed = false;
    }
    m_ptCursor = event.GetPosition();
    if (m_bMatchMode || m_bAreaMode) {
        if (++m_nClicks == 1)
            m_ptStart = event.GetPosition();
    }
    event.Skip();
}

void CCaptureWindow::OnMouseMove(wxMouseEvent& event)
{
    PointerMovedTo(event.GetPosition());
    event.Skip();
}

void CCaptureWindow::PointerMovedTo(const wxPoint& point)
{
    m_ptLastPointer = point;
    if (m_bMatchMode || m_bAreaMode) {
        if (m_nClicks > 0) {
            m_ptCursor = m_ptMouse = point;
            // While a rectangle is open the band follows at once.
            PaintNow();
        } else if (point != m_ptMouse) {
            m_ptMouse = point;
            Refresh();
        }
    } else {
        m_ptCursor = point;
        Refresh();
    }
}

void CCaptureWindow::OnLButtonUp(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    m_ptCursor = point;
    event.Skip();
    if (m_bMatchMode) {
        if (m_nClicks == 2) {
            const wxRect rect = Spanned(m_ptStart, point);
            m_rcArea = wxRect();
            m_bAnchorChecked = false;
            if (rect.width > CAPTURE_MIN_AREA && rect.height > CAPTURE_MIN_AREA) {
                m_rcArea = rect;
                if (!m_Screen.IsEmpty()) {
                    m_NewAnchor.CopyFrom(m_Screen);
                    CropToScreenRect(m_NewAnchor, rect);
                    VerifyNewAnchor();
                }
            }
        } else if (m_nClicks == 3) {
            // A click after a rectangle too small to be an anchor has nothing to click beside.
            if (!m_bAnchorChecked) {
                Finish(IDCANCEL);
                return;
            }
            m_ptClickOffset = point - m_rcArea.GetTopLeft();
            Finish(IDOK);
        }
        return;
    }
    if (m_bAreaMode) {
        if (m_nClicks <= 1)
            return;
        const wxRect rect = Spanned(m_ptStart, point);
        m_rcArea = wxRect();
        if (rect.width > CAPTURE_MIN_AREA && rect.height > CAPTURE_MIN_AREA) {
            m_rcArea = rect;
            if (!m_Screen.IsEmpty())
                CropToScreenRect(m_Screen, rect);
        }
        Finish(IDOK);
        return;
    }
    Finish(IDOK);
}

void CCaptureWindow::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        Finish(IDCANCEL);
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (m_bMatchMode) {
            // Only an anchor that was found where it was cut is worth keeping.
            Finish(m_bAnchorChecked ? IDOK : IDCANCEL);
            return;
        }
        if (!m_bAreaMode)
            m_ptCursor = ScreenToClient(wxGetMousePosition());
        Finish(IDOK);
        return;
    default:
        event.Skip();
    }
}

void CCaptureWindow::Finish(int result)
{
    if (!IsModal())
        return;
    ReleaseInput();
    EndModal(result == IDOK ? wxID_OK : wxID_CANCEL);
}

bool CCaptureWindow::GrabInput()
{
    GtkWidget* widget = GetHandle();
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window || !gdk_window_is_viewable(window))
        return false;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    return gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_ALL, TRUE, nullptr, nullptr, nullptr, nullptr)
           == GDK_GRAB_SUCCESS;
}

void CCaptureWindow::ReleaseInput()
{
    if (!m_bGrabbed)
        return;
    m_bGrabbed = false;
    if (GdkDisplay* display = gdk_display_get_default()) {
        gdk_seat_ungrab(gdk_display_get_default_seat(display));
        gdk_display_sync(display);
    }
}

void CCaptureWindow::TakeInput()
{
    if (m_bGrabbed || !GrabInput())
        return;
    m_bGrabbed = true;
    // Keys reach the window through its focused child; the window has no other.
    if (m_wxwindow) {
        gtk_widget_set_can_focus(m_wxwindow, TRUE);
        gtk_widget_grab_focus(m_wxwindow);
    }
}

void CCaptureWindow::OnMapped(GtkWidget*, void* capture)
{
    static_cast<CCaptureWindow*>(capture)->TakeInput();
}

void CCaptureWindow::OnInputTimer(wxTimerEvent&)
{
    if (!IsModal())
        return;
    if (!m_bGrabbed) {
        TakeInput();
        return;
    }
    // The toolkit can hold motion events back for a while after another of its windows went
    // away; the pointer is followed all the same.
    const wxPoint pointer = ScreenToClient(wxGetMousePosition());
    if (pointer != m_ptLastPointer)
        PointerMovedTo(pointer);
}
