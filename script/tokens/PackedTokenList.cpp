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
constexpr std::uint8_t kSameLine = 8;      // on the line of the token before
constexpr std::uint8_t kNextLine = 16;     // on the line after it
// A token with neither value flag keeps its value's 8 bytes as they are, as one without the
// index flag keeps its index's 4 bytes, and one with neither line flag the difference of its
// line from the line before.
//
// A token's type and text make its word, and a list uses few words many times: each word is
// kept once, in the list's dictionary in front of its tokens, and a token names its word by its
// place there. A packed list: the valid flag's 4 bytes, the count of tokens, the count of
// words, each word (its type and the length of its text, then the text), then the tokens (the
// flags, the index when it is not the place, the line's difference when no line flag tells
// it, the word's place, the value when no value flag tells it). Numbers are varints, and
// signed ones zigzagged.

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

// The most a packed token takes: flags, index, line, word and value.
constexpr std::size_t kLongestPackedToken = 1 + 4 + 5 + 5 + 8;
// The most a word takes besides its text: type and length.
constexpr std::size_t kLongestWordHead = 5 + 3;
// The most the counts in front of the dictionary take.
constexpr std::size_t kLongestListHead = 4 + 5 + 5;

struct Word {
    std::int32_t type;
    const std::uint8_t* text;
    std::size_t length;
};

// The words of the list being packed, in the order they first come, found again by their type
// and text through a table of their places.
class WordTable {
public:
    void Clear()
    {
        m_words.clear();
        m_slots.assign(kFirstSlots, kFree);
    }
    // The word's place, given it now when it is new.
    std::uint32_t PlaceOf(const Word& word)
    {
        if (2 * (m_words.size() + 1) > m_slots.size())
            Grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = Hash(word) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t place = m_slots[slot];
            if (place == kFree) {
                m_slots[slot] = static_cast<std::uint32_t>(m_words.size());
                m_words.push_back(word);
                return m_slots[slot];
            }
            const Word& held = m_words[place];
            if (SameWord(held, word))
                return place;
        }
    }
    const std::vector<Word>& Words() const { return m_words; }
    // Gives back the room of a very large list's words.
    void Trim()
    {
        if (m_slots.size() > kSlotsKept)
            *this = WordTable();
    }

private:
    static constexpr std::uint32_t kFree = 0xFFFFFFFF;
    static constexpr std::size_t kFirstSlots = 256;
    static constexpr std::size_t kSlotsKept = 1 << 16;

    // Texts are short: a loop compares them faster than a call would.
    static bool SameWord(const Word& a, const Word& b)
    {
        if (a.type != b.type || a.length != b.length)
            return false;
        for (std::size_t i = 0; i < a.length; ++i) {
            if (a.text[i] != b.text[i])
                return false;
        }
        return true;
    }
    static std::size_t Hash(const Word& word)
    {
        std::uint64_t hash = 14695981039346656037ull ^ static_cast<std::uint32_t>(word.type);
        for (std::size_t i = 0; i < word.length; ++i)
            hash = (hash ^ word.text[i]) * 1099511628211ull;
        return static_cast<std::size_t>(hash ^ (hash >> 29));
    }
    void Grow()
    {
        m_slots.assign(2 * m_slots.size(), kFree);
        const std::size_t mask = m_slots.size() - 1;
        for (std::uint32_t place = 0; place < m_words.size(); ++place) {
            std::size_t slot = Hash(m_words[place]) & mask;
            while (m_slots[slot] != kFree)
                slot = (slot + 1) & mask;
            m_slots[slot] = place;
        }
    }

    std::vector<Word> m_words;
    std::vector<std::uint32_t> m_slots;
};

void PutVarint(GrowingOut& out, std::uint64_t value)
{
    for (; value >= 0x80; value >>= 7)
        out.Put(static_cast<std::uint8_t>(value | 0x80));
    out.Put(static_cast<std::uint8_t>(value));
}

// Packs the tokens of the record at the start of the bytes into out, their words into the
// table; the record's length, or nothing when it is not whole and in the writer's form, and then
// cutShort says whether the bytes ran out first.
std::optional<std::size_t> PackRecord(std::span<const std::uint8_t> bytes, GrowingOut& out, WordTable& words,
                                      bool& cutShort)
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
        out.Reserve(kLongestPackedToken);
        std::uint8_t flags = index == i ? kIndexIsPlace : 0;
        if (valueBits == 0)
            flags |= kValueIsZero;
        else if (whole)
            flags |= kValueIsWhole;
        if (tokenLine == line)
            flags |= kSameLine;
        else if (tokenLine == line + 1)
            flags |= kNextLine;
        out.Put(flags);
        if (!(flags & kIndexIsPlace))
            out.Put(token, 4);
        if (!(flags & (kSameLine | kNextLine)))
            PutVarint(out, ZigZag(tokenLine - line));
        line = tokenLine;
        PutVarint(out, words.PlaceOf({type, text, length}));
        if (flags & kValueIsWhole)
            PutVarint(out, *whole);
        else if (!(flags & kValueIsZero))
            out.Put(token + 12, 8);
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
    thread_local std::vector<std::uint8_t> tokenRoom;
    thread_local std::vector<std::uint8_t> headRoom;
    thread_local WordTable words;
    GrowingOut tokens(tokenRoom);
    words.Clear();
    bool ranOut = false;
    const std::optional<std::size_t> recordLength = PackRecord(bytes, tokens, words, ranOut);
    if (cutShort)
        *cutShort = ranOut;
    std::optional<PackedTokenList> packed;
    if (recordLength) {
        GrowingOut head(headRoom);
        head.Reserve(kLongestListHead);
        head.Put(bytes.data(), 4);  // the list's valid flag
        PutVarint(head, UInt32At(bytes.data() + 4));
        PutVarint(head, words.Words().size());
        for (const Word& word : words.Words()) {
            head.Reserve(kLongestWordHead + word.length);
            PutVarint(head, ZigZag(word.type));
            PutVarint(head, word.length);
            head.Put(word.text, word.length);
        }
        packed.emplace();
        packed->m_bytes.reset(new std::uint8_t[head.Used() + tokens.Used()]);
        std::memcpy(packed->m_bytes.get(), headRoom.data(), head.Used());
        // An empty list has no room to copy from, and memcpy takes no null source even for nothing.
        if (tokens.Used() > 0)
            std::memcpy(packed->m_bytes.get() + head.Used(), tokenRoom.data(), tokens.Used());
        packed->m_recordLength = *recordLength;
    }
    for (std::vector<std::uint8_t>* room : {&tokenRoom, &headRoom}) {
        if (room->size() > kRoomKept)
            std::vector<std::uint8_t>().swap(*room);
    }
    words.Trim();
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
    std::vector<Word> words(static_cast<std::size_t>(TakeVarint(next)));
    for (Word& word : words) {
        word.type = static_cast<std::int32_t>(UnZigZag(TakeVarint(next)));
        word.length = static_cast<std::size_t>(TakeVarint(next));
        word.text = next;
        next += word.length;
    }
    std::int64_t line = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t flags = *next++;
        if (flags & kIndexIsPlace) {
            PutUInt32(out, i);
        } else {
            out.Put(next, 4);
            next += 4;
        }
        if (flags & kNextLine)
            ++line;
        else if (!(flags & kSameLine))
            line += UnZigZag(TakeVarint(next));
        PutUInt32(out, static_cast<std::uint32_t>(line));
        const Word& word = words[static_cast<std::size_t>(TakeVarint(next))];
        PutUInt32(out, static_cast<std::uint32_t>(word.type));
        if (flags & (kValueIsZero | kValueIsWhole)) {
            const std::uint64_t bits =
                flags & kValueIsZero ? 0 : std::bit_cast<std::uint64_t>(static_cast<double>(TakeVarint(next)));
            PutUInt32(out, static_cast<std::uint32_t>(bits));
            PutUInt32(out, static_cast<std::uint32_t>(bits >> 32));
        } else {
            out.Put(next, 8);
            next += 8;
        }
        if (word.length < 0xFF) {
            out.Put(static_cast<std::uint8_t>(word.length));
        } else {
            out.Put(0xFF);
            out.Put(static_cast<std::uint8_t>(word.length));
            out.Put(static_cast<std::uint8_t>(word.length >> 8));
        }
        out.Put(word.text, word.length);
        PutUInt32(out, kRecordMark);
    }
}
