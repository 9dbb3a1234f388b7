#include "editor/syntax/SyntaxSettings.h"

#include <algorithm>
#include <cctype>

namespace {

// What the control uses before any settings text is read.
constexpr std::string_view DefaultWordDelimiters = " \t\n,./?<>;:\"'{[}]~`%^&*()-+=!";
constexpr std::string_view DefaultSpecialDelimiters = ";.{}\n";
constexpr std::string_view DefaultIntelliSenseChars = ".>:";

size_t CharacterCount(std::string_view utf8)
{
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The optional elements: each read only when present.
void ReadCharList(std::string& text, std::string_view tag, std::string& target)
{
    ReadTagValue(text, tag, target, true);
}

COLORREF ReadColor(std::string& text, std::string_view tag, COLORREF absent)
{
    std::string value;
    return ReadTagValue(text, tag, value) ? ParseColorValue(value) : absent;
}

bool ReadFlag(std::string& text, std::string_view tag, bool absent)
{
    std::string value;
    return ReadTagValue(text, tag, value) ? ParseFlagValue(value) : absent;
}

// Every value of a repeated element, in document order.
std::vector<std::string> ReadAll(std::string& text, std::string_view tag, bool bCharList)
{
    std::vector<std::string> values;
    std::string value;
    while (ReadTagValue(text, tag, value, bCharList))
        values.push_back(value);
    return values;
}

}  // namespace

std::string ToUpperAscii(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

SyntaxSettings::SyntaxSettings()
    : m_strWordDelimeters(DefaultWordDelimiters)
    , m_strSpecialDelimiters(DefaultSpecialDelimiters)
    , m_strIntelliSenseChars(DefaultIntelliSenseChars)
{
    m_Outline.delimiters = m_strWordDelimeters;
}

void SyntaxSettings::ResetSyntaxTables()
{
    m_WordColors.clear();
    m_ColorBlocks.clear();
}

bool SyntaxSettings::LoadSettingsFromText(std::string_view settings)
{
    std::string text(settings);
    ResetSyntaxTables();
    std::string section;
    if (ReadTagValue(text, "OPTIONS", section))
        LoadOptionsSection(section);
    if (ReadTagValue(text, "COLOR_DATA", section))
        LoadColorSection(section);
    if (ReadTagValue(text, "OUTLINE_DATA", section))
        LoadOutlineSection(section);
    if (ReadTagValue(text, "HYPERLINKS", section))
        LoadHyperlinkSection(section);
    return true;
}

void SyntaxSettings::LoadOptionsSection(std::string& text)
{
    ReadCharList(text, "WordDelimeters", m_strWordDelimeters);
    ReadCharList(text, "SpecialDelimiters", m_strSpecialDelimiters);
    ReadCharList(text, "IntelliSenseChars", m_strIntelliSenseChars);
    std::string escapes;
    if (ReadTagValue(text, "EscapeSequences", escapes)) {
        for (std::string& escape : ReadAll(escapes, "EscapeSequence", true))
            m_BlockEscapes.push_back(std::move(escape));
    }
}

void SyntaxSettings::LoadColorSection(std::string& text)
{
    m_clrText = ReadColor(text, "EditTextColor", m_clrText);
    m_clrBack = ReadColor(text, "EditBackColor", m_clrBack);
    m_clrSelText = ReadColor(text, "SelTextColor", m_clrSelText);
    m_clrSelBack = ReadColor(text, "SelBackColor", m_clrSelBack);

    std::string group;
    while (ReadTagValue(text, "KEYWORDS", group)) {
        const bool caseSensitive = ReadFlag(group, "CaseSensitive", true);
        std::string colorText;
        if (!ReadTagValue(group, "Color", colorText))
            continue;
        const COLORREF color = ParseColorValue(colorText);
        const COLORREF backColor = ReadColor(group, "BackColor", NO_COLOR);
        for (std::string& keyword : ReadAll(group, "Keyword", false))
            SetWordColor(std::move(keyword), color, backColor, caseSensitive);
    }

    std::string words;
    if (ReadTagValue(text, "WORDS", words)) {
        std::string word;
        while (ReadTagValue(words, "WORD", word)) {
            std::string value;
            std::string colorText;
            if (!ReadTagValue(word, "Val", value) || !ReadTagValue(word, "Color", colorText))
                break;
            const COLORREF backColor = ReadColor(word, "BackColor", NO_COLOR);
            SetWordColor(value, ParseColorValue(colorText), backColor, ReadFlag(word, "CaseSensitive", true));
        }
    }

    std::string blocks;
    if (ReadTagValue(text, "BLOCKS", blocks)) {
        std::string block;
        while (ReadTagValue(blocks, "BLOCK", block)) {
            std::string start;
            if (!ReadTagValue(block, "Start", start, true))
                break;
            std::string end;
            ReadTagValue(block, "End", end, true);
            const COLORREF color = ReadColor(block, "Color", NO_COLOR);
            const COLORREF backColor = ReadColor(block, "BackColor", NO_COLOR);
            const bool wholeText = ReadFlag(block, "WholeText", false);
            const bool caseSensitive = ReadFlag(block, "CaseSensitive", true);
            const bool wholeWord = ReadFlag(block, "WholeWord", false);
            AddColorBlock(std::move(start), std::move(end), wholeText, color, backColor, caseSensitive, wholeWord);
        }
    }
}

void SyntaxSettings::AddColorBlock(std::string start, std::string end, bool bWholeText, COLORREF color,
                                   COLORREF backColor, bool bCaseSensitive, bool bWholeWord)
{
    if (CharacterCount(start) > MAX_BLOCK_DELIMITER || CharacterCount(end) > MAX_BLOCK_DELIMITER)
        return;
    if (bWholeText) {
        const bool haveOne = std::any_of(m_ColorBlocks.begin(), m_ColorBlocks.end(),
                                         [](const ColorBlock& block) { return block.wholeText; });
        if (start.empty() || end.empty() || haveOne)
            return;
    }
    if (!bCaseSensitive) {
        start = ToUpperAscii(start);
        end = ToUpperAscii(end);
    }
    ColorBlock block{std::move(start), std::move(end), color, LightenColor(color), backColor, bWholeText,
                     bCaseSensitive, bWholeWord};
    const auto before = std::find_if(m_ColorBlocks.begin(), m_ColorBlocks.end(),
                                     [&](const ColorBlock& other) { return other.start.size() <= block.start.size(); });
    m_ColorBlocks.insert(before, std::move(block));
}

bool SyntaxSettings::LoadOutlineSection(std::string& text)
{
    m_Outline.blockTypes.clear();
    m_Outline.escapes.clear();

    std::string escapes;
    if (ReadTagValue(text, "EscapeSequences", escapes)) {
        for (std::string& escape : ReadAll(escapes, "EscapeSequence", true))
            m_Outline.escapes.push_back(std::move(escape));
    }

    std::string blocks;
    if (ReadTagValue(text, "BLOCKS", blocks)) {
        std::string block;
        while (ReadTagValue(blocks, "BLOCK", block)) {
            OutlineBlockType type;
            if (!ReadTagValue(block, "Start", type.start, true) || !ReadTagValue(block, "End", type.end, true))
                break;
            ReadTagValue(block, "ReplaceString", type.replace, true);
            type.allowNested = ReadFlag(block, "AllowNestedBlocks", true);
            type.ignore = ReadFlag(block, "Ignore", false);
            std::string unused;
            ReadTagValue(block, "OneLine", unused);
            std::string keywords;
            if (ReadTagValue(block, "KEYWORDS", keywords))
                type.keywords = ReadAll(keywords, "Keyword", false);
            // A block without an end is no block: its start only escapes what follows it.
            if (type.end.empty())
                m_Outline.escapes.push_back(std::move(type.start));
            else
                m_Outline.blockTypes.push_back(std::move(type));
        }
    }

    m_Outline.delimiters = m_strWordDelimeters;
    m_Outline.caseSensitive = ReadFlag(text, "CaseSensitive", true);
    m_Outline.wholeWords = ReadFlag(text, "WholeWords", false);
    return true;
}

bool SyntaxSettings::LoadHyperlinkSection(std::string& text)
{
    m_Hyperlinks.enabled = ReadFlag(text, "EnableHyperlinkSupport", false);
    m_Hyperlinks.highlight = ReadFlag(text, "HighlightWithColor", true);
    std::string colorText;
    if (ReadTagValue(text, "Color", colorText)) {
        m_Hyperlinks.color = ParseColorValue(colorText);
        m_Hyperlinks.lighterColor = LightenColor(m_Hyperlinks.color);
    }
    std::string prefixes;
    if (ReadTagValue(text, "URLPrefixes", prefixes))
        m_Hyperlinks.prefixes = ReadAll(prefixes, "URLPrefix", false);
    return true;
}

void SyntaxSettings::SetWordColor(std::string word, COLORREF color, COLORREF backColor, bool bCaseSensitive)
{
    if (!bCaseSensitive)
        word = ToUpperAscii(word);
    m_WordColors[std::move(word)] = SyntaxColor{color, LightenColor(color), backColor, bCaseSensitive};
}

bool SyntaxSettings::RemoveWordColor(const std::string& word) { return m_WordColors.erase(word) > 0; }

int SyntaxSettings::RemoveWordsOfColor(COLORREF color)
{
    return static_cast<int>(
        std::erase_if(m_WordColors, [color](const auto& entry) { return entry.second.color == color; }));
}

const SyntaxColor* SyntaxSettings::FindWordColor(std::string_view word) const
{
    if (const auto found = m_WordColors.find(std::string(word)); found != m_WordColors.end() && found->second.caseSensitive)
        return &found->second;
    if (const auto found = m_WordColors.find(ToUpperAscii(word)); found != m_WordColors.end() && !found->second.caseSensitive)
        return &found->second;
    return nullptr;
}
