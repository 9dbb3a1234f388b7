// The binary archive the macro files and the function library are written with: a plain
// little-endian byte stream of int32, uint16, byte and double items and string records.
// An archive loads from bytes held in memory or from a source it reads through a window of
// bounded size (a file), and stores into memory or into a sink block by block.
#pragma once

#include "platform/files/CompactText.h"

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Raised when a read would go past the end of the data, or a length or count read from the
// data claims more bytes than remain. The text names the file the bytes came from.
class ArchiveException : public std::runtime_error {
public:
    explicit ArchiveException(const std::string& path);
};

class Archive {
public:
    // Where a storing archive can hand its bytes on as it goes.
    using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

    // A storing archive, empty.
    Archive();
    // A storing archive that hands its bytes to the sink in blocks of about kSinkBlockBytes and
    // keeps only the block being filled, so that storing a large set needs no buffer of its
    // size. Flush hands on the rest.
    explicit Archive(ByteSink sink);
    static constexpr std::size_t kSinkBlockBytes = 1 << 20;
    // A loading archive over the given bytes; the path is used in error texts only.
    Archive(std::vector<std::uint8_t> bytes, std::string path);
    // Where a loading archive can take its bytes from as it goes: it fills the start of the span
    // and says how many bytes it gave, 0 at its end.
    using ByteSource = std::function<std::size_t(std::span<std::uint8_t>)>;
    // A loading archive over the `size` bytes the source gives, which it holds only a window of
    // at a time: about windowBytes, or more for an item larger than that. A source that ends
    // early ends the data there.
    Archive(ByteSource source, std::uint64_t size, std::string path, std::size_t windowBytes = kWindowBytes);
    static constexpr std::size_t kWindowBytes = 256 << 10;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }
    const std::string& Path() const { return m_path; }

    // Everything stored so far (storing without a sink), or the input (loading from bytes).
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    // Hands the bytes held to the sink (storing with a sink).
    void Flush();

    void WriteByte(std::uint8_t value);
    void WriteUInt16(std::uint16_t value);
    void WriteInt32(std::int32_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteUInt64(std::uint64_t value);
    void WriteDouble(double value);
    // The Unicode string record: FF FE FF, the length ladder in UTF-16 units, UTF-16LE text.
    void WriteString(const std::wstring& text);
    // The same record, with the same bytes, for text kept compact.
    void WriteString(const CompactText& text);
    // The narrow string record: the length ladder in bytes, then the bytes as they are.
    void WriteNarrowString(const std::string& text);
    // Bytes as they are: a record kept whole from a loading archive.
    void WriteBytes(std::span<const std::uint8_t> bytes);
    // That many bytes, which fill writes in place: it is given where the first goes.
    template <typename Fill>
    void WriteInPlace(std::size_t count, Fill fill)
    {
        const std::size_t start = m_bytes.size();
        m_bytes.resize(start + count);
        fill(m_bytes.data() + start);
        HandOnFullBlock();
    }

    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::uint64_t ReadUInt64();
    double ReadDouble();
    // Both read either record form; the other form is converted.
    std::wstring ReadString();
    // ReadString's text, kept compact without being widened first.
    CompactText ReadCompactString();
    std::string ReadNarrowString();

    std::uint64_t Remaining() const { return Held() + m_unfetched; }
    // The bytes not read yet that are at hand, for a reader that checks a record whole before it
    // takes it: at least `wanted` of them, or all that remain when they are fewer.
    std::span<const std::uint8_t> BytesAtHand(std::size_t wanted);
    // Moves past that many bytes; throws ArchiveException unless they remain.
    void Skip(std::uint64_t count) { Take(count); }
    // Throws ArchiveException unless at least that many bytes remain.
    void RequireBytes(std::uint64_t count) const;

private:
    struct StringHeader {
        bool unicode;
        std::uint64_t length;  // UTF-16 units for Unicode records, bytes otherwise
    };

    void WriteLength(std::uint64_t length);
    // After each item: a full block goes to the sink.
    void HandOnFullBlock()
    {
        if (m_sink && m_bytes.size() >= kSinkBlockBytes)
            Flush();
    }
    std::uint64_t ReadLengthAfterFirstByte(std::uint8_t first);
    StringHeader ReadStringHeader();
    const std::uint8_t* Take(std::uint64_t count);
    std::size_t Held() const { return m_end - m_position; }
    // Moves the bytes not read yet to the front of the window and fills it from the source,
    // with room for at least `wanted` bytes.
    void Fetch(std::size_t wanted);
    std::wstring TakeUtf16(std::uint64_t units);
    std::string TakeNarrow(std::uint64_t length);

    std::vector<std::uint8_t> m_bytes;  // loading from a source: the window
    // Loading: where the bytes held end. A window keeps the room it was given once, so that a
    // fetch clears no room that the source fills anyway.
    std::size_t m_end = 0;
    std::size_t m_position = 0;
    ByteSource m_source;
    std::uint64_t m_unfetched = 0;  // what the source has still to give
    std::size_t m_windowBytes = 0;
    std::string m_path;
    ByteSink m_sink;
    bool m_storing;
};

}  // namespace platform
