// The output console's lines, oldest first, with their colour escapes still in them, and the
// rules by which added text becomes lines: TABs, line feeds, carriage returns before them,
// continuation of an unfinished line with its colours, one wrap of an over-long line, and the
// line cap. Nothing here draws; the console window supplies the one measurement it needs.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

inline constexpr int OUTPUT_MAX_LINES = 500;
inline constexpr int OUTPUT_WRAP_CHARS = 160;

class OutputLineList {
public:
    // Whether a line, measured as it is stored, is too wide for the window.
    using WidthCheck = std::function<bool(const std::wstring& line)>;

    // Appends the text to the last line when continueLast is set and a line exists, else as a
    // new line; then splits at every line feed and wraps. Costs time in proportion to the text,
    // and the list never holds more than m_nMaxLines lines, however much one call adds.
    void AddText(std::wstring_view text, bool continueLast, const WidthCheck& isTooWide);
    void Clear() { m_Lines.clear(); }

    const std::deque<std::wstring>& Lines() const { return m_Lines; }
    int Count() const { return static_cast<int>(m_Lines.size()); }

    int m_nMaxLines = OUTPUT_MAX_LINES;
    int m_nWrapChars = OUTPUT_WRAP_CHARS;

private:
    void AddLine(std::wstring line);
    // Cuts the last line once at m_nWrapChars when it is longer and too wide; the rest, with
    // the cut part's colour escape in front, becomes the new last line.
    void WrapLastLine(const WidthCheck& isTooWide);

    std::deque<std::wstring> m_Lines;
};
