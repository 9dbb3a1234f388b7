// Archive items against bytes written by hand from the record layouts.
#include "platform/files/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

using platform::Archive;
using platform::ArchiveException;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Utf16Of(const std::string& ascii)
{
    Bytes out;
    for (const char c : ascii) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0);
    }
    return out;
}

Bytes Concat(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace

TEST(Archive, IntegersAndDoublesAreLittleEndian)
{
    Archive out;
    out.WriteInt32(-2);
    out.WriteUInt16(0x1234);
    out.WriteByte(0xAB);
    out.WriteDouble(5.0);
    const Bytes expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0xAB, 0, 0, 0, 0, 0, 0, 0x14, 0x40};
    EXPECT_EQ(out.Bytes(), expected);

    Archive in(expected, "x");
    EXPECT_EQ(in.ReadInt32(), -2);
    EXPECT_EQ(in.ReadUInt16(), 0x1234);
    EXPECT_EQ(in.ReadByte(), 0xAB);
    EXPECT_EQ(in.ReadDouble(), 5.0);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(Archive, UnicodeStringRecordsUseTheLengthLadder)
{
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {7, {0xFF, 0xFE, 0xFF, 0x07}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}},
        {65533, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        const std::string ascii(c.length, 'k');
        Archive out;
        out.WriteString(std::wstring(ascii.begin(), ascii.end()));
        EXPECT_EQ(out.Bytes(), Concat(c.prefix, Utf16Of(ascii))) << "length " << c.length;

        Archive in(out.Bytes(), "x");
        EXPECT_EQ(in.ReadString(), std::wstring(ascii.begin(), ascii.end())) << "length " << c.length;
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(Archive, KeyOffIsStoredAsFourteenBytesAfterTheMarker)
{
    Archive out;
    out.WriteString(L"KEY_OFF");
    EXPECT_EQ(out.Bytes(), Concat({0xFF, 0xFE, 0xFF, 0x07}, Utf16Of("KEY_OFF")));
}

TEST(Archive, NarrowRecordsAreReadInPlaceOfTextAndTheOtherWayRound)
{
    Archive narrow;
    narrow.WriteNarrowString("abc");
    EXPECT_EQ(narrow.Bytes(), (Bytes{0x03, 'a', 'b', 'c'}));

    Archive asText(narrow.Bytes(), "x");
    EXPECT_EQ(asText.ReadString(), L"abc");

    // Bytes that are not UTF-8 come from old files in Windows-1252.
    Archive legacy(Bytes{0x02, 0xE4, 0x80}, "x");
    EXPECT_EQ(legacy.ReadString(), L"\u00E4\u20AC");

    Archive wide;
    wide.WriteString(L"\u00C4x");
    Archive asNarrow(wide.Bytes(), "x");
    EXPECT_EQ(asNarrow.ReadNarrowString(), "\xC3\x84x");
}

TEST(Archive, NarrowRecordsKeepZeroBytesAndLongLengths)
{
    const std::string text(std::string("a\0b", 3) + std::string(297, 'z'));
    Archive out;
    out.WriteNarrowString(text);
    EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().begin() + 3), (Bytes{0xFF, 0x2C, 0x01}));
    Archive in(out.Bytes(), "x");
    EXPECT_EQ(in.ReadNarrowString(), text);
}

TEST(Archive, ReadingPastTheEndNamesTheFile)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"short int", {0x01, 0x02}},
        {"string longer than the data", {0xFF, 0xFE, 0xFF, 0x05, 'a', 0}},
        {"narrow length of four gigabytes", {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"unicode length of a 64-bit size", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        Archive in(c.bytes, "/home/u/Documents/Padwright/Settings/settings.ini");
        try {
            if (c.bytes.size() == 2)
                in.ReadInt32();
            else
                in.ReadString();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ArchiveException& e) {
            EXPECT_STREQ(e.what(), "Attempted to access /home/u/Documents/Padwright/Settings/settings.ini past its end.")
                << c.what;
        }
    }
}

// A storing archive with a sink hands on, in order, exactly the bytes a plain one holds, over
// generated items of every kind that cross many block boundaries, and keeps no more than a
// block and an item.
TEST(Archive, StoringThroughASinkGivesTheSameBytes)
{
    Archive plain;
    Bytes handedOn;
    std::size_t largestBlock = 0;
    Archive streamed([&](std::span<const std::uint8_t> block) {
        handedOn.insert(handedOn.end(), block.begin(), block.end());
        largestBlock = std::max(largestBlock, block.size());
    });
    std::uint32_t state = 5;
    const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int i = 0; i < 60000; ++i) {
        const std::uint32_t n = next();
        for (Archive* ar : {&plain, &streamed}) {
            switch (n % 7) {
            case 0: ar->WriteByte(static_cast<std::uint8_t>(n >> 8)); break;
            case 1: ar->WriteUInt16(static_cast<std::uint16_t>(n >> 8)); break;
            case 2: ar->WriteInt32(static_cast<std::int32_t>(n)); break;
            case 3: ar->WriteDouble(static_cast<double>(n) / 7.0); break;
            case 4: ar->WriteString(std::wstring((n >> 8) % 300, L'x')); break;
            case 5: ar->WriteNarrowString(std::string((n >> 8) % 70000 * (n % 13 == 5), 'y')); break;
            default: ar->WriteBytes(Bytes((n >> 8) % 40, static_cast<std::uint8_t>(n))); break;
            }
        }
    }
    streamed.Flush();
    ASSERT_GT(plain.Bytes().size(), 3 * Archive::kSinkBlockBytes);
    EXPECT_EQ(handedOn, plain.Bytes());
    EXPECT_LT(largestBlock, Archive::kSinkBlockBytes + 70010);
    EXPECT_TRUE(streamed.Bytes().empty());
}

namespace {

// An archive over the bytes that reads them through a window of that many bytes, from a source
// that gives them in pieces of 1 to 97 bytes: the file reader's way, with every item crossing
// window and piece edges somewhere. It claims `claimed` bytes, or all of them.
Archive WindowedArchive(const Bytes& bytes, std::size_t windowBytes, std::optional<std::size_t> claimed = {})
{
    auto given = std::make_shared<std::size_t>(0);
    return Archive(
        [&bytes, given](std::span<std::uint8_t> into) {
            const std::size_t piece = std::min({into.size(), bytes.size() - *given, 1 + *given % 97});
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(*given), piece, into.begin());
            *given += piece;
            return piece;
        },
        claimed.value_or(bytes.size()), "x", windowBytes);
}

}  // namespace

// Loading through a window gives exactly the items loading from memory gives, with the same
// bytes remaining after each, and runs into the end of a source that gives less than it claimed
// where loading the shorter bytes from memory does.
TEST(Archive, LoadingThroughAWindowGivesTheSameItems)
{
    Archive out;
    std::uint32_t state = 11;
    const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    std::vector<int> kinds;
    for (int i = 0; i < 3000; ++i) {
        const std::uint32_t n = next();
        kinds.push_back(static_cast<int>(n % 6));
        switch (n % 6) {
        case 0: out.WriteByte(static_cast<std::uint8_t>(n >> 8)); break;
        case 1: out.WriteUInt16(static_cast<std::uint16_t>(n >> 8)); break;
        case 2: out.WriteInt32(static_cast<std::int32_t>(n)); break;
        case 3: out.WriteDouble(static_cast<double>(n) / 7.0); break;
        case 4: out.WriteString(std::wstring((n >> 8) % 300, static_cast<wchar_t>(L'a' + n % 26))); break;
        default: out.WriteNarrowString(std::string((n >> 8) % 1000 * (n % 13 == 5), 'y')); break;
        }
    }
    const Bytes& bytes = out.Bytes();
    const auto readItem = [](Archive& ar, int kind) -> std::wstring {
        switch (kind) {
        case 0: return std::to_wstring(ar.ReadByte());
        case 1: return std::to_wstring(ar.ReadUInt16());
        case 2: return std::to_wstring(ar.ReadInt32());
        case 3: return std::to_wstring(ar.ReadDouble());
        case 4: return ar.ReadString();
        default: return ar.ReadCompactString().Wide();
        }
    };
    for (const std::size_t window : {std::size_t {1}, std::size_t {100}, std::size_t {4096}}) {
        Archive plain(bytes, "x");
        Archive windowed = WindowedArchive(bytes, window);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            ASSERT_EQ(readItem(windowed, kinds[i]), readItem(plain, kinds[i])) << "window " << window << ", item " << i;
            ASSERT_EQ(windowed.Remaining(), plain.Remaining());
        }
        EXPECT_EQ(windowed.Remaining(), 0u);
    }

    // The bytes at hand: as many as wanted, or all that remain.
    Archive windowed = WindowedArchive(bytes, 100);
    windowed.Skip(50);
    EXPECT_GE(windowed.BytesAtHand(5000).size(), 5000u);
    EXPECT_TRUE(std::equal(bytes.begin() + 50, bytes.begin() + 5050, windowed.BytesAtHand(5000).begin()));
    windowed.Skip(bytes.size() - 60);
    EXPECT_EQ(windowed.BytesAtHand(5000).size(), 10u);

    // A source that ends before the bytes it claimed: a file cut while it is read.
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    Archive plainCut(cut, "x");
    Archive windowedCut = WindowedArchive(cut, 100, bytes.size());
    for (std::size_t i = 0;; ++i) {
        ASSERT_LT(i, kinds.size());
        std::optional<std::wstring> want;
        std::optional<std::wstring> got;
        try {
            want = readItem(plainCut, kinds[i]);
        } catch (const ArchiveException&) {
        }
        try {
            got = readItem(windowedCut, kinds[i]);
        } catch (const ArchiveException&) {
        }
        ASSERT_EQ(got, want) << "item " << i;
        if (!want)
            break;
    }
}
