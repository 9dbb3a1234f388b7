// The elements of one array whose indices fall in one page of kSize: a bit per index for whether
// the element is there, and the values. While every value a page holds has an empty text, the page
// keeps each as its two numbers and one byte of type and initialised mark (9 bytes in place of a
// whole value of 48), as arrays of numbers need no more. The first value that needs more (one with
// a text, or a value handed out to be changed in place) makes the page keep whole values from then
// on, where each stays until the page goes. Which form a page has shows nowhere but in its size.
#pragma once

#include "script/interpreter/Variable.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>

class VariablePage {
public:
    static constexpr std::size_t kSize = 1024;

    // numbers: the page starts by keeping numbers; else whole values.
    explicit VariablePage(bool numbers);
    VariablePage(const VariablePage& other);
    VariablePage& operator=(const VariablePage&) = delete;

    bool Has(std::size_t slot) const { return m_present[slot]; }
    bool IsEmpty() const { return m_present.none(); }
    // Marks the element there; a new one holds a default value. True when it was not there.
    bool Add(std::size_t slot)
    {
        if (m_present[slot])
            return false;
        m_present[slot] = true;
        return true;
    }
    // Takes the element away; its value goes back to the default.
    void Remove(std::size_t slot);

    // out.CopyFrom(value, roomToGrow, pace), the page keeping its form.
    void CopyTo(std::size_t slot, _Variable& out, std::size_t roomToGrow, TextPace* pace) const
    {
        if (m_pWhole) {
            out.CopyFrom((*m_pWhole)[slot], roomToGrow, pace);
            return;
        }
        Unpack(slot, out);
        if (!out.text.empty())
            out.text.clear();
    }
    // The value to read: the whole value, or scratch made to hold it.
    const _Variable& View(std::size_t slot, _Variable& scratch) const
    {
        if (m_pWhole)
            return (*m_pWhole)[slot];
        CopyTo(slot, scratch, 0, nullptr);
        return scratch;
    }
    // The whole value, to be changed in place: the page keeps whole values from then on.
    _Variable& Whole(std::size_t slot)
    {
        if (!m_pWhole)
            KeepWholeValues();
        return (*m_pWhole)[slot];
    }
    // stored = value.
    void Assign(std::size_t slot, _Variable value)
    {
        if (!m_pWhole && Packs(value))
            Pack(slot, value, value.bInitialised);
        else
            Whole(slot) = std::move(value);
    }
    // What an assignment stores: the value's type and numbers, marked initialised, its text moved.
    void TakeAssigned(std::size_t slot, _Variable& value)
    {
        if (!m_pWhole && Packs(value))
            Pack(slot, value, 1);
        else
            Whole(slot).TakeAssigned(value);
    }

private:
    struct Numbers {
        std::array<float, kSize> floats{};
        std::array<int, kSize> ints{};
        // The type in the low two bits (VAR_REFERENCE as 3), the initialised mark above them: all
        // zero is a default value.
        std::array<std::uint8_t, kSize> kinds{};
    };
    static constexpr std::uint8_t kTypeBits = 3;
    static constexpr std::uint8_t kInitialisedBit = 4;

    // Whether the numbers form holds the value exactly.
    static bool Packs(const _Variable& value)
    {
        return value.text.empty() && value.type >= VAR_REFERENCE && value.type <= VAR_STRING &&
               value.bInitialised <= 1;
    }
    void Pack(std::size_t slot, const _Variable& value, std::uint8_t initialised)
    {
        m_pNumbers->floats[slot] = value.fValue;
        m_pNumbers->ints[slot] = value.iValue;
        m_pNumbers->kinds[slot] =
            static_cast<std::uint8_t>((value.type & kTypeBits) | (initialised ? kInitialisedBit : 0));
    }
    // Every field but the text.
    void Unpack(std::size_t slot, _Variable& out) const
    {
        const std::uint8_t kind = m_pNumbers->kinds[slot];
        const int type = kind & kTypeBits;
        out.type = type == kTypeBits ? VAR_REFERENCE : type;
        out.fValue = m_pNumbers->floats[slot];
        out.iValue = m_pNumbers->ints[slot];
        out.bInitialised = (kind & kInitialisedBit) != 0 ? 1 : 0;
    }
    void KeepWholeValues();

    std::bitset<kSize> m_present;
    std::unique_ptr<Numbers> m_pNumbers;  // null once the page keeps whole values
    std::unique_ptr<std::array<_Variable, kSize>> m_pWhole;
};
