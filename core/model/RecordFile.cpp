#include "core/model/RecordFile.h"

#include "platform/files/Archive.h"
#include "platform/files/TextEncoding.h"

RecordFileRead ReadRecordFile(const std::wstring& path, std::uint64_t maxBytes,
                              const std::function<void(platform::Archive&)>& readRecord,
                              platform::FileReadError* error)
{
    const std::string narrowPath = platform::WideToNarrow(path);
    platform::FileReadError why = platform::FileReadError::Unreadable;
    std::optional<platform::FileReader> file = platform::FileReader::Open(narrowPath, maxBytes, &why);
    if (!file) {
        if (error)
            *error = why;
        return platform::IsRefusedFile(why) ? RecordFileRead::Refused : RecordFileRead::Unreadable;
    }
    bool whole = false;
    try {
        platform::Archive ar([&file](std::span<std::uint8_t> into) { return file->Read(into); }, file->Size(), narrowPath);
        readRecord(ar);
        // Bytes left over mean it is not a file of this kind, however its first bytes read: a
        // file of zero bytes, say, starts like an empty macro of the older form. So do bytes
        // the file grew by while it was read.
        std::uint8_t more = 0;
        whole = ar.Remaining() == 0 && file->Read({&more, 1}) == 0;
    } catch (const platform::ArchiveException&) {
    }
    if (file->Failed()) {
        if (error)
            *error = platform::FileReadError::Unreadable;
        return RecordFileRead::Unreadable;
    }
    return whole ? RecordFileRead::Loaded : RecordFileRead::Damaged;
}
