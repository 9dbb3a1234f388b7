// One script value, as variables, constants, arguments and results hold it.
#pragma once

#include "script/interpreter/TextPace.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

// Value types of _Variable::type.
constexpr int VAR_INT = 0;
constexpr int VAR_FLOAT = 1;
constexpr int VAR_STRING = 2;
constexpr int VAR_REFERENCE = -1;

// The room to grow that a long string read from a variable into an expression gets.
constexpr std::size_t kRoomToJoin = 64;

// One script value. An operation that changes the type sets only the value field of the new
// type: the other fields keep what they held (a string that became an integer keeps its text).
struct _Variable {
    int type = VAR_INT;
    float fValue = 0.0f;
    int iValue = 0;  // also the element count an array-producing operation reports
    // Set once the value was stored as a variable's value; clear in literals and results.
    std::uint8_t bInitialised = 0;
    std::string text;  // a string's text; for a reference the referenced name (a[] for an array)

    float GetFloat() const;
    int GetInt() const;
    std::string GetRefName() const { return IsRef() ? text : std::string(); }
    bool IsRef() const { return type == VAR_REFERENCE; }
    void SetRef(const std::string& name);
    // The same as assigning the source; cheaper where both texts are empty, as numbers' are.
    // A text of at least roomToGrow characters is copied with that much room to grow: a
    // variable read into an expression, so that joining more text to it does not copy it again.
    // With a pace, the copy is counted, and a long text is copied a piece at a time.
    void CopyFrom(const _Variable& source, std::size_t roomToGrow = 0, TextPace* pace = nullptr)
    {
        type = source.type;
        fValue = source.fValue;
        iValue = source.iValue;
        bInitialised = source.bInitialised;
        if (!text.empty() || !source.text.empty())
            CopyText(source.text, roomToGrow, pace);
    }
    // What an assignment stores: the source's type and numbers, marked initialised, its text moved.
    void TakeAssigned(_Variable& source)
    {
        type = source.type;
        fValue = source.fValue;
        iValue = source.iValue;
        bInitialised = 1;
        text = std::move(source.text);
    }
    // The text part of CopyFrom.
    void CopyText(const std::string& source, std::size_t roomToGrow, TextPace* pace = nullptr);
    // "%d", "%f", or the text of a string or reference.
    std::string Format() const;
    // "<int>%d", "<float>%f", "<string>'%s'", "<*ref>'%s'".
    std::string FormatTyped() const;
    // Makes this a string holding the source's text form; an integer passes through single
    // precision first (16777217 gives 16777216).
    void ConvertToString(const _Variable& source);
    // The same value in every field, the float compared by its bits: 0.0 and -0.0 differ, as
    // they do when printed.
    bool operator==(const _Variable& other) const
    {
        return type == other.type && std::bit_cast<std::uint32_t>(fValue) == std::bit_cast<std::uint32_t>(other.fValue) &&
               iValue == other.iValue && bInitialised == other.bInitialised && text == other.text;
    }
};
