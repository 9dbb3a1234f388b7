// The desktop's run-at-login entry of a program: an XDG autostart file "<name>.desktop" in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart when that is unset or not absolute), whose
// Exec line starts the program's own file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The autostart folder; empty when neither XDG_CONFIG_HOME nor HOME gives an absolute path.
std::filesystem::path AutostartFolder();

// The path as one argument of an Exec line, quoted and escaped as desktop entries require,
// and escaped once more as a string value of the file ("/opt/my app" -> "\"/opt/my app\"").
std::string QuoteDesktopExecArgument(std::string_view path);

// The whole entry that starts the program.
std::string AutostartEntryText(std::string_view name, std::string_view programPath);

// Whether "<name>.desktop" exists in the autostart folder.
bool AutostartEntryExists(std::string_view name);

enum class AutostartEntryWrite {
    Written,
    NoFolder,            // neither XDG_CONFIG_HOME nor HOME gives one
    ProgramPathNotUtf8,  // an entry holds UTF-8 text only, and no escape stands for other bytes
    Failed,              // the file could not be written
};

// Writes the entry (a temporary file renamed into place, over an older one).
AutostartEntryWrite WriteAutostartEntry(std::string_view name, std::string_view programPath);
// False when there was no entry or it could not be removed.
bool RemoveAutostartEntry(std::string_view name);

}  // namespace platform
