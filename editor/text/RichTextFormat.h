// The rich-text form of coloured script text that a copy places on the clipboard beside the
// plain text, so that word processors paste the script with its colours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Copies of more characters than this place plain text only.
inline constexpr size_t MAX_RICH_TEXT_COPY = 120000;

struct RichTextRun {
    std::wstring text;
    uint32_t colour;  // 0x00BBGGRR
};

// RTF text of the runs in one font; line feeds become paragraphs.
std::string RichTextOfRuns(const std::vector<RichTextRun>& runs, std::string_view fontName, int pointSize);
