#include "core/model/MacroFile.h"

#include "platform/files/Archive.h"
#include "platform/files/FileIo.h"
#include "platform/files/TextEncoding.h"

std::vector<std::uint8_t> MacroFileBytes(CMacro& macro)
{
    platform::Archive ar;
    macro.Serialize(ar);
    return ar.Bytes();
}

MacroFileRead ReadMacroFile(const std::wstring& path, CMacro& into)
{
    const std::string narrowPath = platform::WideToNarrow(path);
    auto bytes = platform::ReadWholeFile(narrowPath);
    if (!bytes)
        return MacroFileRead::Unreadable;
    try {
        platform::Archive ar(std::move(*bytes), narrowPath);
        into.Serialize(ar);
    } catch (const platform::ArchiveException&) {
        return MacroFileRead::Damaged;
    }
    return MacroFileRead::Loaded;
}

bool WriteMacroFile(const std::wstring& path, CMacro& macro)
{
    return platform::WriteFileAtomically(platform::WideToNarrow(path), MacroFileBytes(macro));
}
