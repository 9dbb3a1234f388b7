#include "platform/x11/ScreenRepaintWatch.h"

#include "platform/x11/X11Connection.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

Region RegionOf(int x, int y, int width, int height)
{
    Region region = XCreateRegion();
    XRectangle rectangle{static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(std::max(width, 0)),
                         static_cast<unsigned short>(std::max(height, 0))};
    XUnionRectWithRegion(&rectangle, region, region);
    return region;
}

}  // namespace

std::unique_ptr<ScreenRepaintWatch> ScreenRepaintWatch::Start(const std::vector<unsigned long>& leaving)
{
    std::unique_ptr<X11Connection> connection = X11Connection::Open();
    if (!connection)
        return nullptr;
    Display* display = connection->GetDisplay();
    int eventBase = 0;
    int errorBase = 0;
    int major = 1;
    int minor = 1;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase) || !XDamageQueryVersion(display, &major, &minor))
        return nullptr;
    std::unique_ptr<ScreenRepaintWatch> watch(new ScreenRepaintWatch(std::move(connection), eventBase));

    // From the top of the stack down to the lowest watched window: what each watched window
    // shows is its rectangle on the screen but for the other programs' windows above it.
    const Window root = DefaultRootWindow(display);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return nullptr;
    Region screen = RegionOf(0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display)));
    Region above = XCreateRegion();
    std::size_t found = 0;
    for (unsigned index = count; index-- > 0 && found < leaving.size();) {
        const Window child = children[index];
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, child, &attributes) || attributes.map_state != IsViewable
            || attributes.c_class == InputOnly)
            continue;
        const int border = 2 * attributes.border_width;
        Region area = RegionOf(attributes.x, attributes.y, attributes.width + border, attributes.height + border);
        if (std::ranges::find(leaving, child) == leaving.end()) {
            XUnionRegion(above, area, above);
            XDestroyRegion(area);
            continue;
        }
        ++found;
        XSubtractRegion(area, above, area);
        XIntersectRegion(area, screen, area);
        // Its unmapping comes on this connection, ahead of the drawing it causes.
        XSelectInput(display, child, StructureNotifyMask);
        watch->m_leaving.push_back({child, area});
    }
    if (children)
        XFree(children);
    XDestroyRegion(above);
    XDestroyRegion(screen);

    // The server reports the whole screen as drawn when the watch starts: that report is read
    // and dropped before any window goes.
    watch->m_damage = XDamageCreate(display, root, XDamageReportRawRectangles);
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
    watch->m_lastDrawn = Clock::now();
    return watch;
}

ScreenRepaintWatch::ScreenRepaintWatch(std::unique_ptr<X11Connection> connection, int damageEventBase)
    : m_connection(std::move(connection)), m_damageEventBase(damageEventBase), m_uncovered(XCreateRegion()),
      m_open(XCreateRegion()), m_drawn(XCreateRegion())
{
}

ScreenRepaintWatch::~ScreenRepaintWatch()
{
    for (const Leaving& leaving : m_leaving)
        XDestroyRegion(leaving.shown);
    XDestroyRegion(m_uncovered);
    XDestroyRegion(m_open);
    XDestroyRegion(m_drawn);
    // The damage object goes with the connection.
}

bool ScreenRepaintWatch::AllGone()
{
    ReadEvents();
    return m_leaving.empty();
}

bool ScreenRepaintWatch::DrawnAgain()
{
    if (!AllGone())
        return false;
    Region undrawn = XCreateRegion();
    XSubtractRegion(m_uncovered, m_drawn, undrawn);
    const bool drawn = XEmptyRegion(undrawn);
    XDestroyRegion(undrawn);
    return drawn;
}

bool ScreenRepaintWatch::Repainted()
{
    return DrawnAgain() && Clock::now() - m_lastDrawn >= kSettle;
}

void ScreenRepaintWatch::ReadEvents()
{
    Display* display = m_connection->GetDisplay();
    while (!m_connection->IsLost() && XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == UnmapNotify)
            Gone(event.xunmap.window);
        else if (event.type == DestroyNotify)
            Gone(event.xdestroywindow.window);
        else if (event.type == m_damageEventBase + XDamageNotify) {
            const XRectangle& area = reinterpret_cast<const XDamageNotifyEvent&>(event).area;
            Drawn(area.x, area.y, area.width, area.height);
        }
    }
}

void ScreenRepaintWatch::Gone(unsigned long window)
{
    const auto gone = std::ranges::find(m_leaving, window, &Leaving::window);
    if (gone == m_leaving.end())
        return;
    XUnionRegion(m_uncovered, gone->shown, m_uncovered);
    XDestroyRegion(gone->shown);
    m_leaving.erase(gone);
    // Where another watched window still lies, what is drawn is that window.
    XUnionRegion(m_uncovered, m_uncovered, m_open);
    for (const Leaving& leaving : m_leaving)
        XSubtractRegion(m_open, leaving.shown, m_open);
    m_lastDrawn = Clock::now();
}

void ScreenRepaintWatch::Drawn(int x, int y, int width, int height)
{
    if (XRectInRegion(m_open, x, y, width, height) == RectangleOut)
        return;
    Region drawn = RegionOf(x, y, width, height);
    XIntersectRegion(drawn, m_open, drawn);
    XUnionRegion(m_drawn, drawn, m_drawn);
    XDestroyRegion(drawn);
    m_lastDrawn = Clock::now();
}

}  // namespace platform
