#include "platform/files/AutostartEntry.h"

#include "platform/files/FileIo.h"
#include "platform/files/TextEncoding.h"

#include <cstdlib>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// An environment value that names an absolute folder, else nothing.
fs::path AbsoluteFolderFrom(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/')
        return {};
    return fs::path(value);
}

fs::path EntryPath(std::string_view name)
{
    const fs::path folder = AutostartFolder();
    if (folder.empty())
        return {};
    return folder / (std::string(name) + ".desktop");
}

}  // namespace

fs::path AutostartFolder()
{
    if (const fs::path config = AbsoluteFolderFrom("XDG_CONFIG_HOME"); !config.empty())
        return config / "autostart";
    if (const fs::path home = AbsoluteFolderFrom("HOME"); !home.empty())
        return home / ".config" / "autostart";
    return {};
}

std::string QuoteDesktopExecArgument(std::string_view path)
{
    // Inside a quoted argument ", `, $ and \ take a backslash; % is doubled, since a lone one
    // starts a field code. Then the value itself escapes its backslashes and line breaks.
    std::string argument = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            argument += '\\';
        if (c == '%')
            argument += '%';
        argument += c;
    }
    argument += '"';
    std::string value;
    for (const char c : argument) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\r')
            value += "\\r";
        else if (c == '\t')
            value += "\\t";
        else
            value += c;
    }
    return value;
}

std::string AutostartEntryText(std::string_view name, std::string_view programPath)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + std::string(name) + "\n"
           "Exec=" + QuoteDesktopExecArgument(programPath) + "\n"
           "Terminal=false\n";
}

bool AutostartEntryExists(std::string_view name)
{
    const fs::path path = EntryPath(name);
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

AutostartEntryWrite WriteAutostartEntry(std::string_view name, std::string_view programPath)
{
    const fs::path path = EntryPath(name);
    if (path.empty())
        return AutostartEntryWrite::NoFolder;
    if (!IsValidUtf8(programPath))
        return AutostartEntryWrite::ProgramPathNotUtf8;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    return WriteFileAtomically(path, AutostartEntryText(name, programPath)) ? AutostartEntryWrite::Written
                                                                            : AutostartEntryWrite::Failed;
}

bool RemoveAutostartEntry(std::string_view name)
{
    const fs::path path = EntryPath(name);
    std::error_code error;
    return !path.empty() && fs::remove(path, error);
}

}  // namespace platform
