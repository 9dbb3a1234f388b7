#include "script/tokens/LineMarkers.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kMarkerStart = "\nbRkPt";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string InsertLineMarkers(const std::string& text, const std::vector<int>& breakLines)
{
    std::vector<int> breaks = breakLines;
    std::sort(breaks.begin(), breaks.end());
    std::string marked;
    marked.reserve(text.size() + text.size() / 8 + 16);
    int line = 0;
    std::size_t lineStart = 0;
    do {
        marked += std::binary_search(breaks.begin(), breaks.end(), line) ? "bRkPtY " : "bRkPtN ";
        marked += std::to_string(line);
        marked += ' ';
        const std::size_t end = text.find('\n', lineStart);
        if (end == std::string::npos) {
            marked.append(text, lineStart);
            break;
        }
        marked.append(text, lineStart, end + 1 - lineStart);
        lineStart = end + 1;
        ++line;
    } while (lineStart < text.size());
    return marked;
}

std::string StripBreakPointMarkers(const std::string& text)
{
    std::string result = text;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = result.find(kMarkerStart, from);
        if (at == std::string::npos)
            return result;
        std::size_t end = at + kMarkerStart.size();
        const bool isMarker =
            end + 2 <= result.size() && (result[end] == 'Y' || result[end] == 'N') && result[end + 1] == ' ';
        if (!isMarker) {
            from = at + 1;
            continue;
        }
        end += 2;
        while (end < result.size() && IsDigit(result[end]))
            ++end;
        if (end < result.size() && result[end] == ' ')
            ++end;
        result.erase(at, end - at);
        // Search again at the same place: the next line's marker may follow directly.
        from = at;
    }
}
