#include "script/interpreter/TempArrayFill.h"

#include <charconv>
#include <exception>
#include <new>

TempArrayFill::TempArrayFill(VariableTable& variables, std::function<std::string(std::size_t)> nameOf)
    : m_Variables(variables), m_NameOf(std::move(nameOf)), m_nUncaughtAtStart(std::uncaught_exceptions())
{
}

TempArrayFill::~TempArrayFill()
{
    if (std::uncaught_exceptions() > m_nUncaughtAtStart)
        TakeBack();
}

const std::string& TempArrayFill::NextName()
{
    if (!m_bNextNamed) {
        m_strNextName = m_NameOf(m_nStored);
        m_bNextNamed = true;
    }
    return m_strNextName;
}

void TempArrayFill::Store(_Variable&& value)
{
    const bool replaced = m_bNextNamed ? m_Variables.Exchange(m_strNextName, value)
                                       : m_Variables.Exchange(m_NameOf(m_nStored), value);
    if (replaced)
        m_Replaced.emplace_back(m_nStored, std::move(value));
    m_bNextNamed = false;
    ++m_nStored;
}

std::string TempArrayFill::ElementName(std::int64_t index)
{
    // Made in its room at once: a result of millions of elements names each.
    char digits[24];
    const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, index).ptr - digits);
    std::string name;
    name.reserve(sizeof kTempArray + 1 + length);
    name.append(kTempArray).append(1, '[').append(digits, length).append(1, ']');
    return name;
}

void TempArrayFill::TakeBack() noexcept
{
    // What was stored goes in the order it came. Naming an element takes memory: should even that
    // fail, the rest stays, as nothing may leave a destructor that runs while the call unwinds.
    try {
        auto replaced = m_Replaced.begin();
        for (std::size_t n = 0; n < m_nStored; ++n) {
            const std::string name = m_NameOf(n);
            if (replaced != m_Replaced.end() && replaced->first == n)
                m_Variables.Set(name, std::move((replaced++)->second));
            else
                m_Variables.erase(name);
        }
    } catch (const std::bad_alloc&) {
    }
}
