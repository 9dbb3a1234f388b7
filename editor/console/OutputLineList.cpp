#include "editor/console/OutputLineList.h"

#include "editor/console/OutputColorCode.h"

namespace {

constexpr std::wstring_view TabReplacement = L"     ";

std::wstring ExpandTabs(std::wstring_view text)
{
    std::wstring expanded;
    expanded.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\t')
            expanded += TabReplacement;
        else
            expanded += c;
    }
    return expanded;
}

}  // namespace

void OutputLineList::AddLine(std::wstring line)
{
    m_Lines.push_back(std::move(line));
    // Trimmed as lines arrive, so that one huge text never holds more than the cap either.
    while (static_cast<int>(m_Lines.size()) > m_nMaxLines && m_Lines.size() > 1)
        m_Lines.pop_front();
}

void OutputLineList::WrapLastLine(const WidthCheck& isTooWide)
{
    if (m_Lines.empty())
        return;
    std::wstring& last = m_Lines.back();
    // The length test first: it is cheap, and shorter lines are never cut however wide.
    if (static_cast<int>(last.size()) <= m_nWrapChars || !isTooWide(last))
        return;
    std::wstring rest = GetTrailingColorCode(std::wstring_view(last).substr(0, m_nWrapChars));
    rest.append(last, m_nWrapChars);
    last.resize(m_nWrapChars);
    AddLine(std::move(rest));
}

void OutputLineList::AddText(std::wstring_view text, bool continueLast, const WidthCheck& isTooWide)
{
    const std::wstring expanded = ExpandTabs(text);
    std::wstring_view pending(expanded);

    // The line being built: the unfinished last line when this text continues it.
    std::wstring current;
    if (continueLast && !m_Lines.empty()) {
        current = std::move(m_Lines.back());
        m_Lines.pop_back();
    }
    for (;;) {
        const size_t feed = pending.find(L'\n');
        current.append(pending.substr(0, feed));
        if (feed == std::wstring_view::npos)
            break;
        while (!current.empty() && current.back() == L'\r')
            current.pop_back();
        std::wstring prefix;
        const bool wrap = !current.empty();
        if (wrap)
            prefix = GetTrailingColorCode(current);
        AddLine(std::move(current));
        if (wrap)
            WrapLastLine(isTooWide);
        pending.remove_prefix(feed + 1);
        if (pending.empty())
            return;
        current = std::move(prefix);
    }
    AddLine(std::move(current));
    WrapLastLine(isTooWide);
}
