#include "script/interpreter/VariablePage.h"

VariablePage::VariablePage(bool numbers)
{
    if (numbers)
        m_pNumbers = std::make_unique<Numbers>();
    else
        m_pWhole = std::make_unique<std::array<_Variable, kSize>>();
}

VariablePage::VariablePage(const VariablePage& other) : m_present(other.m_present)
{
    if (other.m_pNumbers)
        m_pNumbers = std::make_unique<Numbers>(*other.m_pNumbers);
    else
        m_pWhole = std::make_unique<std::array<_Variable, kSize>>(*other.m_pWhole);
}

void VariablePage::Remove(std::size_t slot)
{
    m_present[slot] = false;
    if (m_pWhole)
        (*m_pWhole)[slot] = _Variable();
    else
        Pack(slot, _Variable(), 0);
}

void VariablePage::KeepWholeValues()
{
    auto whole = std::make_unique<std::array<_Variable, kSize>>();
    for (std::size_t slot = 0; slot < kSize; ++slot)
        Unpack(slot, (*whole)[slot]);
    m_pWhole = std::move(whole);
    m_pNumbers.reset();
}
