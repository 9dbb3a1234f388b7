// Puts array elements and variables-view rows in display order. Arrays live in the variable
// map as entries named with their indices ("a[3]", "a[1][2]"), so they come out unordered.
// One object serves one sort: values keyed by a numeric index, or rows keyed by name and index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSortStringArray {
public:
    // Values sorted by their numeric index (array printing). The value and its index are
    // appended together, so the two lists always have the same length.
    void Add(std::string value, std::uint32_t index);
    int GetSize() const { return static_cast<int>(m_Values.size()); }
    std::string GetAtOrEmpty(int i) const;
    int PartitionIndexed(int lo, int hi, int pivot);
    void QuickSortIndexed(int lo, int hi, int pivot);

    // Rows "name|type|value" of the variables view, sorted by name and then by index.
    void AddItem(std::wstring row);
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    std::wstring GetAtOrEmptyW(int i) const;
    int PartitionPaired(int lo, int hi, int pivot);
    void QuickSortPaired(int lo, int hi, int pivot);

    // Takes the first "[...]" out of the text and returns its index as "%05d"; empty when
    // the text holds no "[" (text unchanged) or the "[" has no "]" after it (the "[" is dropped).
    static std::wstring MakeIndexKey(std::wstring& text);

private:
    void SwapIndexed(int i, int j);
    void SwapPaired(int i, int j);
    bool ComparePaired(int i, int j) const;  // key i >= key j

    std::vector<std::string> m_Values;
    std::vector<std::uint32_t> m_Indices;  // sort key of m_Values[i]

    std::vector<std::wstring> m_Items;
    // Sort key of m_Items[i], kept as UTF-16 units: rows compare unit by unit, so a character
    // beyond U+FFFF (a surrogate pair) sorts before U+E000..U+FFFF.
    std::vector<std::u16string> m_Keys;
};
