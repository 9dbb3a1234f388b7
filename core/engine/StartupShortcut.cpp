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

bool CreateStartupShortcut(const std::wstring& name, std::wstring* failure)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const platform::AutostartEntryWrite written =
        error ? platform::AutostartEntryWrite::Failed
              : platform::WriteAutostartEntry(platform::WideToNarrow(name), program.string());
    if (written == platform::AutostartEntryWrite::Written)
        return true;
    if (failure && written == platform::AutostartEntryWrite::ProgramPathNotUtf8)
        *failure = L"Padwright could not be set to run at login: the path of its program file, \""
                   + platform::NarrowToWide(program.string())
                   + L"\", is not UTF-8 text, which an autostart entry cannot hold. Move Padwright to a folder "
                     L"whose path is UTF-8 text, then tick the box again.";
    else if (failure)
        *failure = L"Padwright could not be set to run at login: its autostart entry could not be written.";
    return false;
}

bool RemoveStartupShortcut(const std::wstring& name)
{
    return platform::RemoveAutostartEntry(platform::WideToNarrow(name));
}
