// What the debugger's variables view shows, worked out without a window: the interpreter's
// display rows ("name|type|value|NULL|array number") turned into list rows with a section of
// globals (names beginning with "GLB") above the locals, coloured by type and array; the text
// a selected row puts into the assignment box; and the assignment the user typed there.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CBasic;

inline constexpr std::array<std::uint32_t, 14> VARIABLE_ARRAY_COLORS = {
    0xE4A88A, 0x75DBFF, 0x9FCDBD, 0x9F9EF0, 0xE1A6BA, 0xB4BF9A, 0x83B6F7,
    0xC0ABD8, 0x83F7BB, 0x8AC1E4, 0x8AE492, 0xC38AE4, 0xF7F183, 0x8398F7,
};

// One row of the grid list: column 1 the type (or a header or grey-row mark), column 2 the
// name, column 3 the value. Colours are 0x00BBGGRR; nameColour 0 when the name cell has none.
struct VariableViewRow {
    std::wstring type;
    std::wstring name;
    std::wstring value;
    std::uint32_t colour = 0;
    std::uint32_t nameColour = 0;

    bool operator==(const VariableViewRow&) const = default;
};

std::vector<VariableViewRow> BuildVariableViewRows(const std::vector<std::wstring>& displayRows);

// The name cell colour of the rows of array number n (from 1).
std::uint32_t ArrayNameColour(int arrayNumber);

// A summary row of an array: its name holds "[...]" after the first character.
bool IsArraySummaryName(const std::wstring& name);
// An item row of an opened array: "[" after the first character.
bool IsArrayItemName(const std::wstring& name);

// What selecting a row puts into the assignment box: "a = 7", "list[]" for an array summary,
// the name alone when the row has no value; empty when the row gives nothing.
std::wstring AssignmentTextForRow(const std::wstring& name, const std::wstring& value);

struct VariableAssignment {
    std::string name;   // narrow, as the interpreter keys its variables
    std::string value;
};

// "name = value" with white space around both parts removed; nothing without "=".
std::optional<VariableAssignment> ParseVariableAssignment(const std::wstring& text);

// The interpreter of the innermost function call under way or paused, or the interpreter itself.
CBasic& InnermostCall(CBasic& basic);
