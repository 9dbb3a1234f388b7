// Compact text gives back exactly the wide text put in, and the archive stores and loads it with
// exactly the bytes and the text of the wide path, over generated texts of every kind of
// character.
#include "platform/files/Archive.h"
#include "platform/files/CompactText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using platform::Archive;
using platform::CompactText;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Characters of every kind the text can hold: ASCII, the upper half of Latin-1, the rest of
// the basic plane, the planes above it, lone surrogates and zero.
std::wstring GeneratedText(std::mt19937& random, std::size_t length)
{
    const wchar_t samples[] = {L'a', L'Z', L'\n', L'\0', L'\x7F', L'\x80', L'\xE4', L'\xFF', L'\x100',
                               L'\x20AC', L'\xD800', L'\xDC00', L'\xFFFF', static_cast<wchar_t>(0x1F600)};
    // Most texts hold only characters that fit one byte, as nearly all stored texts do.
    const bool oneByte = random() % 2 == 0;
    std::wstring text;
    for (std::size_t i = 0; i < length; ++i) {
        const wchar_t c = random() % 4 == 0 ? samples[random() % std::size(samples)] : static_cast<wchar_t>(0x20 + random() % 0x5F);
        text += oneByte && static_cast<std::uint32_t>(c) > 0xFF ? L'q' : c;
    }
    return text;
}

}  // namespace

TEST(CompactText, GivesBackTheTextAndStoresAndLoadsItAsWideTextDoes)
{
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        const std::wstring text = GeneratedText(random, random() % (round < 380 ? 40 : 70000));
        const CompactText compact(text);
        ASSERT_EQ(compact.Wide(), text) << "round " << round;
        EXPECT_EQ(compact.size(), text.size());
        EXPECT_TRUE(compact == text);
        EXPECT_EQ(compact.WidePrefix(10), text.substr(0, 10));
        EXPECT_EQ(compact.Latin1() != nullptr, std::ranges::all_of(text, [](wchar_t c) { return static_cast<std::uint32_t>(c) < 0x100; }));

        Archive wide;
        wide.WriteString(text);
        Archive fromCompact;
        fromCompact.WriteString(compact);
        ASSERT_EQ(fromCompact.Bytes(), wide.Bytes()) << "round " << round;

        Archive in(wide.Bytes(), "x");
        Archive inCompact(wide.Bytes(), "x");
        // Not always the text written: two lone surrogates in a row read back as one pair.
        const std::wstring expected = in.ReadString();
        const CompactText loaded = inCompact.ReadCompactString();
        EXPECT_EQ(loaded.Wide(), expected) << "round " << round;
        EXPECT_TRUE(loaded == CompactText(expected));
        EXPECT_EQ(inCompact.Remaining(), 0u);
    }
}

TEST(CompactText, NarrowRecordsLoadAsReadStringReadsThem)
{
    const std::string cases[] = {"", "plain ASCII", "\xC3\xA4 UTF-8 \xE2\x82\xAC", "\xE4\x80 Windows-1252", std::string("a\0b", 3)};
    for (const std::string& narrow : cases) {
        Archive out;
        out.WriteNarrowString(narrow);
        Archive in(out.Bytes(), "x");
        Archive inCompact(out.Bytes(), "x");
        EXPECT_EQ(inCompact.ReadCompactString().Wide(), in.ReadString()) << narrow;
    }
}

TEST(CompactText, ACutRecordThrowsAsReadStringDoes)
{
    Archive out;
    out.WriteString(CompactText(std::wstring(300, L'k')));
    for (const std::size_t keep : {std::size_t{0}, std::size_t{2}, std::size_t{5}, out.Bytes().size() - 1}) {
        Archive in(Bytes(out.Bytes().begin(), out.Bytes().begin() + static_cast<std::ptrdiff_t>(keep)), "x");
        EXPECT_THROW(in.ReadCompactString(), platform::ArchiveException) << keep;
    }
}
