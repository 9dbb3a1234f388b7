// A desktop panel for the test display: a dock window along the top of the screen that reserves
// its height (the strut), so that the window manager's work area is smaller than the screen, as
// on a desktop with a panel. It stays until it is stopped.
//   padwright-dock-panel HEIGHT
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

void SetAtoms(Display* display, Window window, const char* property, Atom value)
{
    XChangeProperty(display, window, XInternAtom(display, property, False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
}

void SetCardinals(Display* display, Window window, const char* property, const long* values, int count)
{
    XChangeProperty(display, window, XInternAtom(display, property, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
}

}  // namespace

int main(int argc, char** argv)
{
    const int height = argc == 2 ? std::atoi(argv[1]) : 0;
    if (height <= 0 || height > 200) {
        std::fprintf(stderr, "usage: padwright-dock-panel HEIGHT (1 to 200 pixels)\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "padwright-dock-panel: no X display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    XSetWindowAttributes attributes {};
    attributes.background_pixel = 0x404040;
    const Window panel = XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWBackPixel, &attributes);
    XStoreName(display, panel, "padwright-dock-panel");
    SetAtoms(display, panel, "_NET_WM_WINDOW_TYPE", XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False));
    // Left, right, top, bottom; then the start and end of each along its edge.
    const long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    SetCardinals(display, panel, "_NET_WM_STRUT_PARTIAL", strut, 12);
    SetCardinals(display, panel, "_NET_WM_STRUT", strut, 4);
    // Where it asks to be: a window manager places a window itself unless told the place was
    // chosen on purpose.
    XSizeHints hints {};
    hints.flags = USPosition | PPosition | PMinSize | PMaxSize;
    hints.x = 0;
    hints.y = 0;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints(display, panel, &hints);
    XMapWindow(display, panel);
    XFlush(display);
    for (XEvent event; XNextEvent(display, &event) == 0;) {
    }
    return 0;
}
