#include "script/tokens/PackedTokenList.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// index, line, type and value: the fixed part of a token record, before its text.
constexpr std::size_t kFixedTokenBytes = 20;
constexpr std::uint32_t kRecordMark = 255;

// What a packed token starts with: which of its parts were foreseeable.
constexpr std::uint8_t kIndexIsPlace = 1;  // the index is the token's place in the list
constexpr std::uint8_t kValueIsZero = 2;   // the value's bits are all zero
constexpr std::uint8_t kValueIsWhole = 4;  // the value is a whole number from 1 to 2^32 - 1
// A token with neither value flag keeps its value's 8 bytes as they are, as one without the
// index flag keeps its index's 4 bytes.

std::uint32_t UInt32At(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
           | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t UInt64At(const std::uint8_t* p)
{
    return UInt32At(p) | (static_cast<std::uint64_t>(UInt32At(p + 4)) << 32);
}

std::uint64_t ZigZag(std::int64_t value)
{
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value)
{
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// The value as a whole number when it is one from 1 to 2^32 - 1 with exactly these bits.
std::optional<std::uint32_t> WholeValue(std::uint64_t bits)
{
    const double value = std::bit_cast<double>(bits);
    if (!(value >= 1.0 && value < 4294967296.0))
        return std::nullopt;
    const auto whole = static_cast<std::uint32_t>(value);
    if (std::bit_cast<std::uint64_t>(static_cast<double>(whole)) != bits)
        return std::nullopt;
    return whole;
}

// Packing writes into room that grows as needed and is kept for the next list, so that each
// packed list is copied once into room of exactly its size; unpacking writes a record into room
// of its known size.
class GrowingOut {
public:
    explicit GrowingOut(std::vector<std::uint8_t>& room) : m_room(room) {}
    // Room for that many more bytes; the Puts that follow need no check.
    void Reserve(std::size_t count)
    {
        if (m_room.size() - m_used < count)
            m_room.resize(std::max(2 * m_room.size(), m_used + count));
    }
    void Put(std::uint8_t byte) { m_room[m_used++] = byte; }
    void Put(const std::uint8_t* bytes, std::size_t count)
    {
        std::memcpy(m_room.data() + m_used, bytes, count);
        m_used += count;
    }
    std::size_t Used() const { return m_used; }

private:
    std::vector<std::uint8_t>& m_room;
    std::size_t m_used = 0;
};

struct WritingOut {
    std::uint8_t* next;
    void Put(std::uint8_t byte) { *next++ = byte; }
    void Put(const std::uint8_t* bytes, std::size_t count)
    {
        std::memcpy(next, bytes, count);
        next += count;
    }
};

// The most a packed token takes besides its text: flags, index, line, type, value and length.
constexpr std::size_t kLongestPackedToken = 1 + 4 + 5 + 5 + 8 + 3;

void PutVarint(GrowingOut& out, std::uint64_t value)
{
    for (; value >= 0x80; value >>= 7)
        out.Put(static_cast<std::uint8_t>(value | 0x80));
    out.Put(static_cast<std::uint8_t>(value));
}

// Packs the record at the start of the bytes into out; its length, or nothing when it is not
// whole and in the writer's form, and then cutShort says whether the bytes ran out first.
std::optional<std::size_t> PackRecord(std::span<const std::uint8_t> bytes, GrowingOut& out, bool& cutShort)
{
    const std::size_t size = bytes.size();
    const auto ranOut = [&cutShort] {
        cutShort = true;
        return std::nullopt;
    };
    if (size < 8)
        return ranOut();
    const std::uint8_t* data = bytes.data();
    const auto count = static_cast<std::int32_t>(UInt32At(data + 4));
    if (count < 0)
        return std::nullopt;  // read as no tokens, stored again as a count of 0
    out.Reserve(4 + 5);
    out.Put(data, 4);         // the list's valid flag
    PutVarint(out, static_cast<std::uint64_t>(count));
    std::size_t position = 8;
    std::int64_t line = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (size - position < kFixedTokenBytes + 1)
            return ranOut();
        const std::uint8_t* token = data + position;
        position += kFixedTokenBytes;
        std::size_t length = data[position];
        if (length < 0xFF) {
            position += 1;
        } else {
            if (size - position < 3)
                return ranOut();
            length = static_cast<std::size_t>(data[position + 1]) | (static_cast<std::size_t>(data[position + 2]) << 8);
            // A shorter text takes the one-byte prefix; 0xFFFE starts a wide record and 0xFFFF
            // a longer prefix, both left to the parser.
            if (length < 0xFF || length >= 0xFFFE)
                return std::nullopt;
            position += 3;
        }
        if (size - position < length + 4)
            return ranOut();
        const std::uint8_t* text = data + position;
        position += length;
        if (UInt32At(data + position) != kRecordMark)
            return std::nullopt;
        position += 4;

        const auto index = static_cast<std::int32_t>(UInt32At(token));
        const auto tokenLine = static_cast<std::int32_t>(UInt32At(token + 4));
        const auto type = static_cast<std::int32_t>(UInt32At(token + 8));
        const std::uint64_t valueBits = UInt64At(token + 12);
        const std::optional<std::uint32_t> whole = WholeValue(valueBits);
        out.Reserve(kLongestPackedToken + length);
        std::uint8_t flags = index == i ? kIndexIsPlace : 0;
        if (valueBits == 0)
            flags |= kValueIsZero;
        else if (whole)
            flags |= kValueIsWhole;
        out.Put(flags);
        if (!(flags & kIndexIsPlace))
            out.Put(token, 4);
        PutVarint(out, ZigZag(tokenLine - line));
        line = tokenLine;
        PutVarint(out, ZigZag(type));
        if (flags & kValueIsWhole)
            PutVarint(out, *whole);
        else if (!(flags & kValueIsZero))
            out.Put(token + 12, 8);
        PutVarint(out, length);
        out.Put(text, length);
    }
    return position;
}

std::uint64_t TakeVarint(const std::uint8_t*& next)
{
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *next++;
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return value;
    }
}

void PutUInt32(WritingOut& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.Put(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

std::optional<PackedTokenList> PackedTokenList::Pack(std::span<const std::uint8_t> bytes, bool* cutShort)
{
    // Room of the largest list packed so far on this thread, unless that was a very large one.
    constexpr std::size_t kRoomKept = 1 << 20;
    thread_local std::vector<std::uint8_t> room;
    GrowingOut out(room);
    bool ranOut = false;
    const std::optional<std::size_t> recordLength = PackRecord(bytes, out, ranOut);
    if (cutShort)
        *cutShort = ranOut;
    std::optional<PackedTokenList> packed;
    if (recordLength) {
        packed.emplace();
        packed->m_bytes.reset(new std::uint8_t[out.Used()]);
        std::memcpy(packed->m_bytes.get(), room.data(), out.Used());
        packed->m_recordLength = *recordLength;
    }
    if (room.size() > kRoomKept)
        std::vector<std::uint8_t>().swap(room);
    return packed;
}

std::vector<std::uint8_t> PackedTokenList::Record() const
{
    std::vector<std::uint8_t> record(m_recordLength);
    WriteRecord(record.data());
    return record;
}

void PackedTokenList::WriteRecord(std::uint8_t* record) const
{
    WritingOut out {record};
    const std::uint8_t* next = m_bytes.get();
    out.Put(next, 4);
    next += 4;
    const auto count = static_cast<std::uint32_t>(TakeVarint(next));
    PutUInt32(out, count);
    std::int64_t line = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t flags = *next++;
        if (flags & kIndexIsPlace) {
            PutUInt32(out, i);
        } else {
            out.Put(next, 4);
            next += 4;
        }
        line += UnZigZag(TakeVarint(next));
        PutUInt32(out, static_cast<std::uint32_t>(line));
        PutUInt32(out, static_cast<std::uint32_t>(UnZigZag(TakeVarint(next))));
        if (flags & (kValueIsZero | kValueIsWhole)) {
            const std::uint64_t bits =
                flags & kValueIsZero ? 0 : std::bit_cast<std::uint64_t>(static_cast<double>(TakeVarint(next)));
            PutUInt32(out, static_cast<std::uint32_t>(bits));
            PutUInt32(out, static_cast<std::uint32_t>(bits >> 32));
        } else {
            out.Put(next, 8);
            next += 8;
        }
        const auto length = static_cast<std::size_t>(TakeVarint(next));
        if (length < 0xFF) {
            out.Put(static_cast<std::uint8_t>(length));
        } else {
            out.Put(0xFF);
            out.Put(static_cast<std::uint8_t>(length));
            out.Put(static_cast<std::uint8_t>(length >> 8));
        }
        out.Put(next, length);
        next += length;
        PutUInt32(out, kRecordMark);
    }
}
