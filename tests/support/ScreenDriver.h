// Helpers for tests that drive a window which holds a modal loop or the keyboard and pointer
// grab: they work on X connections of their own, so a driver thread can use them while the
// test's thread runs the window. Pictures shown by XBackdrop are painted by the X server itself
// and are not windows of the program, so the program never hides them.
#pragma once

// GoogleTest first: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "core/imaging/ISImageEx.h"
#include "platform/files/RgbPicture.h"
#include "platform/x11/ScreenGrab.h"
#include "platform/x11/ScreenWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Checks the condition every 20 ms until it holds or the time is up; returns the condition.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Runs xdotool with the arguments (a person's moves, clicks and keys, through XTest) and says
// whether it succeeded.
inline bool Xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments).c_str()) == 0;
}

// Whether some client holds the pointer grab now.
inline bool PointerIsGrabbed()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const int status = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    if (status == GrabSuccess)
        XUngrabPointer(display, CurrentTime);
    XCloseDisplay(display);
    return status == AlreadyGrabbed;
}

inline platform::RgbPicture Noise(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    platform::RgbPicture picture {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (std::uint8_t& byte : picture.pixels)
        byte = static_cast<std::uint8_t>(random());
    return picture;
}

inline platform::RgbPicture Solid(int width, int height, std::uint32_t rgb)
{
    platform::RgbPicture picture {width, height, {}};
    for (int pixel = 0; pixel < width * height; ++pixel) {
        picture.pixels.push_back((rgb >> 16) & 0xFF);
        picture.pixels.push_back((rgb >> 8) & 0xFF);
        picture.pixels.push_back(rgb & 0xFF);
    }
    return picture;
}

// The screen's pixel as 0xRRGGBB; nothing when it cannot be read.
inline std::optional<std::uint32_t> ScreenPixel(platform::ScreenGrab& grab, int x, int y)
{
    const std::optional<platform::RgbPicture> picture = grab.GrabArea({x, y, 1, 1});
    if (!picture)
        return std::nullopt;
    return (picture->pixels[0] << 16) | (picture->pixels[1] << 8) | picture->pixels[2];
}

// Saves what the screen shows in the rectangle as a PNG file in the working folder and, when
// PADWRIGHT_WRITE_FIXTURES=1, over the copy kept with the sources in tests/fixtures.
inline void SaveScreenshot(const std::string& name, const platform::ScreenRect& rect)
{
    const std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
    std::optional<platform::RgbPicture> picture = grab ? grab->GrabArea(rect) : std::nullopt;
    ASSERT_TRUE(picture);
    CISImageEx image;
    ASSERT_EQ(image.SetFromPicture(std::move(*picture)), 0);
    ASSERT_EQ(image.SaveToFile(name), 0);
    const char* write = std::getenv("PADWRIGHT_WRITE_FIXTURES");
    const char* source = std::getenv("PADWRIGHT_SOURCE_DIR");
    if (write && *write == '1' && source) {
        ASSERT_EQ(image.SaveToFile(std::filesystem::path(source) / "tests/fixtures" / name), 0);
    }
}

// Shows the new window as the window manager's desktop: managed, left at its place, kept
// beneath every other window and never given the focus. An unmanaged window cannot lie beneath
// the managed ones under every window manager: metacity puts its frames back beneath one that
// was lowered below them. False when it did not show.
inline bool MapAsDesktop(Display* display, Window window, int x, int y)
{
    const Atom desktop = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&desktop), 1);
    XSizeHints place {};
    place.flags = USPosition;
    place.x = x;
    place.y = y;
    XSetWMNormalHints(display, window, &place);
    XWMHints input {};
    input.flags = InputHint;
    input.input = False;
    XSetWMHints(display, window, &input);
    XMapWindow(display, window);
    XSync(display, False);
    return WaitFor([&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
    });
}

// The rectangles of the windows on the screen stacked above the window's own (the window itself,
// or the frame the window manager put around it). The server is held meanwhile, so that no
// window goes between being listed and being looked at.
inline std::vector<platform::ScreenRect> WindowsAbove(Display* display, Window window)
{
    const Window root = DefaultRootWindow(display);
    std::vector<platform::ScreenRect> above;
    XGrabServer(display);
    const Window onScreen = platform::ScreenWindowOf(display, window);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        // Bottom to top.
        bool isAbove = false;
        for (unsigned index = 0; index < count; ++index) {
            XWindowAttributes attributes;
            if (isAbove && XGetWindowAttributes(display, children[index], &attributes)
                && attributes.map_state == IsViewable && attributes.c_class == InputOutput) {
                const int border = 2 * attributes.border_width;
                above.push_back({attributes.x, attributes.y, attributes.width + border, attributes.height + border});
            }
            isAbove = isAbove || children[index] == onScreen;
        }
        if (children)
            XFree(children);
    }
    XUngrabServer(display);
    XFlush(display);
    return above;
}

// Whether the screen shows the picture, with its top-left corner at (x, y), pixel for pixel but
// where one of the rectangles covers it.
inline bool ScreenShows(platform::ScreenGrab& grab, const platform::RgbPicture& picture, int x, int y,
                        const std::vector<platform::ScreenRect>& covered = {})
{
    const std::optional<platform::RgbPicture> shown = grab.GrabArea({x, y, picture.width, picture.height});
    if (!shown)
        return false;
    const auto isCovered = [&](int column, int row) {
        return std::ranges::any_of(covered, [&](const platform::ScreenRect& rect) {
            return x + column >= rect.x && x + column < rect.x + rect.width && y + row >= rect.y && y + row < rect.y + rect.height;
        });
    };
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            const std::size_t pixel = (static_cast<std::size_t>(row) * picture.width + column) * 3;
            if (!std::equal(&picture.pixels[pixel], &picture.pixels[pixel] + 3, &shown->pixels[pixel]) && !isCovered(column, row))
                return false;
        }
    }
    return true;
}

// Where a backdrop lies: above every window, or beneath them all as a desktop lies.
enum class BackdropLayer { OverWindows, Desktop };

// A picture on the screen at a fixed place, on a connection of its own. The server paints it
// from a pixmap, so it needs no event loop. The constructor returns once the screen shows the
// picture wherever no window lies over it: where the window manager redirects windows (metacity
// does, even without its compositor), a window that maps is drawn into a pixmap of its own and
// reaches the screen a moment after the server has answered, and a grab made meanwhile reads
// what lay there before. The picture lies wholly on the screen.
class XBackdrop {
public:
    XBackdrop(const platform::RgbPicture& picture, int x, int y, BackdropLayer layer = BackdropLayer::OverWindows)
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        const int screen = DefaultScreen(m_display);
        const Window root = RootWindow(m_display, screen);
        Visual* visual = DefaultVisual(m_display, screen);
        const int depth = DefaultDepth(m_display, screen);
        const Pixmap pixmap = XCreatePixmap(m_display, root, picture.width, picture.height, depth);
        XImage* image = XCreateImage(m_display, visual, depth, ZPixmap, 0, nullptr, picture.width, picture.height, 32, 0);
        image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * picture.height));
        for (int row = 0; row < picture.height; ++row) {
            for (int column = 0; column < picture.width; ++column) {
                const std::uint8_t* rgb = picture.pixels.data() + (static_cast<std::size_t>(row) * picture.width + column) * 3;
                XPutPixel(image, column, row, (static_cast<unsigned long>(rgb[0]) << 16) | (rgb[1] << 8) | rgb[2]);
            }
        }
        GC gc = XCreateGC(m_display, pixmap, 0, nullptr);
        XPutImage(m_display, pixmap, gc, image, 0, 0, 0, 0, picture.width, picture.height);
        XFreeGC(m_display, gc);
        XDestroyImage(image);

        XSetWindowAttributes attributes{};
        attributes.override_redirect = layer == BackdropLayer::OverWindows;
        attributes.background_pixmap = pixmap;
        m_window = XCreateWindow(m_display, root, x, y, picture.width, picture.height, 0, depth, InputOutput, visual,
                                 CWOverrideRedirect | CWBackPixmap, &attributes);
        XFreePixmap(m_display, pixmap);
        if (layer == BackdropLayer::Desktop) {
            if (!MapAsDesktop(m_display, m_window, x, y)) {
                ADD_FAILURE() << "the backdrop did not show";
                return;
            }
        } else {
            XMapRaised(m_display, m_window);
            XSync(m_display, False);
        }
        const std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
        EXPECT_TRUE(grab && WaitFor([&] { return ScreenShows(*grab, picture, x, y, WindowsAbove(m_display, m_window)); }))
            << "the screen never showed the backdrop's picture";
    }
    ~XBackdrop()
    {
        if (!m_display)
            return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    XBackdrop(const XBackdrop&) = delete;
    XBackdrop& operator=(const XBackdrop&) = delete;

private:
    Display* m_display;
    Window m_window = 0;
};

}  // namespace testsupport
