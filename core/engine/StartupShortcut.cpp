// The run-at-start entry on this desktop: an XDG autostart file that starts the running
// program's own file at login.
#include "core/engine/StartupShortcut.h"

#include "platform/files/AutostartEntry.h"
#include "platform/files/TextEncoding.h"

#include <filesystem>
#include <system_error>

bool IsStartupShortcutPresent(const std::wstring& name)
{
    return platform::AutostartEntryExists(platform::WideToNarrow(name));
}

bool CreateStartupShortcut(const std::wstring& name)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return false;
    return platform::WriteAutostartEntry(platform::WideToNarrow(name), program.string());
}

bool RemoveStartupShortcut(const std::wstring& name)
{
    return platform::RemoveAutostartEntry(platform::WideToNarrow(name));
}
