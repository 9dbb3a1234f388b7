#include "editor/syntax/OutlineScanner.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace {

// A start or end that ends with a line feed matches at the end of the line.
bool EndsWithLineFeed(std::string_view pattern) { return !pattern.empty() && pattern.back() == '\n'; }

}  // namespace

OutlineScanner::OutlineScanner(const OutlineSettings& settings)
    : m_Settings(settings)
    , m_TypesByStartLength(settings.blockTypes.size())
{
    std::iota(m_TypesByStartLength.begin(), m_TypesByStartLength.end(), 0);
    std::stable_sort(m_TypesByStartLength.begin(), m_TypesByStartLength.end(), [&](int a, int b) {
        return settings.blockTypes[a].start.size() > settings.blockTypes[b].start.size();
    });
}

bool OutlineScanner::IsWordChar(char c) const
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80);
}

bool OutlineScanner::MatchesAt(std::string_view line, size_t at, std::string_view pattern) const
{
    if (pattern.empty())
        return false;
    const bool atLineEnd = EndsWithLineFeed(pattern);
    if (atLineEnd)
        pattern.remove_suffix(1);
    if (line.size() - at < pattern.size())
        return false;
    const std::string_view here = line.substr(at, pattern.size());
    const bool equal = m_Settings.caseSensitive
                           ? here == pattern
                           : std::equal(here.begin(), here.end(), pattern.begin(), pattern.end(), [](char a, char b) {
                                 return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
                             });
    if (!equal)
        return false;
    const size_t after = at + pattern.size();
    if (atLineEnd)
        return line.find_first_not_of(" \t\r", after) == std::string_view::npos;
    if (pattern.empty() || !IsWordChar(pattern.front()) || !IsWordChar(pattern.back()))
        return true;
    return (at == 0 || !IsWordChar(line[at - 1])) && (after == line.size() || !IsWordChar(line[after]));
}

OutlineScanner::Match OutlineScanner::MatchStart(std::string_view line, size_t at) const
{
    for (int type : m_TypesByStartLength) {
        const std::string& start = m_Settings.blockTypes[type].start;
        if (!start.empty() && MatchesAt(line, at, start)) {
            const size_t length = std::min(line.size() - at, start.size() - (EndsWithLineFeed(start) ? 1 : 0));
            return {type, std::max<size_t>(length, 1)};
        }
    }
    return {};
}

size_t OutlineScanner::FindEnd(std::string_view line, size_t from, const OutlineBlockType& type) const
{
    if (type.end == "\n")
        return line.size();
    for (size_t at = from; at < line.size();) {
        const auto escape = std::find_if(m_Settings.escapes.begin(), m_Settings.escapes.end(), [&](const std::string& text) {
            return !text.empty() && line.substr(at).starts_with(text);
        });
        if (escape != m_Settings.escapes.end()) {
            at += escape->size();
            continue;
        }
        if (MatchesAt(line, at, type.end))
            return std::min(line.size(), at + type.end.size());
        ++at;
    }
    return std::string_view::npos;
}

LineOutline OutlineScanner::ScanLine(std::string_view line, int depth, int state) const
{
    LineOutline outline;
    outline.depthStart = depth;
    const auto& types = m_Settings.blockTypes;
    size_t at = 0;
    std::vector<std::string> openedTypes;  // the starts of the blocks this line opened, in upper case

    if (state > 0 && state <= static_cast<int>(types.size())) {
        // Inside a block whose text is not scanned (a block comment): only its end counts.
        const OutlineBlockType& open = types[state - 1];
        const size_t end = FindEnd(line, 0, open);
        if (end == std::string_view::npos) {
            outline.depthEnd = depth;
            outline.state = state;
            return outline;
        }
        depth = std::max(0, depth - 1);
        at = end;
    }

    while (at < line.size()) {
        // Ends first: "'}" closes a user block before "'" could open a quoted text.
        const auto closing = std::find_if(types.begin(), types.end(), [&](const OutlineBlockType& type) {
            return !type.ignore && type.allowNested && MatchesAt(line, at, type.end);
        });
        if (closing != types.end()) {
            depth = std::max(0, depth - 1);
            at = std::min(line.size(), at + closing->end.size());
            continue;
        }
        const Match start = MatchStart(line, at);
        if (start.type >= 0) {
            const OutlineBlockType& type = types[start.type];
            const size_t body = at + start.length;
            if (type.ignore) {
                // Its text is skipped when it holds no blocks; otherwise only its start is.
                if (type.allowNested) {
                    at = body;
                    continue;
                }
                const size_t end = FindEnd(line, body, type);
                at = end == std::string_view::npos ? line.size() : end;
                continue;
            }
            // A type with keywords continues a block one of them opened on the same line (THEN
            // after IF) instead of opening one of its own.
            const bool merged = std::any_of(type.keywords.begin(), type.keywords.end(), [&](const std::string& keyword) {
                return std::find(openedTypes.begin(), openedTypes.end(), ToUpperAscii(keyword)) != openedTypes.end();
            });
            if (!merged) {
                if (outline.openedType < 0)
                    outline.openedType = start.type;
                openedTypes.push_back(ToUpperAscii(type.start));
                ++depth;
            }
            if (!type.allowNested) {
                const size_t end = FindEnd(line, body, type);
                if (end == std::string_view::npos) {
                    outline.state = start.type + 1;
                    outline.depthEnd = depth;
                    return outline;
                }
                depth = std::max(0, depth - 1);
                at = end;
                continue;
            }
            at = body;
            continue;
        }
        // Words are skipped whole, so a start inside a longer word is never seen.
        if (IsWordChar(line[at])) {
            while (at < line.size() && IsWordChar(line[at]))
                ++at;
        } else {
            ++at;
        }
    }
    outline.depthEnd = depth;
    return outline;
}
