#include "editor/console/OutputColorCode.h"

#include <algorithm>
#include <cwctype>

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The field's value as the C library's string-to-integer conversion reads it: leading blanks,
// one sign, then digits up to the first other character; 0 when no digit follows.
int FieldValue(std::wstring_view field)
{
    size_t i = 0;
    while (i < field.size() && std::iswspace(field[i]))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == L'+' || field[i] == L'-'))
        negative = field[i++] == L'-';
    int value = 0;
    for (; i < field.size() && IsDigit(field[i]); ++i)
        value = value * 10 + (field[i] - L'0');
    return negative ? -value : value;
}

int PaletteIndex(std::wstring_view field)
{
    const int value = FieldValue(field);
    return value >= 0 && value < OUTPUT_PALETTE_SIZE ? value : -1;
}

}  // namespace

OutputColorCode ParseColorCode(std::wstring_view text)
{
    OutputColorCode code;
    const std::wstring_view rest = text.substr(1);
    if (rest.empty())
        return code;
    const size_t comma = rest.find(L',');
    if (comma == 1 || (comma == 2 && IsDigit(rest[1]))) {
        const std::wstring_view after = rest.substr(comma + 1);
        const size_t backLength = std::min<size_t>(after.size() >= 2 && IsDigit(after[1]) ? 2 : 1, after.size());
        code.foreground = PaletteIndex(rest.substr(0, comma));
        code.background = PaletteIndex(after.substr(0, backLength));
        code.length = 1 + comma + 1 + backLength;
        return code;
    }
    const size_t foreLength = rest.size() >= 2 && IsDigit(rest[1]) ? 2 : 1;
    code.foreground = PaletteIndex(rest.substr(0, foreLength));
    code.length = 1 + foreLength;
    return code;
}

std::wstring GetTrailingColorCode(std::wstring_view line)
{
    const size_t bel = line.rfind(OUTPUT_COLOR_ESCAPE);
    if (line.size() < 4 || bel == std::wstring_view::npos)
        return {};
    std::wstring code(1, OUTPUT_COLOR_ESCAPE);
    for (wchar_t c : line.substr(bel + 1, 5)) {
        if (IsDigit(c) || c == L',')
            code += c;
    }
    return code;
}

std::wstring PlainOutputLine(std::wstring_view line)
{
    if (line.size() >= 2 && line[0] == L'>')
        line.remove_prefix(1);
    std::wstring plain;
    plain.reserve(line.size());
    while (!line.empty()) {
        const size_t bel = line.find(OUTPUT_COLOR_ESCAPE);
        plain += line.substr(0, bel);
        if (bel == std::wstring_view::npos)
            break;
        line.remove_prefix(bel);
        line.remove_prefix(std::min(ParseColorCode(line).length, line.size()));
    }
    return plain;
}
