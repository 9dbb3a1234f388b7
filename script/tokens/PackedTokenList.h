// A compiled token list kept in little room, to be stored again byte for byte. A set file holds
// one for every Script command, and they make up most of its bytes: in the file a token takes
// 25 bytes besides its text, most of them foreseeable (its index is its place in the list, its
// line is near the one before, its type and value are small numbers or none, its type and text
// come again and again). The packed form keeps only what varies: about a seventh of the room.
// Only a list exactly in the form the writer gives is packed (a count of 0 or more, narrow texts
// with the shortest length prefix, every record mark 255), so the bytes it gives back are the
// bytes it was packed from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class PackedTokenList {
public:
    // The token list record at the start of the bytes, packed, when it is complete and in the
    // writer's form; nothing otherwise, and then cutShort (when asked) says whether the bytes
    // ended before the record could be told whole and in that form.
    static std::optional<PackedTokenList> Pack(std::span<const std::uint8_t> bytes, bool* cutShort = nullptr);

    // How many bytes of the record it was packed from.
    std::size_t RecordLength() const { return m_recordLength; }
    // The record's bytes, exactly as they were.
    std::vector<std::uint8_t> Record() const;
    // Writes them at record, which has room for RecordLength() bytes.
    void WriteRecord(std::uint8_t* record) const;

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_recordLength = 0;
};
