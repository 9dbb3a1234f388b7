// A token list kept packed must give exactly what parsing it at once gives: the same
// tokens, the same bytes when stored again, the same archive position and the same exception,
// for generated lists in the writer's own form and in every other form a reader accepts.
#include "script/tokens/StoredTokenList.h"

#include "platform/files/Archive.h"
#include "tests/support/SeededRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using platform::Archive;
using platform::ArchiveException;
using Bytes = std::vector<std::uint8_t>;

namespace {

using Random = testsupport::SeededRandom;

// How one record of a generated list is written.
enum class RecordForm { Writer, OtherMark, WideText, LongLengthPrefix };

// Short texts, and now and then (unless only short ones are asked for) one at the edges of the
// length prefixes.
std::string RandomText(Random& random, bool onlyShort)
{
    static const int kLengths[] = {0, 1, 3, 12, 15, 16, 40, 254, 255, 300, 65533, 65534, 70000};
    const int length = onlyShort || random.Below(4) != 0 ? random.Below(20) : kLengths[random.Below(std::size(kLengths))];
    std::string text(static_cast<std::size_t>(length), '\0');
    for (char& c : text)
        c = static_cast<char>(random.Below(5) == 0 ? 0 : 'a' + random.Below(26));  // zero bytes too
    return text;
}

// A value as compiled lists hold them (none, small whole numbers), one near their edges, or any
// bits, NaNs included.
std::uint64_t RandomValueBits(Random& random)
{
    static const double kValues[] = {0.0, -0.0, 1.0, 3.0, 127.0, 0.5, -1.0, 4294967295.0, 4294967296.0, 1e300};
    if (random.Below(3) == 0)
        return (std::uint64_t {random.Next()} << 40) ^ random.Next();
    return std::bit_cast<std::uint64_t>(kValues[random.Below(std::size(kValues))]);
}

// Most records as a compile writes them (the index is the record's place, lines rise slowly),
// some with any index and line.
void WriteRecord(Archive& ar, Random& random, RecordForm form, int place, std::int32_t& line, bool onlyShortTexts)
{
    ar.WriteInt32(random.Below(4) != 0 ? place : static_cast<std::int32_t>(random.Next() << 8));
    line = random.Below(4) != 0 ? line + random.Below(3) : static_cast<std::int32_t>(random.Next() << 8);
    ar.WriteInt32(line);
    ar.WriteInt32(random.Below(300) - 60);
    ar.WriteUInt64(RandomValueBits(random));
    const std::string text = RandomText(random, onlyShortTexts);
    if (form == RecordForm::WideText) {
        ar.WriteString(std::wstring(text.begin(), text.end()));
    } else if (form == RecordForm::LongLengthPrefix && text.size() < 0xFF) {
        ar.WriteByte(0xFF);
        ar.WriteUInt16(static_cast<std::uint16_t>(text.size()));
        ar.WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    } else {
        ar.WriteNarrowString(text);
    }
    ar.WriteInt32(form == RecordForm::OtherMark ? 7 : 255);
}

// A list of count records, one of them (when odd is set) in another form, then a tail that
// belongs to whatever comes after the list.
Bytes GeneratedList(Random& random, std::int32_t flag, std::int32_t storedCount, int records,
                    std::optional<RecordForm> odd, bool onlyShortTexts = false)
{
    Archive ar;
    ar.WriteInt32(flag);
    ar.WriteInt32(storedCount);
    const int oddAt = records > 0 ? random.Below(records) : -1;
    std::int32_t line = random.Below(3);
    for (int i = 0; i < records; ++i)
        WriteRecord(ar, random, odd && i == oddAt ? *odd : RecordForm::Writer, i, line, onlyShortTexts);
    ar.WriteInt32(0x12345678);
    return ar.Bytes();
}

struct Outcome {
    bool threw = false;
    std::uint64_t remaining = 0;
};

Outcome LoadPlain(CBasicTokenizer& tokenizer, const Bytes& bytes)
{
    Archive ar(bytes, "list.bin");
    Outcome outcome;
    try {
        tokenizer.SerializeTokens(ar);
    } catch (const ArchiveException&) {
        outcome.threw = true;
    }
    outcome.remaining = ar.Remaining();
    return outcome;
}

// From memory, or as from a file: through a window of that many bytes, filled 61 bytes at a
// time, so that a record runs past the bytes at hand.
Outcome LoadStored(StoredTokenList& list, const Bytes& bytes, std::size_t windowBytes = 0)
{
    std::size_t given = 0;
    Archive ar = windowBytes == 0 ? Archive(bytes, "list.bin")
                                  : Archive(
                                        [&](std::span<std::uint8_t> into) {
                                            const std::size_t piece = std::min({into.size(), bytes.size() - given, std::size_t {61}});
                                            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(given), piece, into.begin());
                                            given += piece;
                                            return piece;
                                        },
                                        bytes.size(), "list.bin", windowBytes);
    Outcome outcome;
    try {
        list.Serialize(ar);
    } catch (const ArchiveException&) {
        outcome.threw = true;
    }
    outcome.remaining = ar.Remaining();
    return outcome;
}

Bytes StorePlain(CBasicTokenizer& tokenizer)
{
    Archive ar;
    tokenizer.SerializeTokens(ar);
    return ar.Bytes();
}

Bytes StoreKept(StoredTokenList& list)
{
    Archive ar;
    list.Serialize(ar);
    return ar.Bytes();
}

void ExpectSameList(const CBasicTokenizer& got, const CBasicTokenizer& want)
{
    EXPECT_EQ(got.m_bListValid, want.m_bListValid);
    ASSERT_EQ(got.m_Tokens.size(), want.m_Tokens.size());
    for (std::size_t i = 0; i < want.m_Tokens.size(); ++i) {
        const _Token& a = got.m_Tokens[i];
        const _Token& b = want.m_Tokens[i];
        EXPECT_TRUE(a.type == b.type && a.index == b.index && a.line == b.line && a.text == b.text
                    && std::bit_cast<std::uint64_t>(a.value) == std::bit_cast<std::uint64_t>(b.value))
            << "token " << i;
    }
}

// Loads the bytes both ways and checks everything a caller can see.
void ExpectBothWaysAlike(const Bytes& bytes, std::size_t windowBytes = 0)
{
    CBasicTokenizer plain;
    const Outcome plainOutcome = LoadPlain(plain, bytes);
    StoredTokenList kept;
    const Outcome keptOutcome = LoadStored(kept, bytes, windowBytes);
    EXPECT_EQ(keptOutcome.threw, plainOutcome.threw);
    EXPECT_EQ(keptOutcome.remaining, plainOutcome.remaining);
    if (plainOutcome.threw)
        return;  // the command being read is dropped whole
    const Bytes want = StorePlain(plain);
    StoredTokenList copy;
    copy.CopyListFrom(kept);
    EXPECT_EQ(StoreKept(kept), want);  // before anything parses the kept record
    EXPECT_EQ(StoreKept(copy), want);
    ExpectSameList(kept.Tokenizer(), plain);
    ExpectSameList(copy.Tokenizer(), plain);
    EXPECT_EQ(StoreKept(kept), want);
}

TEST(StoredTokenListTest, GeneratedListsLoadStoreAndCopyAsParsingDoes)
{
    Random random {20261213};
    for (int round = 0; round < 60; ++round) {
        // Now and then a long list, with more words than a byte can number.
        const bool longList = round % 30 == 7;
        const int records = longList ? 300 + random.Below(200) : random.Below(40);
        const std::int32_t flag = round % 5 == 0 ? random.Below(7) - 3 : 1;
        SCOPED_TRACE("round " + std::to_string(round));
        // The writer's own form: kept as its bytes, also when read through a small window.
        const Bytes list = GeneratedList(random, flag, records, records, std::nullopt, longList);
        ExpectBothWaysAlike(list);
        ExpectBothWaysAlike(list, 1 + random.Below(200));
        // One record in a form the writer never gives: parsed at once.
        for (const RecordForm odd : {RecordForm::OtherMark, RecordForm::WideText, RecordForm::LongLengthPrefix})
            ExpectBothWaysAlike(GeneratedList(random, flag, records, records, odd));
        // A count that is negative, or larger than the records that follow.
        ExpectBothWaysAlike(GeneratedList(random, flag, -1 - random.Below(3), records, std::nullopt));
        ExpectBothWaysAlike(GeneratedList(random, flag, records + 1 + random.Below(3), records, std::nullopt));
        // Cut anywhere.
        const Bytes whole = GeneratedList(random, flag, records, records, std::nullopt);
        const Bytes cut(whole.begin(), whole.begin() + random.Below(static_cast<int>(whole.size())));
        ExpectBothWaysAlike(cut);
        ExpectBothWaysAlike(cut, 1 + random.Below(200));
    }
}

TEST(StoredTokenListTest, KeptRecordReplacesTheListTheTokenizerHeld)
{
    Random random {7};
    StoredTokenList list;
    list.Tokenizer().Compile("bRkPtN 0 x = 1");
    const Bytes bytes = GeneratedList(random, 1, 5, 5, std::nullopt);
    LoadStored(list, bytes);
    CBasicTokenizer plain;
    plain.Compile("bRkPtN 0 x = 1");
    LoadPlain(plain, bytes);
    ExpectSameList(list.Tokenizer(), plain);

    // Copying a list that was never loaded or compiled empties the copy's list, as CopyTokenList does.
    StoredTokenList empty;
    list.CopyListFrom(empty);
    EXPECT_EQ(list.Tokenizer().m_bListValid, 0);
    EXPECT_TRUE(list.Tokenizer().m_Tokens.empty());
    EXPECT_EQ(StoreKept(list), Bytes(8, 0));
}

TEST(StoredTokenListTest, PackedListCoversTheWholeRecordAndNoMore)
{
    CBasicTokenizer compiled;
    compiled.Compile("bRkPtN 0 x = \"abc\" + 12 * 0.5");
    Bytes bytes = StorePlain(compiled);
    const Bytes record = bytes;
    bytes.insert(bytes.end(), {0x78, 0x56, 0x34, 0x12});  // what follows the list
    const std::optional<PackedTokenList> packed = PackedTokenList::Pack(bytes);
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->RecordLength(), record.size());
    EXPECT_EQ(packed->Record(), record);
    EXPECT_EQ(PackedTokenList::Pack(Bytes {1, 0, 0, 0, 0, 0, 0, 0})->Record(), Bytes({1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(PackedTokenList::Pack(Bytes {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(PackedTokenList::Pack(Bytes {1, 0, 0, 0, 0}));
}

}  // namespace
