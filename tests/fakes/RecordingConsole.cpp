#include "tests/fakes/RecordingConsole.h"

#include "platform/files/TextEncoding.h"

#include <cctype>

void RecordingConsole::AddText(std::wstring text, bool endLine)
{
    const std::string narrow = platform::WideToNarrow(text);
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        const std::size_t feed = narrow.find('\n', start);
        const std::string segment = narrow.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        if (first && !m_bLineComplete && !m_lines.empty())
            m_lines.back() += segment;
        else
            m_lines.push_back(segment);
        first = false;
        if (feed == std::string::npos)
            break;
        start = feed + 1;
    }
    m_bLineComplete = endLine;
}

void RecordingConsole::SetStatusText(std::wstring text) { m_status = platform::WideToNarrow(text); }

std::string RecordingConsole::StripColours(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\a') {
            plain += text[i];
            continue;
        }
        // BEL, one or two digits, and optionally a comma with one or two digits.
        std::size_t j = i + 1;
        for (int n = 0; n < 2 && j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])); ++n)
            ++j;
        if (j < text.size() && text[j] == ',' && j + 1 < text.size() &&
            std::isdigit(static_cast<unsigned char>(text[j + 1]))) {
            ++j;
            for (int n = 0; n < 2 && j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])); ++n)
                ++j;
        }
        i = j - 1;
    }
    return plain;
}

std::vector<std::string> RecordingConsole::PlainLines() const
{
    std::vector<std::string> plain;
    plain.reserve(m_lines.size());
    for (const std::string& line : m_lines)
        plain.push_back(StripColours(line));
    return plain;
}
