// Archive bytes written by hand, for files that tests lay out field by field from the format
// tables: little-endian int32 and the Unicode string record (FF FE FF, a one-byte length,
// UTF-16LE units). Enough for the short texts of test files.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class ArchiveBytes {
public:
    ArchiveBytes& Int(std::int32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
        return *this;
    }
    ArchiveBytes& Text(std::wstring_view text)
    {
        bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, static_cast<std::uint8_t>(text.size())});
        for (const wchar_t c : text)
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)});
        return *this;
    }

    std::vector<std::uint8_t> bytes;
};
