#include "platform/files/Archive.h"

#include "platform/files/TextEncoding.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace platform {

namespace {

std::string EndOfFileText(const std::string& path)
{
    return "Attempted to access " + (path.empty() ? std::string("an unnamed file") : path) + " past its end.";
}

// Where the next record's form is decided: a Unicode record starts FF FE FF.
constexpr std::uint16_t kUnicodeMarker = 0xFFFE;

}  // namespace

ArchiveException::ArchiveException(const std::string& path) : std::runtime_error(EndOfFileText(path)) {}

Archive::Archive() : m_storing(true) {}

Archive::Archive(ByteSink sink) : m_sink(std::move(sink)), m_storing(true)
{
    m_bytes.reserve(kSinkBlockBytes + 64);
}

void Archive::Flush()
{
    if (!m_sink || m_bytes.empty())
        return;
    m_sink(m_bytes);
    m_bytes.clear();  // the block keeps its room for the next one
}

Archive::Archive(std::vector<std::uint8_t> bytes, std::string path)
    : m_bytes(std::move(bytes)), m_end(m_bytes.size()), m_path(std::move(path)), m_storing(false)
{
}

Archive::Archive(ByteSource source, std::uint64_t size, std::string path, std::size_t windowBytes)
    : m_source(std::move(source)), m_unfetched(size), m_windowBytes(windowBytes), m_path(std::move(path)), m_storing(false)
{
}

void Archive::Fetch(std::size_t wanted)
{
    std::size_t held = Held();
    if (held != 0)
        std::memmove(m_bytes.data(), m_bytes.data() + m_position, held);
    m_position = 0;
    const std::uint64_t room = std::max(m_windowBytes, wanted);
    const auto end = static_cast<std::size_t>(std::min<std::uint64_t>(room, held + m_unfetched));
    if (m_bytes.size() < end)
        m_bytes.resize(end);
    while (held < end) {
        const std::size_t got = m_source({m_bytes.data() + held, end - held});
        if (got == 0) {
            m_unfetched = 0;
            break;
        }
        held += got;
        m_unfetched -= got;
    }
    m_end = held;
}

std::span<const std::uint8_t> Archive::BytesAtHand(std::size_t wanted)
{
    if (Held() < wanted && m_unfetched != 0)
        Fetch(static_cast<std::size_t>(std::min<std::uint64_t>(wanted, Remaining())));
    return {m_bytes.data() + m_position, Held()};
}

void Archive::WriteByte(std::uint8_t value)
{
    m_bytes.push_back(value);
    HandOnFullBlock();
}

namespace {

template <typename Unsigned>
void PutLittleEndian(std::uint8_t* out, Unsigned value)
{
    for (std::size_t i = 0; i < sizeof value; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

void Archive::WriteUInt16(std::uint16_t value)
{
    WriteInPlace(2, [value](std::uint8_t* out) { PutLittleEndian(out, value); });
}

void Archive::WriteUInt32(std::uint32_t value)
{
    WriteInPlace(4, [value](std::uint8_t* out) { PutLittleEndian(out, value); });
}

void Archive::WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }

void Archive::WriteUInt64(std::uint64_t value)
{
    WriteInPlace(8, [value](std::uint8_t* out) { PutLittleEndian(out, value); });
}

void Archive::WriteDouble(double value) { WriteUInt64(std::bit_cast<std::uint64_t>(value)); }

void Archive::WriteLength(std::uint64_t length)
{
    if (length < 0xFF) {
        WriteByte(static_cast<std::uint8_t>(length));
        return;
    }
    WriteByte(0xFF);
    if (length < 0xFFFE) {
        WriteUInt16(static_cast<std::uint16_t>(length));
        return;
    }
    WriteUInt16(0xFFFF);
    if (length < 0xFFFFFFFF) {
        WriteUInt32(static_cast<std::uint32_t>(length));
        return;
    }
    WriteUInt32(0xFFFFFFFF);
    WriteUInt64(length);
}

void Archive::WriteString(const std::wstring& text)
{
    const std::size_t units = Utf16Length(text);
    WriteByte(0xFF);
    WriteUInt16(kUnicodeMarker);
    WriteLength(units);
    WriteInPlace(2 * units, [&text](std::uint8_t* out) { PutUtf16Le(text, out); });
}

void Archive::WriteString(const CompactText& text)
{
    const std::string* latin1 = text.Latin1();
    if (!latin1) {
        WriteString(text.Wide());
        return;
    }
    WriteByte(0xFF);
    WriteUInt16(kUnicodeMarker);
    WriteLength(latin1->size());
    // Every character is one UTF-16 unit whose high byte is 0.
    WriteInPlace(2 * latin1->size(), [latin1](std::uint8_t* unit) {
        for (const char c : *latin1) {
            unit[0] = static_cast<std::uint8_t>(c);
            unit += 2;
        }
    });
}

void Archive::WriteNarrowString(const std::string& text)
{
    WriteLength(text.size());
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    HandOnFullBlock();
}

void Archive::WriteBytes(std::span<const std::uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    HandOnFullBlock();
}

void Archive::RequireBytes(std::uint64_t count) const
{
    if (count > Remaining())
        throw ArchiveException(m_path);
}

const std::uint8_t* Archive::Take(std::uint64_t count)
{
    RequireBytes(count);
    if (count > Held()) {
        Fetch(static_cast<std::size_t>(count));
        RequireBytes(count);  // the source may have ended early
    }
    const std::uint8_t* start = m_bytes.data() + m_position;
    m_position += count;
    return start;
}

std::uint8_t Archive::ReadByte() { return *Take(1); }

std::uint16_t Archive::ReadUInt16()
{
    const std::uint8_t* p = Take(2);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Archive::ReadUInt32()
{
    const std::uint8_t* p = Take(4);
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

std::int32_t Archive::ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }

std::uint64_t Archive::ReadUInt64()
{
    const std::uint8_t* p = Take(8);
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

double Archive::ReadDouble() { return std::bit_cast<double>(ReadUInt64()); }

// The length ladder once its first byte has been read.
std::uint64_t Archive::ReadLengthAfterFirstByte(std::uint8_t first)
{
    if (first != 0xFF)
        return first;
    const std::uint16_t word = ReadUInt16();
    if (word != 0xFFFF)
        return word;
    const std::uint32_t dword = ReadUInt32();
    if (dword != 0xFFFFFFFF)
        return dword;
    return ReadUInt64();
}

// A string record starts with its length ladder; a Unicode record puts FF FE FF before it.
Archive::StringHeader Archive::ReadStringHeader()
{
    const std::uint8_t first = ReadByte();
    if (first != 0xFF)
        return {false, first};
    const std::uint16_t word = ReadUInt16();
    if (word == kUnicodeMarker)
        return {true, ReadLengthAfterFirstByte(ReadByte())};
    if (word != 0xFFFF)
        return {false, word};
    const std::uint32_t dword = ReadUInt32();
    return {false, dword != 0xFFFFFFFF ? dword : ReadUInt64()};
}

std::wstring Archive::TakeUtf16(std::uint64_t units)
{
    if (units > Remaining() / 2)
        throw ArchiveException(m_path);
    return Utf16LeBytesToWide(Take(units * 2), units);
}

std::string Archive::TakeNarrow(std::uint64_t length)
{
    const auto* bytes = reinterpret_cast<const char*>(Take(length));
    return std::string(bytes, length);
}

std::wstring Archive::ReadString()
{
    const StringHeader header = ReadStringHeader();
    return header.unicode ? TakeUtf16(header.length) : NarrowToWide(TakeNarrow(header.length));
}

CompactText Archive::ReadCompactString()
{
    const StringHeader header = ReadStringHeader();
    if (!header.unicode) {
        std::string narrow = TakeNarrow(header.length);
        // ASCII reads the same as UTF-8 and as Windows-1252.
        if (std::ranges::all_of(narrow, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return CompactText::FromLatin1(std::move(narrow));
        return CompactText(NarrowToWide(narrow));
    }
    if (header.length > Remaining() / 2)
        throw ArchiveException(m_path);
    const std::uint8_t* units = Take(header.length * 2);
    std::string latin1(header.length, '\0');
    for (std::size_t i = 0; i < header.length; ++i) {
        if (units[2 * i + 1] != 0)
            return CompactText(Utf16LeBytesToWide(units, header.length));
        latin1[i] = static_cast<char>(units[2 * i]);
    }
    return CompactText::FromLatin1(std::move(latin1));
}

std::string Archive::ReadNarrowString()
{
    const StringHeader header = ReadStringHeader();
    return header.unicode ? WideToNarrow(TakeUtf16(header.length)) : TakeNarrow(header.length);
}

}  // namespace platform
