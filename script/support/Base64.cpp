#include "script/support/Base64.h"

#include "script/interpreter/TextPace.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::string_view g_Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';

// White space as the C library's isspace sees it in the C locale.
std::string_view Trim(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

int Base64CharIndex(char c)
{
    const std::size_t at = g_Base64Alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

namespace {

// The whole groups of a long text go this many at a time between two counts of the pace.
constexpr std::size_t kGroupsPerPiece = TextPace::kPiece / 4;

void AppendEncoded(std::string& out, std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // count bytes give count + 1 characters; the rest of the four are padding.
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= count ? g_Base64Alphabet[(group >> (18 - 6 * k)) & 63] : kPad;
    }
}

void AppendDecoded(std::string& out, std::string_view text)
{
    std::uint32_t group = 0;
    std::size_t count = 0;
    for (const char c : text) {
        const int value = Base64CharIndex(c);
        if (value < 0)
            break;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++count == 4) {
            out += static_cast<char>(group >> 16);
            out += static_cast<char>(group >> 8);
            out += static_cast<char>(group);
            group = 0;
            count = 0;
        }
    }
    // A final group of two or three characters gives one or two bytes.
    if (count >= 2) {
        group <<= 6 * (4 - count);
        out += static_cast<char>(group >> 16);
        if (count == 3)
            out += static_cast<char>(group >> 8);
    }
}

// Encodes or decodes the text in pieces of whole groups (three bytes, four characters), each
// counted, into a result given its full room first.
template <typename AppendGroups>
std::string InPieces(std::string_view text, std::size_t groupSize, std::uint64_t resultSize, AppendGroups append,
                     TextPace& pace)
{
    std::string out;
    TextPace::Reserve(out, resultSize);
    const std::size_t piece = kGroupsPerPiece * groupSize;
    for (std::size_t at = 0; at < text.size(); at += piece) {
        append(out, text.substr(at, piece));
        pace.Step(piece);
    }
    return out;
}

}  // namespace

std::string Base64Encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    AppendEncoded(out, bytes);
    return out;
}

std::string Base64Decode(std::string_view text)
{
    std::string out;
    AppendDecoded(out, text);
    return out;
}

bool IsBase64(std::string_view text)
{
    text = Trim(text);
    if (text.size() % 4 != 0)
        return false;
    const std::size_t pad = std::min(text.find(kPad), text.size());
    if (text.size() - pad > 3)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i < pad ? Base64CharIndex(text[i]) < 0 : text[i] != kPad)
            return false;
    }
    return true;
}

std::string ConvertBase64(std::string_view text, int direction, TextPace& pace)
{
    if (direction != 0 && direction != -1)
        return InPieces(text, 3, (std::uint64_t{text.size()} + 2) / 3 * 4, AppendEncoded, pace);
    // The trimmed text is what was checked, so it is also what is decoded: leading blanks
    // would otherwise stop the decoder at once.
    text = Trim(text);
    if (!IsBase64(text))
        return {};
    std::string bytes = InPieces(text, 4, text.size() / 4 * 3, AppendDecoded, pace);
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    return bytes;
}
