#include "editor/text/RichTextFormat.h"

#include <algorithm>

namespace {

void AppendEscaped(std::string& rtf, wchar_t c)
{
    switch (c) {
    case L'\\':
    case L'{':
    case L'}':
        rtf += '\\';
        rtf += static_cast<char>(c);
        return;
    case L'\n':
        rtf += "\\par\n";
        return;
    case L'\t':
        rtf += "\\tab ";
        return;
    default:
        break;
    }
    if (c >= 0x20 && c < 0x80) {
        rtf += static_cast<char>(c);
        return;
    }
    if (c < 0x20)
        return;
    // Outside ASCII: UTF-16 units as signed numbers, each followed by "?" for readers without Unicode.
    auto unit = [&](int value) { rtf += "\\u" + std::to_string(static_cast<int16_t>(value)) + "?"; };
    if (c > 0xFFFF) {
        const int value = static_cast<int>(c) - 0x10000;
        unit(0xD800 + (value >> 10));
        unit(0xDC00 + (value & 0x3FF));
    } else {
        unit(static_cast<int>(c));
    }
}

}  // namespace

std::string RichTextOfRuns(const std::vector<RichTextRun>& runs, std::string_view fontName, int pointSize)
{
    std::vector<uint32_t> colours;
    for (const RichTextRun& run : runs) {
        if (std::find(colours.begin(), colours.end(), run.colour) == colours.end())
            colours.push_back(run.colour);
    }
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern " + std::string(fontName) + ";}}{\\colortbl;";
    for (uint32_t colour : colours) {
        rtf += "\\red" + std::to_string(colour & 0xFF) + "\\green" + std::to_string((colour >> 8) & 0xFF) + "\\blue" +
               std::to_string((colour >> 16) & 0xFF) + ";";
    }
    rtf += "}\n\\f0\\fs" + std::to_string(pointSize * 2) + " ";
    for (const RichTextRun& run : runs) {
        const size_t index = std::find(colours.begin(), colours.end(), run.colour) - colours.begin() + 1;
        rtf += "\\cf" + std::to_string(index) + " ";
        for (wchar_t c : run.text)
            AppendEscaped(rtf, c);
    }
    rtf += "}";
    return rtf;
}
