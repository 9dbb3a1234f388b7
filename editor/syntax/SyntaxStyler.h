// Colours a script line by line with the syntax settings, as the text control's own lexer: every
// byte gets a style number, one number per distinct pair of colours. Coloured blocks (comments,
// strings) win over words; a whole-text block such as a block comment runs on over the lines
// after it, carried by the state each line hands to the next. Hyperlinks are found on top.
#pragma once

#include "editor/syntax/SyntaxSettings.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct StyleColors {
    COLORREF color = NO_COLOR;  // -1: the control's text colour
    COLORREF backColor = NO_COLOR;
    bool link = false;  // underlined, as a link
    bool operator==(const StyleColors&) const = default;
};

struct TextRange {
    size_t start = 0;
    size_t end = 0;
};

class SyntaxStyler {
public:
    // Style 0 is plain text. Numbers 32 to 39 are the text control's own and never given out.
    static constexpr int DefaultStyle = 0;

    // Reads the settings as they are at every line, so it follows changes to them.
    explicit SyntaxStyler(const SyntaxSettings& settings);

    // Styles the bytes of one line, without its line end, into styles (resized to the line).
    // state: what the line before handed on (0 at the start of the text); returns this line's.
    int StyleLine(std::string_view line, int state, std::vector<uint8_t>& styles);

    // Every style number given out so far, with its colours, by number (unused numbers plain).
    const std::vector<StyleColors>& Styles() const { return m_Styles; }

    // The hyperlink around the offset in the line, when links are switched on.
    std::optional<TextRange> FindLinkAt(std::string_view line, size_t offset) const;

private:
    int StyleOf(const StyleColors& colors);
    int BlockStyle(const ColorBlock& block);
    void ReadDelimiters();
    bool IsDelimiter(char c) const { return m_Delimiter[static_cast<unsigned char>(c)]; }
    bool StartsBlock(std::string_view line, size_t at, const ColorBlock& block) const;
    // Where the block that opened before `from` ends: the offset after its end, or npos when it
    // runs past the line.
    size_t FindBlockEnd(std::string_view line, size_t from, const ColorBlock& block) const;
    void MarkLinks(std::string_view line, std::vector<uint8_t>& styles);
    std::vector<TextRange> FindLinks(std::string_view line) const;

    const SyntaxSettings& m_Settings;
    bool m_Delimiter[256] = {};
    std::string m_strDelimiters;  // the word delimiters m_Delimiter was made from
    bool m_bDelimitersRead = false;
    std::vector<StyleColors> m_Styles;
};
