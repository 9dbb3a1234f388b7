#include "platform/files/TextEncoding.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextEncoding, NarrowTextIsUtf8WithAWindows1252Fallback)
{
    struct Case {
        std::string narrow;
        std::wstring wide;
    };
    const Case cases[] = {
        {"", L""},
        {"plain", L"plain"},
        {"\xC3\xA4\xE2\x82\xAC", L"\u00E4\u20AC"},
        {"\xF0\x9F\x8E\xB9", L"\U0001F3B9"},
        {"caf\xE9", L"caf\u00E9"},                // a lone Latin-1 byte: not UTF-8
        {"\x80\x9F", L"\u20AC\u0178"},            // 1252's own letters in 0x80..0x9F
        {"\xED\xA0\x80", L"\u00ED\u00A0\u20AC"},  // an encoded surrogate is not UTF-8
        {"\xC0\xAF", L"\u00C0\u00AF"},            // an overlong form is not UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(NarrowToWide(c.narrow), c.wide) << c.narrow;
    EXPECT_EQ(WideToNarrow(L"\u00E4\u20AC\U0001F3B9"), "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8E\xB9");
}

TEST(TextEncoding, Utf16KeepsPairsAndLoneSurrogates)
{
    const std::u16string units = {u'a', 0xD83C, 0xDFB9, 0xDC00, u'b', 0xD800};
    const std::wstring wide = Utf16ToWide(units);
    EXPECT_EQ(wide, (std::wstring{L'a', static_cast<wchar_t>(0x1F3B9), static_cast<wchar_t>(0xDC00), L'b',
                                  static_cast<wchar_t>(0xD800)}));
    EXPECT_EQ(WideToUtf16(wide), units);
    EXPECT_EQ(Utf16Length(wide), units.size());

    const std::vector<std::uint8_t> bytes = WideToUtf16LeBytes(L"A\u20AC");
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x41, 0x00, 0xAC, 0x20}));
    EXPECT_EQ(Utf16LeBytesToWide(bytes.data(), 2), L"A\u20AC");
}
