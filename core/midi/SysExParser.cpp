#include "core/midi/SysExParser.h"

#include "platform/files/TextEncoding.h"
#include "script/tokens/StringATokenizer.h"

#include <climits>

namespace {

// A number outside the 32-bit range becomes the smallest 32-bit integer, as the conversion of
// the processor does it; its low byte is then 0.
std::int32_t ToInt32(double value)
{
    if (!(value >= static_cast<double>(INT_MIN) && value < 2147483648.0))
        return INT_MIN;
    return static_cast<std::int32_t>(value);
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
