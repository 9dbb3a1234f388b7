#include "core/model/RecordFile.h"

#include "platform/files/Archive.h"
#include "platform/files/TextEncoding.h"

RecordFileRead ReadRecordFile(const std::wstring& path, std::uint64_t maxBytes,
                              const std::function<void(platform::Archive&)>& readRecord,
                              platform::FileReadError* error)
{
    const std::string narrowPath = platform::WideToNarrow(path);
    platform::FileReadError why = platform::FileReadError::Unreadable;
    auto bytes = platform::ReadWholeFile(narrowPath, maxBytes, &why);
    if (!bytes) {
        if (error)
            *error = why;
        return platform::IsRefusedFile(why) ? RecordFileRead::Refused : RecordFileRead::Unreadable;
    }
    try {
        platform::Archive ar(std::move(*bytes), narrowPath);
        readRecord(ar);
        // Bytes left over mean it is not a file of this kind, however its first bytes read: a
        // file of zero bytes, say, starts like an empty macro of the older form.
        if (ar.Remaining() != 0)
            return RecordFileRead::Damaged;
    } catch (const platform::ArchiveException&) {
        return RecordFileRead::Damaged;
    }
    return RecordFileRead::Loaded;
}
