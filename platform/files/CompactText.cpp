#include "platform/files/CompactText.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

bool FitsOneByte(wchar_t character) { return static_cast<std::uint32_t>(character) < 0x100; }

std::wstring Widened(std::string_view latin1)
{
    std::wstring wide(latin1.size(), L'\0');
    std::transform(latin1.begin(), latin1.end(), wide.begin(), [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    return wide;
}

}  // namespace

CompactText CompactText::FromLatin1(std::string latin1)
{
    CompactText text;
    text.m_text = std::move(latin1);
    return text;
}

void CompactText::Assign(std::wstring_view text)
{
    if (!std::ranges::all_of(text, FitsOneByte)) {
        m_text = std::wstring(text);
        return;
    }
    std::string latin1(text.size(), '\0');
    std::transform(text.begin(), text.end(), latin1.begin(), [](wchar_t c) { return static_cast<char>(c); });
    m_text = std::move(latin1);
}

std::wstring CompactText::Wide() const
{
    if (const std::string* latin1 = Latin1())
        return Widened(*latin1);
    return std::get<std::wstring>(m_text);
}

std::wstring CompactText::WidePrefix(std::size_t count) const
{
    if (const std::string* latin1 = Latin1())
        return Widened(std::string_view(*latin1).substr(0, count));
    return std::get<std::wstring>(m_text).substr(0, count);
}

std::size_t CompactText::size() const
{
    return std::visit([](const auto& text) { return text.size(); }, m_text);
}

bool CompactText::Equals(std::wstring_view other) const
{
    if (const std::string* latin1 = Latin1())
        return std::ranges::equal(*latin1, other, [](char a, wchar_t b) { return static_cast<wchar_t>(static_cast<unsigned char>(a)) == b; });
    return std::get<std::wstring>(m_text) == other;
}

}  // namespace platform
