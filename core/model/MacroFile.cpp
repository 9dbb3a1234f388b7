#include "core/model/MacroFile.h"

#include "platform/files/Archive.h"
#include "platform/files/TextEncoding.h"

std::vector<std::uint8_t> MacroFileBytes(CMacro& macro)
{
    platform::Archive ar;
    macro.Serialize(ar);
    return ar.Bytes();
}

RecordFileRead ReadMacroFile(const std::wstring& path, CMacro& into, platform::FileReadError* error)
{
    return ReadRecordFile(path, kMaxMacroFileBytes, [&](platform::Archive& ar) { into.Serialize(ar); }, error);
}

bool WriteMacroFile(const std::wstring& path, CMacro& macro)
{
    return platform::WriteFileAtomically(platform::WideToNarrow(path), MacroFileBytes(macro));
}
