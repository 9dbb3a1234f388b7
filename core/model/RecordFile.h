// Files that hold exactly one archive record and nothing after it: the macro set files (one
// set record) and the single-macro files (one macro record). A file is read through a window
// of bounded size, and only when it is a regular file within the bound of its kind.
#pragma once

#include "platform/files/FileIo.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Archive;
}

enum class RecordFileRead {
    Loaded,
    Unreadable,  // missing, or it could not be opened
    Refused,     // not a regular file, or larger than the bound of its kind
    Damaged,     // not one whole record: cut short, bytes left over, counts that do not fit
};

// Reads the file and hands its bytes to the record's reader; on anything but Loaded the record
// may hold part of the file, so callers read into a record of their own. A read that fails
// half-way makes the file Unreadable. Why a file was Unreadable or Refused goes to the error
// when asked for.
RecordFileRead ReadRecordFile(const std::wstring& path, std::uint64_t maxBytes,
                              const std::function<void(platform::Archive&)>& readRecord,
                              platform::FileReadError* error = nullptr);
