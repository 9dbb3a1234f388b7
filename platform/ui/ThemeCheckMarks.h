// The marks inside check boxes and radio buttons drawn from pixel pictures. The built-in theme
// asks for each mark as a vector picture first: that loads an SVG renderer of several megabytes
// into the process the first time a checked box shows, which the main window does as it opens.
// The theme's own pixel pictures of the marks (the fallback its rules name, kept in a form that
// those rules cannot read) are written out as PNG files into a private folder, and the rules for
// the marks are given again with those files. Where a monitor is scaled, the theme's rules stay.
#pragma once

#include <filesystem>

namespace platform {

// Called once the toolkit runs, with a folder (made when missing) inside one only this user may
// change. Changes nothing when the program starts with another theme than the built-in one or
// the pictures cannot be written; takes the rules back while another theme is in use or a
// monitor is scaled.
void UseThemePixelCheckMarks(const std::filesystem::path& folder);

}  // namespace platform
