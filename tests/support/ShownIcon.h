// The icon a window shows in its title bar, read as the window manager reads it: the pictures of
// the window's _NET_WM_ICON. The toolkit sets it as the window is made real, before it maps.
#pragma once

// GoogleTest first: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "res/MainDialogIds.h"
#include "res/ProgramIcons.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/image.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// One picture of an icon: its size and its pixels as ARGB words, row by row. A pixel that is
// wholly transparent counts as 0, whatever colour it keeps.
struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    auto operator<=>(const IconPicture&) const = default;
};

inline std::uint32_t IconPixel(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return alpha == 0 ? 0 : alpha << 24 | red << 16 | green << 8 | blue;
}

// The pictures of the window's _NET_WM_ICON, smallest first; none where it has none.
inline std::vector<IconPicture> ShownIcon(GtkWidget* window)
{
    std::vector<IconPicture> pictures;
    GdkWindow* gdkWindow = window ? gtk_widget_get_window(window) : nullptr;
    if (!gdkWindow)
        return pictures;
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, GDK_WINDOW_XID(gdkWindow), XInternAtom(display, "_NET_WM_ICON", False), 0,
                           1 << 20, False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success || !data)
        return pictures;
    // Format 32 comes as longs: width, height, then the pixels, picture after picture.
    const auto* words = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long at = 0; at + 2 <= count;) {
        IconPicture picture;
        picture.width = static_cast<int>(words[at]);
        picture.height = static_cast<int>(words[at + 1]);
        const unsigned long pixels = words[at] * words[at + 1];
        at += 2;
        if (pixels > count - at)
            break;
        for (unsigned long index = 0; index < pixels; ++index) {
            const auto word = static_cast<std::uint32_t>(words[at + index]);
            picture.argb.push_back(IconPixel(word >> 24, word >> 16 & 0xFF, word >> 8 & 0xFF, word & 0xFF));
        }
        at += pixels;
        pictures.push_back(std::move(picture));
    }
    XFree(data);
    std::ranges::sort(pictures);
    return pictures;
}

// The program's icon: its small and its large picture.
inline std::vector<IconPicture> ProgramIconPictures()
{
    std::vector<IconPicture> pictures;
    for (const int id : {IDR_MAINFRAME, IDI_SMALL}) {
        const wxImage image = ProgramIcon(id).ConvertToImage();
        IconPicture picture {image.GetWidth(), image.GetHeight(), {}};
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x)
                picture.argb.push_back(IconPixel(image.HasAlpha() ? image.GetAlpha(x, y) : 255, image.GetRed(x, y),
                                                 image.GetGreen(x, y), image.GetBlue(x, y)));
        }
        pictures.push_back(std::move(picture));
    }
    std::ranges::sort(pictures);
    return pictures;
}

inline std::string DescribeIcon(const std::vector<IconPicture>& pictures)
{
    if (pictures.empty())
        return "no icon";
    std::string sizes;
    for (const IconPicture& picture : pictures)
        sizes += (sizes.empty() ? "" : ", ") + std::to_string(picture.width) + "x" + std::to_string(picture.height);
    return "pictures of " + sizes;
}

// The window's title bar shows the program's icon.
inline void ExpectProgramIcon(GtkWidget* window, const std::string& name)
{
    const std::vector<IconPicture> shown = ShownIcon(window);
    EXPECT_TRUE(shown == ProgramIconPictures())
        << name << " shows " << DescribeIcon(shown) << " in its title bar, not the program's icon";
}

}  // namespace testsupport
