#include "platform/files/TextEncoding.h"

#include <array>

namespace platform {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

bool IsSurrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Decodes one UTF-8 sequence at bytes[i]; returns its length, or 0 when it is not valid
// (overlong forms, surrogates and values above U+10FFFF are not valid).
std::size_t DecodeUtf8(std::string_view bytes, std::size_t i, std::uint32_t& codePoint)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    std::uint32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || IsSurrogate(codePoint))
        return 0;
    return length;
}

void AppendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones map to themselves.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

bool IsValidUtf8(std::string_view bytes)
{
    std::uint32_t c;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = DecodeUtf8(bytes, i, c);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::wstring Cp1252ToWide(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += (b >= 0x80 && b <= 0x9F) ? static_cast<wchar_t>(kCp1252High[b - 0x80]) : static_cast<wchar_t>(b);
    }
    return out;
}

std::wstring NarrowToWide(std::string_view narrow)
{
    if (!IsValidUtf8(narrow))
        return Cp1252ToWide(narrow);
    std::wstring out;
    out.reserve(narrow.size());
    std::uint32_t c;
    for (std::size_t i = 0; i < narrow.size();) {
        i += DecodeUtf8(narrow, i, c);
        out += static_cast<wchar_t>(c);
    }
    return out;
}

std::string WideToNarrow(std::wstring_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (const wchar_t ch : wide) {
        auto c = static_cast<std::uint32_t>(ch);
        if (IsSurrogate(c) || c > 0x10FFFF)
            c = kReplacement;
        AppendUtf8(out, c);
    }
    return out;
}

namespace {

// UTF-16 units, given one at a time by their place, to wide text.
template <typename UnitAt>
std::wstring JoinedUtf16(std::size_t count, UnitAt unit)
{
    std::wstring out(count, L'\0');
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            out[length++] = static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            out[length++] = static_cast<wchar_t>(u);
        }
    }
    out.resize(length);
    return out;
}

}  // namespace

std::wstring Utf16ToWide(const std::u16string& units)
{
    return JoinedUtf16(units.size(), [&units](std::size_t i) { return static_cast<std::uint32_t>(units[i]); });
}

namespace {

// Wide text to UTF-16 units, handed to put one at a time; a value above U+10FFFF becomes U+FFFD.
template <typename Put>
void SplitToUtf16(std::wstring_view wide, Put put)
{
    for (const wchar_t ch : wide) {
        auto c = static_cast<std::uint32_t>(ch);
        if (c > 0x10FFFF)
            c = kReplacement;
        if (c >= 0x10000) {
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
}

}  // namespace

std::u16string WideToUtf16(std::wstring_view wide)
{
    std::u16string out;
    out.reserve(wide.size());
    SplitToUtf16(wide, [&out](std::uint32_t unit) { out += static_cast<char16_t>(unit); });
    return out;
}

std::wstring Utf16LeBytesToWide(const std::uint8_t* bytes, std::size_t unitCount)
{
    return JoinedUtf16(unitCount, [bytes](std::size_t i) { return static_cast<std::uint32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); });
}

void PutUtf16Le(std::wstring_view wide, std::uint8_t* out)
{
    SplitToUtf16(wide, [&out](std::uint32_t unit) {
        *out++ = static_cast<std::uint8_t>(unit);
        *out++ = static_cast<std::uint8_t>(unit >> 8);
    });
}

std::vector<std::uint8_t> WideToUtf16LeBytes(std::wstring_view wide)
{
    std::vector<std::uint8_t> out(2 * Utf16Length(wide));
    PutUtf16Le(wide, out.data());
    return out;
}

std::size_t Utf16Length(std::wstring_view wide)
{
    std::size_t length = 0;
    for (const wchar_t ch : wide)
        length += (static_cast<std::uint32_t>(ch) >= 0x10000 && static_cast<std::uint32_t>(ch) <= 0x10FFFF) ? 2 : 1;
    return length;
}

}  // namespace platform
