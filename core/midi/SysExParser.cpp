#include "core/midi/SysExParser.h"

#include "platform/files/TextEncoding.h"
#include "script/tokens/StringATokenizer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>

namespace {

// A number outside the 32-bit range becomes the smallest 32-bit integer, as the conversion of
// the processor does it; its low byte is then 0.
std::int32_t ToInt32(double value)
{
    if (!(value >= static_cast<double>(INT_MIN) && value < 2147483648.0))
        return INT_MIN;
    return static_cast<std::int32_t>(value);
}

// A character that can be part of a number as written: digits, the letters of "0x" and "0b"
// numbers and of hexadecimal digits, and the decimal point.
bool IsNumberCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.';
}

std::uint8_t ToByte(std::int32_t value)
{
    return value > 255 ? std::uint8_t{255} : static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

std::vector<std::uint8_t> ParseSysExText(const std::wstring& text)
{
    CStringATokenizer tokenizer;
    tokenizer.m_strText = platform::WideToNarrow(text);
    tokenizer.m_bEolSignificant = 0;

    std::vector<std::uint8_t> bytes;
    for (int token = tokenizer.NextToken(); token != TT_EOF; token = tokenizer.NextToken()) {
        if (token == TT_INTEGER && bytes.size() < static_cast<std::size_t>(kSysExMaxBytes))
            bytes.push_back(ToByte(ToInt32(tokenizer.m_dValue)));
    }
    // The message always ends with one zero byte after the numbers.
    bytes.push_back(0x00);
    return bytes;
}

std::optional<std::wstring> FindSysExTextProblem(const std::wstring& text)
{
    CStringATokenizer tokenizer;
    tokenizer.m_strText = platform::WideToNarrow(text);
    tokenizer.m_bEolSignificant = 0;
    const std::string& all = tokenizer.m_strText;
    // Where the previous token ended, and where a "-" or "." token stood right before it: a
    // sign or a point written onto a number is dropped with the separators, so "-1" and ".5"
    // would go out as 1 and 5.
    std::size_t previousEnd = 0;
    std::optional<std::size_t> signOrPoint;
    int numbers = 0;
    for (int token = tokenizer.NextToken(); token != TT_EOF; token = tokenizer.NextToken()) {
        const std::size_t readPosition = static_cast<std::size_t>(std::max(tokenizer.m_nReadPos, 0));
        // The scan has read the byte after a number, a word or a "/", unless the text ended.
        const bool readAhead = tokenizer.m_nPeekChar >= 0;
        std::string item = tokenizer.m_strToken;
        if (token == TT_INTEGER || token == TT_REAL) {
            const std::size_t end = readPosition - (readAhead ? 1 : 0);
            std::size_t start = end;
            while (start > previousEnd && IsNumberCharacter(all[start - 1]))
                --start;
            if (signOrPoint && *signOrPoint + 1 == start)
                start = *signOrPoint;
            item = all.substr(start, end - start);
        }
        const std::wstring quoted = L"\"" + platform::NarrowToWide(item) + L"\"";
        if (token == TT_WORD || token == TT_STRING)
            return L"The SysEx text holds " + quoted
                   + L", which is not a number and would not be sent. Write every byte as a number; hexadecimal "
                     L"numbers begin with \"0x\", as in 0xF0.";
        if (token == TT_INTEGER || token == TT_REAL) {
            if (token == TT_REAL || item.front() == '.')
                return L"The SysEx text holds " + quoted
                       + L", which is not a whole number and would not be sent as written: every number is one "
                         L"byte, 0 to 255.";
            if (item.front() == '-')
                return L"The SysEx text holds " + quoted + L", which is below 0: every number is one byte, 0 to 255.";
            if (tokenizer.m_dValue > 255)
                return L"The SysEx text holds " + quoted + L", which is above 255: every number is one byte, 0 to 255.";
            if (++numbers > kSysExMaxBytes)
                return L"The SysEx text holds more than " + std::to_wstring(kSysExMaxBytes) + L" numbers: " + quoted
                       + L" and every number after it would not be sent, as the message takes at most "
                       + std::to_wstring(kSysExMaxBytes) + L" bytes.";
        }
        // A blank read after the token counts as its end: the next token begins later anyway.
        previousEnd = readPosition - (readAhead && tokenizer.m_nPeekChar != ' ' ? 1 : 0);
        signOrPoint.reset();
        if (token == '-' || token == '.')
            signOrPoint = previousEnd - 1;
    }
    return std::nullopt;
}
