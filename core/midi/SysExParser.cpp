#include "core/midi/SysExParser.h"

#include "platform/files/TextEncoding.h"
#include "script/tokens/StringATokenizer.h"

#include <algorithm>
#include <cctype>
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

std::optional<std::wstring> FindSysExTextProblem(const std::wstring& text)
{
    CStringATokenizer tokenizer;
    tokenizer.m_strText = platform::WideToNarrow(text);
    tokenizer.m_bEolSignificant = 0;
    for (int token = tokenizer.NextToken(); token != TT_EOF; token = tokenizer.NextToken()) {
        // The item as written: a word's or a text's own characters; a number's from where its
        // scan began up to the separator after it.
        std::string item = tokenizer.m_strToken;
        if (token == TT_INTEGER) {
            const int start = std::max(tokenizer.m_nTokenStart, 0);
            item = tokenizer.m_strText.substr(static_cast<std::size_t>(start),
                                              static_cast<std::size_t>(std::max(tokenizer.m_nReadPos - start, 0)));
            while (!item.empty() && !std::isalnum(static_cast<unsigned char>(item.back())))
                item.pop_back();
            while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front())))
                item.erase(item.begin());
        }
        const std::wstring quoted = L"\"" + platform::NarrowToWide(item) + L"\"";
        if (token == TT_WORD || token == TT_STRING)
            return L"The SysEx text holds " + quoted
                   + L", which is not a number and would not be sent. Write every byte as a number; hexadecimal "
                     L"numbers begin with \"0x\", as in 0xF0.";
        if (token == TT_INTEGER && tokenizer.m_dValue > 255)
            return L"The SysEx text holds " + quoted + L", which is above 255: every number is one byte, 0 to 255.";
    }
    return std::nullopt;
}
