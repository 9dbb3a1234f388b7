#include "platform/ui/ThemeCheckMarks.h"

#include "platform/files/FileIo.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr char kThemeAssets[] = "/org/gtk/libgtk/theme/Adwaita/assets/";
constexpr std::uint64_t kMostPictureBytes = 64 * 1024;

// The theme's pixel picture of a mark ("check", "dash", "bullet") as PNG bytes.
std::optional<std::vector<std::uint8_t>> ThemeMarkPng(const std::string& mark)
{
    const std::string resource = std::string(kThemeAssets) + mark + "-symbolic.symbolic.png";
    GdkPixbuf* const pixbuf = gdk_pixbuf_new_from_resource(resource.c_str(), nullptr);
    if (!pixbuf)
        return std::nullopt;
    gchar* bytes = nullptr;
    gsize size = 0;
    const bool saved = gdk_pixbuf_save_to_buffer(pixbuf, &bytes, &size, "png", nullptr, nullptr);
    g_object_unref(pixbuf);
    if (!saved)
        return std::nullopt;
    std::vector<std::uint8_t> png(bytes, bytes + size);
    g_free(bytes);
    return png;
}

// The mark's picture as a file in the folder, written only when it is not there as it should be.
// The name tells the toolkit that the picture is to be coloured like text.
std::optional<std::filesystem::path> MarkFile(const std::filesystem::path& folder, const std::string& mark)
{
    const std::optional<std::vector<std::uint8_t>> png = ThemeMarkPng(mark);
    if (!png)
        return std::nullopt;
    const std::filesystem::path file = folder / (mark + "-symbolic.symbolic.png");
    if (ReadWholeFile(file, kMostPictureBytes) == png || WriteFileAtomically(file, *png))
        return file;
    return std::nullopt;
}

// A rule for one mark, coloured like the text of its button as the theme's rule colours it.
std::optional<std::string> MarkRule(const std::filesystem::path& folder, const std::string& selectors,
                                    const std::string& mark)
{
    const std::optional<std::filesystem::path> file = MarkFile(folder, mark);
    if (!file)
        return std::nullopt;
    gchar* const uri = g_filename_to_uri(file->c_str(), nullptr, nullptr);
    if (!uri)
        return std::nullopt;
    std::string rule = selectors + " { -gtk-icon-source: -gtk-recolor(url(\"" + uri + "\")); }\n";
    g_free(uri);
    return rule;
}

// The rules, or nothing when a picture could not be had.
GtkCssProvider* MakeRules(const std::filesystem::path& folder)
{
    const std::optional<std::string> rules[] = {
        MarkRule(folder, "check:checked", "check"),
        MarkRule(folder, "check:indeterminate, radio:indeterminate, treeview.view radio:indeterminate:selected", "dash"),
        MarkRule(folder, "radio:checked, treeview.view radio:checked:selected", "bullet"),
        // Check boxes over content views keep the theme's icon, which the rule above would hide.
        ".view.content-view.check:checked:not(list), iconview.content-view.check:checked:not(list),"
        " .content-view:not(list) check:checked { -gtk-icon-source: -gtk-icontheme('object-select-symbolic'); }\n",
    };
    std::string text;
    for (const std::optional<std::string>& rule : rules) {
        if (!rule)
            return nullptr;
        text += *rule;
    }
    GtkCssProvider* const provider = gtk_css_provider_new();
    if (!gtk_css_provider_load_from_data(provider, text.c_str(), -1, nullptr)) {
        g_object_unref(provider);
        return nullptr;
    }
    return provider;
}

// The theme the toolkit draws with: GTK_THEME ("name" or "name:variant") over the setting.
bool BuiltInThemeInUse(GtkSettings* settings)
{
    gchar* name = nullptr;
    if (const char* forced = g_getenv("GTK_THEME"); forced && *forced)
        name = g_strndup(forced, std::strcspn(forced, ":"));
    else
        g_object_get(settings, "gtk-theme-name", &name, nullptr);
    const bool builtIn = name == nullptr || g_strcmp0(name, "Adwaita") == 0;
    g_free(name);
    return builtIn;
}

// The pictures are drawn at their own size only where no monitor is scaled.
bool ScreenUnscaled(GdkScreen* screen)
{
    GdkDisplay* const display = gdk_screen_get_display(screen);
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        if (gdk_monitor_get_scale_factor(gdk_display_get_monitor(display, i)) != 1)
            return false;
    }
    return true;
}

void Apply(GtkStyleProvider* rules)
{
    GdkScreen* const screen = gdk_screen_get_default();
    gtk_style_context_remove_provider_for_screen(screen, rules);
    // The theme itself comes in at the settings' level; the application's and the user's own
    // style sheets stay above.
    if (BuiltInThemeInUse(gtk_settings_get_default()) && ScreenUnscaled(screen))
        gtk_style_context_add_provider_for_screen(screen, rules, GTK_STYLE_PROVIDER_PRIORITY_SETTINGS + 1);
}

void ThemeChanged(GtkSettings*, GParamSpec*, gpointer rules)
{
    Apply(GTK_STYLE_PROVIDER(rules));
}

void MonitorsChanged(GdkScreen*, gpointer rules)
{
    Apply(GTK_STYLE_PROVIDER(rules));
}

}  // namespace

void UseThemePixelCheckMarks(const std::filesystem::path& folder)
{
    GtkSettings* const settings = gtk_settings_get_default();
    if (folder.empty() || !settings || !gdk_screen_get_default() || !BuiltInThemeInUse(settings))
        return;
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    GtkCssProvider* const rules = MakeRules(folder);
    if (!rules)
        return;
    Apply(GTK_STYLE_PROVIDER(rules));
    // The rules live as long as the toolkit.
    g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(ThemeChanged), rules);
    g_signal_connect(gdk_screen_get_default(), "monitors-changed", G_CALLBACK(MonitorsChanged), rules);
}

}  // namespace platform
