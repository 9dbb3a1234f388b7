#include "editor/syntax/SyntaxStyler.h"

#include <algorithm>
#include <cctype>

namespace {

// The text control keeps style numbers 32 to 39 for itself (default, line numbers, braces...),
// and style numbers are bytes.
constexpr int FirstReservedStyle = 32;
constexpr int LastReservedStyle = 39;
constexpr int LastStyle = 255;

bool EqualsNoCase(std::string_view text, std::string_view upper)
{
    return std::equal(text.begin(), text.end(), upper.begin(), upper.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

bool EndsLink(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == '<' || c == '>';
}

}  // namespace

SyntaxStyler::SyntaxStyler(const SyntaxSettings& settings)
    : m_Settings(settings)
    , m_Styles(1)
{
}

int SyntaxStyler::BlockStyle(const ColorBlock& block) { return StyleOf({block.color, block.backColor, false}); }

int SyntaxStyler::StyleOf(const StyleColors& colors)
{
    if (colors == StyleColors{})
        return DefaultStyle;
    const auto found = std::find(m_Styles.begin(), m_Styles.end(), colors);
    if (found != m_Styles.end())
        return static_cast<int>(found - m_Styles.begin());
    int number = static_cast<int>(m_Styles.size());
    if (number == FirstReservedStyle) {
        m_Styles.resize(LastReservedStyle + 1);
        number = LastReservedStyle + 1;
    }
    // More colours than styles: the rest stay plain rather than overwrite another colour.
    if (number > LastStyle)
        return DefaultStyle;
    m_Styles.push_back(colors);
    return number;
}

bool SyntaxStyler::StartsBlock(std::string_view line, size_t at, const ColorBlock& block) const
{
    const std::string_view start = block.start;
    if (start.empty() || line.size() - at < start.size())
        return false;
    const std::string_view here = line.substr(at, start.size());
    if (block.caseSensitive ? here != start : !EqualsNoCase(here, start))
        return false;
    if (!block.wholeWord)
        return true;
    const size_t after = at + start.size();
    return (at == 0 || IsDelimiter(line[at - 1])) && (after == line.size() || IsDelimiter(line[after]));
}

size_t SyntaxStyler::FindBlockEnd(std::string_view line, size_t from, const ColorBlock& block) const
{
    if (block.end.empty())
        return line.size();
    for (size_t at = from; at < line.size();) {
        const auto escape = std::find_if(m_Settings.m_BlockEscapes.begin(), m_Settings.m_BlockEscapes.end(),
                                         [&](const std::string& text) { return !text.empty() && line.substr(at).starts_with(text); });
        if (escape != m_Settings.m_BlockEscapes.end()) {
            at += escape->size();
            continue;
        }
        const std::string_view here = line.substr(at, block.end.size());
        if (block.caseSensitive ? here == block.end : EqualsNoCase(here, block.end))
            return at + block.end.size();
        ++at;
    }
    return std::string_view::npos;
}

void SyntaxStyler::ReadDelimiters()
{
    if (m_bDelimitersRead && m_strDelimiters == m_Settings.m_strWordDelimeters)
        return;
    m_bDelimitersRead = true;
    m_strDelimiters = m_Settings.m_strWordDelimeters;
    std::fill(std::begin(m_Delimiter), std::end(m_Delimiter), false);
    for (char c : m_strDelimiters + "\r\n")
        m_Delimiter[static_cast<unsigned char>(c)] = true;
}

int SyntaxStyler::StyleLine(std::string_view line, int state, std::vector<uint8_t>& styles)
{
    // The settings may have been read again since the last line.
    ReadDelimiters();
    styles.assign(line.size(), DefaultStyle);
    const auto& blocks = m_Settings.m_ColorBlocks;
    size_t at = 0;
    auto fill = [&](size_t from, size_t to, int style) {
        std::fill(styles.begin() + from, styles.begin() + to, static_cast<uint8_t>(style));
    };

    if (state > 0 && state <= static_cast<int>(blocks.size())) {
        const int index = state - 1;
        const size_t end = FindBlockEnd(line, 0, blocks[index]);
        if (end == std::string_view::npos) {
            fill(0, line.size(), BlockStyle(blocks[index]));
            MarkLinks(line, styles);
            return state;
        }
        fill(0, end, BlockStyle(blocks[index]));
        at = end;
    }
    state = 0;

    // Every stop of this loop is a delimiter or the start of a word, where blocks may begin.
    while (at < line.size()) {
        const auto block = std::find_if(blocks.begin(), blocks.end(),
                                        [&](const ColorBlock& candidate) { return StartsBlock(line, at, candidate); });
        if (block != blocks.end()) {
            const size_t index = block - blocks.begin();
            size_t end = FindBlockEnd(line, at + block->start.size(), *block);
            if (end == std::string_view::npos) {
                end = line.size();
                if (block->wholeText)
                    state = static_cast<int>(index) + 1;
            }
            fill(at, end, BlockStyle(blocks[index]));
            at = end;
            continue;
        }
        if (IsDelimiter(line[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < line.size() && !IsDelimiter(line[end]))
            ++end;
        if (const SyntaxColor* color = m_Settings.FindWordColor(line.substr(at, end - at)))
            fill(at, end, StyleOf({color->color, color->backColor, false}));
        at = end;
    }
    MarkLinks(line, styles);
    return state;
}

std::vector<TextRange> SyntaxStyler::FindLinks(std::string_view line) const
{
    std::vector<TextRange> links;
    const HyperlinkSettings& settings = m_Settings.m_Hyperlinks;
    if (!settings.enabled)
        return links;
    // Every prefix holds a colon: only the line's colons are tried.
    for (size_t colon = line.find(':'); colon != std::string_view::npos; colon = line.find(':', colon + 1)) {
        for (const std::string& prefix : settings.prefixes) {
            const size_t prefixColon = prefix.find(':');
            if (prefixColon == std::string::npos || prefixColon > colon)
                continue;
            const size_t start = colon - prefixColon;
            if (!links.empty() && start < links.back().end)
                continue;
            if (!EqualsNoCase(line.substr(start, prefix.size()), ToUpperAscii(prefix)))
                continue;
            size_t end = start + prefix.size();
            while (end < line.size() && !EndsLink(line[end]))
                ++end;
            links.push_back({start, end});
            break;
        }
    }
    return links;
}

void SyntaxStyler::MarkLinks(std::string_view line, std::vector<uint8_t>& styles)
{
    const HyperlinkSettings& settings = m_Settings.m_Hyperlinks;
    const int linkStyle = StyleOf({settings.highlight ? settings.color : NO_COLOR, NO_COLOR, true});
    for (const TextRange& link : FindLinks(line))
        std::fill(styles.begin() + link.start, styles.begin() + link.end, static_cast<uint8_t>(linkStyle));
}

std::optional<TextRange> SyntaxStyler::FindLinkAt(std::string_view line, size_t offset) const
{
    for (const TextRange& link : FindLinks(line)) {
        if (offset >= link.start && offset < link.end)
            return link;
    }
    return std::nullopt;
}
