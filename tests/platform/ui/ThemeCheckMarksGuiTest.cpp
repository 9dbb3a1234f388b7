// The marks of check boxes and radio buttons drawn from the pixel pictures look as the theme
// draws them by its own rules, and showing them loads no SVG renderer into the process.
#include "platform/ui/ThemeCheckMarks.h"
#include "tests/support/TestFolders.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Drawing {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // cairo's ARGB32, rows without padding
};

// Every mark there is: a check box and a radio button, each checked and half-set, in a window
// off the screen, drawn as the window draws them. A new window each time takes the style rules
// in force now.
Drawing DrawMarks()
{
    GtkWidget* window = gtk_offscreen_window_new();
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    GtkWidget* radioGroup = nullptr;
    for (const bool radio : {false, true}) {
        for (const bool halfSet : {false, true}) {
            GtkWidget* button = radio ? gtk_radio_button_new_with_label_from_widget(
                                            GTK_RADIO_BUTTON(radioGroup), radioGroup ? "other" : "one")
                                      : gtk_check_button_new_with_label("box");
            if (radio && !radioGroup)
                radioGroup = button;
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), !halfSet);
            gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(button), halfSet);
            gtk_container_add(GTK_CONTAINER(box), button);
        }
    }
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_widget_show_all(window);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return gtk_widget_get_mapped(window) && gtk_widget_get_allocated_width(window) > 1; }));

    Drawing drawing {gtk_widget_get_allocated_width(window), gtk_widget_get_allocated_height(window), {}};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, drawing.width, drawing.height);
    cairo_t* cairo = cairo_create(surface);
    gtk_widget_draw(window, cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::uint8_t* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < drawing.height; ++y)
        drawing.pixels.insert(drawing.pixels.end(), data + y * stride, data + y * stride + drawing.width * 4);
    cairo_surface_destroy(surface);
    gtk_widget_destroy(window);
    return drawing;
}

bool SvgRendererLoaded()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("librsvg") != std::string::npos)
            return true;
    }
    return false;
}

// How many channel values of the two drawings are further apart than a rounding step.
int ChannelsApart(const Drawing& a, const Drawing& b)
{
    int apart = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        apart += std::abs(a.pixels[i] - b.pixels[i]) > 1;
    return apart;
}

void AddRules(const std::string& rules)
{
    GtkCssProvider* provider = gtk_css_provider_new();
    ASSERT_TRUE(gtk_css_provider_load_from_data(provider, rules.c_str(), -1, nullptr));
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_USER);
    g_object_unref(provider);
}

}  // namespace

TEST(ThemeCheckMarks, DrawnAsTheThemeDrawsThemWithoutTheSvgRenderer)
{
    ASSERT_FALSE(SvgRendererLoaded());
    testsupport::TempFolder folder;
    platform::UseThemePixelCheckMarks(folder.Path() / "marks");
    const Drawing pixelMarks = DrawMarks();
    EXPECT_FALSE(SvgRendererLoaded());

    // The theme's own rules, above everything: vector pictures first.
    std::string themeRules;
    for (const auto& [selectors, mark] : {std::pair {"check:checked", "check"},
                                          {"check:indeterminate, radio:indeterminate", "dash"},
                                          {"radio:checked", "bullet"}}) {
        const std::string assets = std::string("resource:///org/gtk/libgtk/theme/Adwaita/assets/") + mark;
        themeRules += std::string(selectors) + " { -gtk-icon-source: image(-gtk-recolor(url(\"" + assets +
                      "-symbolic.svg\")), -gtk-recolor(url(\"" + assets + "-symbolic.symbolic.png\"))); }\n";
    }
    AddRules(themeRules);
    const Drawing themeMarks = DrawMarks();
    EXPECT_TRUE(SvgRendererLoaded());
    ASSERT_EQ(themeMarks.width, pixelMarks.width);
    ASSERT_EQ(themeMarks.height, pixelMarks.height);
    EXPECT_EQ(ChannelsApart(pixelMarks, themeMarks), 0);

    // The marks are there to compare: without them the drawing differs.
    AddRules("check, radio { -gtk-icon-source: none; }");
    EXPECT_GT(ChannelsApart(DrawMarks(), themeMarks), 100);
}
