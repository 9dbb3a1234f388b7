// The tables the script text control colours, outlines and links by, and their reader: word
// delimiters, keyword colours, coloured blocks such as comments and strings, outline block
// types and hyperlink rules, all read from one settings text (LoadSettingsFromText). Texts are
// UTF-8, as the control keeps them; colours are 0x00BBGGRR with -1 for none.
#pragma once

#include "editor/syntax/SettingsTags.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The longest start or end a colour block may have.
inline constexpr size_t MAX_BLOCK_DELIMITER = 4;

struct SyntaxColor {
    COLORREF color = NO_COLOR;
    COLORREF lighterColor = NO_COLOR;
    COLORREF backColor = NO_COLOR;
    bool caseSensitive = true;
};

struct ColorBlock {
    std::string start;
    std::string end;  // empty: the block ends with its line
    COLORREF color = NO_COLOR;
    COLORREF lighterColor = NO_COLOR;
    COLORREF backColor = NO_COLOR;
    bool wholeText = false;  // may run on over several lines; at most one such block
    bool caseSensitive = true;
    bool wholeWord = false;
};

struct OutlineBlockType {
    std::string start;
    std::string end;
    std::string replace = "...";  // shown in place of the block while it is collapsed
    bool allowNested = true;
    bool ignore = false;  // recognised, so that its text is skipped, but never an outline block
    std::vector<std::string> keywords;
};

struct OutlineSettings {
    std::vector<OutlineBlockType> blockTypes;  // in reading order
    std::vector<std::string> escapes;
    std::string delimiters;
    bool caseSensitive = true;
    bool wholeWords = false;
};

struct HyperlinkSettings {
    bool enabled = false;
    bool highlight = true;
    COLORREF color = 0xFF0000;
    COLORREF lighterColor = LightenColor(0xFF0000);
    std::vector<std::string> prefixes;
};

class SyntaxSettings {
public:
    SyntaxSettings();

    // Reads every section the text has; what it lacks keeps its value, except the word colours
    // and colour blocks, which are always emptied first. Never fails.
    bool LoadSettingsFromText(std::string_view text);

    void ResetSyntaxTables();
    // Adds a colour block unless a delimiter is too long or it would be a second whole-text
    // block (or one without a start or an end); the list stays ordered by start length,
    // longest first, the later of equal lengths first.
    void AddColorBlock(std::string start, std::string end, bool bWholeText, COLORREF color, COLORREF backColor,
                       bool bCaseSensitive, bool bWholeWord);
    bool LoadOutlineSection(std::string& text);
    bool LoadHyperlinkSection(std::string& text);

    // A word's colour with its lighter companion; a word that is not case-sensitive is kept in
    // upper case. A word set twice keeps the last colour.
    void SetWordColor(std::string word, COLORREF color, COLORREF backColor = NO_COLOR, bool bCaseSensitive = true);
    bool RemoveWordColor(const std::string& word);
    // Removes every word of that foreground colour; the number removed.
    int RemoveWordsOfColor(COLORREF color);
    // The word's entry: an exact case-sensitive one first, else an upper-case one that is not.
    const SyntaxColor* FindWordColor(std::string_view word) const;

    std::string m_strWordDelimeters;
    std::string m_strSpecialDelimiters;
    std::string m_strIntelliSenseChars;
    std::vector<std::string> m_BlockEscapes;
    COLORREF m_clrText = NO_COLOR;
    COLORREF m_clrBack = NO_COLOR;
    COLORREF m_clrSelText = NO_COLOR;
    COLORREF m_clrSelBack = NO_COLOR;
    std::unordered_map<std::string, SyntaxColor> m_WordColors;
    std::vector<ColorBlock> m_ColorBlocks;
    OutlineSettings m_Outline;
    HyperlinkSettings m_Hyperlinks;

private:
    void LoadOptionsSection(std::string& text);
    void LoadColorSection(std::string& text);
};

std::string ToUpperAscii(std::string_view text);
