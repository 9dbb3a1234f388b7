#include "tests/fakes/MemoryClipboard.h"

std::optional<std::string> MemoryClipboard::GetText()
{
    if (!m_available)
        return std::nullopt;
    return m_text;
}

bool MemoryClipboard::SetText(const std::string& text)
{
    if (!m_available)
        return false;
    m_text = text;
    ++m_setCount;
    return true;
}
