// Token lists in the macro files: records and whole lists against bytes written by hand.
#include "script/tokens/BasicTokenizer.h"

#include "platform/files/Archive.h"
#include "tests/script/TokenRendering.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using platform::Archive;
using platform::ArchiveException;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The integer 5 at index 3 on line 2 with an empty text.
const Bytes kIntegerFiveRecord = {
    0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x40, 0x00, 0xFF, 0x00, 0x00, 0x00,
};

// The word "abc" at index 4 on line 1 with the value 0.
const Bytes kWordAbcRecord = {
    0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFC, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x61, 0x62, 0x63, 0xFF, 0x00, 0x00, 0x00,
};

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes Store(CBasicTokenizer& tokenizer)
{
    Archive ar;
    tokenizer.SerializeTokens(ar);
    return ar.Bytes();
}

void Load(CBasicTokenizer& tokenizer, const Bytes& bytes)
{
    Archive ar(bytes, "tokens.bin");
    tokenizer.SerializeTokens(ar);
}

_Token LoadRecord(const Bytes& bytes)
{
    Archive ar(bytes, "token.bin");
    _Token token;
    token.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 0u);
    return token;
}

// A tokenizer that already holds a list, to show that loading replaces it.
CBasicTokenizer CompiledTokenizer()
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile("old list");
    return tokenizer;
}

}  // namespace

TEST(TokenListArchive, SingleRecordsMatchTheirBytes)
{
    _Token five;
    five.index = 3;
    five.line = 2;
    five.type = TT_INTEGER;
    five.value = 5;
    _Token word;
    word.index = 4;
    word.line = 1;
    word.type = TT_WORD;
    word.text = "abc";
    for (auto [token, bytes] : {std::pair{five, kIntegerFiveRecord}, std::pair{word, kWordAbcRecord}}) {
        Archive out;
        token.Serialize(out);
        EXPECT_EQ(out.Bytes(), bytes);

        const _Token loaded = LoadRecord(bytes);
        EXPECT_EQ(loaded.index, token.index);
        EXPECT_EQ(loaded.line, token.line);
        EXPECT_EQ(loaded.type, token.type);
        EXPECT_EQ(loaded.value, token.value);
        EXPECT_EQ(loaded.text, token.text);
    }
}

TEST(TokenListArchive, EmptyListIsEightZeroBytes)
{
    CBasicTokenizer empty;
    const Bytes bytes = Store(empty);
    EXPECT_EQ(bytes, Bytes(8, 0x00));

    CBasicTokenizer loaded = CompiledTokenizer();
    Load(loaded, bytes);
    EXPECT_TRUE(loaded.m_Tokens.empty());
    EXPECT_EQ(loaded.m_bListValid, 0);
}

TEST(TokenListArchive, CompileOfEmptyTextIsFlagAndTwoEndTokens)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile("");
    const Bytes expected = {
        0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
        // index 0, line 1, TT_EOF, 0.0, empty text, mark
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,
        // index 1
        0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(Store(tokenizer), expected);

    CBasicTokenizer loaded;
    Load(loaded, expected);
    EXPECT_EQ(loaded.m_bListValid, 1);
    EXPECT_EQ(tokentest::RenderList(loaded, true), "EOF@1 EOF@1");
}

TEST(TokenListArchive, LongTextsUseTheLengthLadder)
{
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    const Case cases[] = {{254, {0xFE}}, {255, {0xFF, 0xFF, 0x00}}, {300, {0xFF, 0x2C, 0x01}}};
    for (const Case& c : cases) {
        _Token token;
        token.type = TT_STRING;
        token.text = std::string(c.length, 'x');
        Archive out;
        token.Serialize(out);
        const Bytes& bytes = out.Bytes();
        ASSERT_EQ(bytes.size(), 20 + c.prefix.size() + c.length + 4) << c.length;
        EXPECT_EQ(Bytes(bytes.begin() + 20, bytes.begin() + 20 + c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(LoadRecord(bytes).text, token.text) << c.length;
    }
}

TEST(TokenListArchive, ReadsTheUnicodeStringForm)
{
    // The word "éA" with its text as UTF-16: FF FE FF, two units.
    const Bytes record = {
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFC, 0xFF, 0xFF, 0xFF,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0xFF, 0xFE, 0xFF, 0x02, 0xE9, 0x00, 0x41, 0x00,
        0xFF, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(LoadRecord(record).text, "\xC3\xA9" "A");
}

TEST(TokenListArchive, ZeroBytesInsideAStringAreKept)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile(std::string("\"a\0b\"", 5));
    ASSERT_EQ(tokenizer.m_Tokens[0].text, std::string("a\0b", 3));
    const Bytes bytes = Store(tokenizer);
    const Bytes text = {0x03, 0x61, 0x00, 0x62};
    EXPECT_EQ(Bytes(bytes.begin() + 8 + 20, bytes.begin() + 8 + 24), text);

    CBasicTokenizer loaded;
    Load(loaded, bytes);
    EXPECT_EQ(loaded.m_Tokens[0].text, std::string("a\0b", 3));
}

TEST(TokenListArchive, AnyRecordMarkIsAccepted)
{
    Bytes odd = kIntegerFiveRecord;
    odd[21] = 0x78;
    odd[22] = 0x56;
    odd[23] = 0x34;
    odd[24] = 0x12;
    CBasicTokenizer tokenizer;
    Load(tokenizer, Concat({{0x01, 0, 0, 0, 0x02, 0, 0, 0}, odd, kWordAbcRecord}));
    EXPECT_EQ(tokentest::RenderList(tokenizer, true), "i:5@2 w:abc@1");
    // Stored indices are kept as they are, not renumbered.
    EXPECT_EQ(tokenizer.m_Tokens[0].index, 3);
    EXPECT_EQ(tokenizer.m_Tokens[1].index, 4);
}

TEST(TokenListArchive, ShortDataKeepsTheTokensBeforeIt)
{
    const Bytes halfRecord(kWordAbcRecord.begin(), kWordAbcRecord.begin() + 14);
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t tokensKept;
        int flag;
    };
    const Case cases[] = {
        {"truncated second record", Concat({{0x01, 0, 0, 0, 0x03, 0, 0, 0}, kIntegerFiveRecord, halfRecord}), 1, 1},
        // A count far beyond the data is read record by record and runs into the end.
        {"huge count", Concat({{0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, kIntegerFiveRecord}), 1, 1},
        {"flag only", {0x01, 0, 0, 0}, 0, 1},
        {"nothing", {0x01, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        CBasicTokenizer tokenizer = CompiledTokenizer();
        EXPECT_THROW(Load(tokenizer, c.bytes), ArchiveException) << c.name;
        EXPECT_EQ(tokenizer.m_Tokens.size(), c.tokensKept) << c.name;
        EXPECT_EQ(tokenizer.m_bListValid, c.flag) << c.name;
    }
}

TEST(TokenListArchive, EmptyValidListFallsBackToTheText)
{
    for (const Bytes& bytes : {Bytes{0x01, 0, 0, 0, 0, 0, 0, 0}, Bytes{0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}}) {
        CBasicTokenizer tokenizer = CompiledTokenizer();
        Load(tokenizer, bytes);
        EXPECT_EQ(tokenizer.m_bListValid, 1);
        EXPECT_TRUE(tokenizer.m_Tokens.empty());
        tokenizer.SetText("word");
        tokenizer.Rewind();
        EXPECT_EQ(tokenizer.Next(), TT_WORD);
        EXPECT_EQ(tokenizer.m_strToken, "word");
    }
}

TEST(TokenListArchive, CompiledListsRoundTrip)
{
    CBasicTokenizer tokenizer;
    tokenizer.Compile("bRkPtY 0 #define N 3\nbRkPtN 1 for i = 1 to N\nbRkPtN 2 print \"a\\tb\", i >= 2.5\nbRkPtN 3 next");
    const Bytes bytes = Store(tokenizer);

    CBasicTokenizer loaded = CompiledTokenizer();
    Load(loaded, bytes);
    EXPECT_EQ(tokentest::RenderList(loaded, true), tokentest::RenderList(tokenizer, true));
    EXPECT_EQ(Store(loaded), bytes);
}
