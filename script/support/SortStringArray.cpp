#include "script/support/SortStringArray.h"

#include "platform/files/NumberText.h"
#include "platform/files/TextEncoding.h"

#include <cassert>
#include <utility>

namespace {

// Both sorts use one quicksort scheme. Its order of equal keys is part of what users see
// (rows of equal name and index, values of equal index), so it is kept exactly rather than
// replaced by a library sort. GreaterOrEqual(i, j) compares the keys at positions i and j;
// Swap(i, j) exchanges two positions in both lists of the pair.
template <class GreaterOrEqual, class Swap>
int Partition(int lo, int hi, int pivot, GreaterOrEqual greaterOrEqual, Swap swap)
{
    while (lo != hi || hi != pivot) {
        while (greaterOrEqual(hi, pivot) && lo < hi)
            --hi;
        swap(hi, pivot);
        while (greaterOrEqual(hi, lo) && lo < hi)
            ++lo;
        swap(lo, hi);
        pivot = lo;
    }
    return pivot;
}

template <class GreaterOrEqual, class Swap>
void QuickSort(int lo, int hi, int pivot, GreaterOrEqual greaterOrEqual, Swap swap)
{
    while (lo < hi) {
        const int split = Partition(lo, hi, pivot, greaterOrEqual, swap);
        QuickSort(lo, split - 1, lo, greaterOrEqual, swap);
        lo = split + 1;
        pivot = lo;
    }
}

[[maybe_unused]] bool IsPartitionRange(int lo, int hi, int pivot, int size)
{
    return lo >= 0 && lo <= pivot && pivot <= hi && hi < size;
}

}  // namespace

void CSortStringArray::Add(std::string value, std::uint32_t index)
{
    m_Values.push_back(std::move(value));
    m_Indices.push_back(index);
}

std::string CSortStringArray::GetAtOrEmpty(int i) const
{
    return i >= 0 && i < GetSize() ? m_Values[i] : std::string();
}

void CSortStringArray::SwapIndexed(int i, int j)
{
    std::swap(m_Values[i], m_Values[j]);
    std::swap(m_Indices[i], m_Indices[j]);
}

int CSortStringArray::PartitionIndexed(int lo, int hi, int pivot)
{
    assert(IsPartitionRange(lo, hi, pivot, GetSize()) && "partition range outside the list");
    return Partition(
        lo, hi, pivot, [this](int i, int j) { return m_Indices[i] >= m_Indices[j]; },
        [this](int i, int j) { SwapIndexed(i, j); });
}

void CSortStringArray::QuickSortIndexed(int lo, int hi, int pivot)
{
    assert((lo >= hi || IsPartitionRange(lo, hi, pivot, GetSize())) && "sort range outside the list");
    QuickSort(
        lo, hi, pivot, [this](int i, int j) { return m_Indices[i] >= m_Indices[j]; },
        [this](int i, int j) { SwapIndexed(i, j); });
}

std::wstring CSortStringArray::MakeIndexKey(std::wstring& text)
{
    const std::size_t open = text.find(L'[');
    if (open == std::wstring::npos)
        return {};
    const std::wstring name = text.substr(0, open);
    std::wstring rest = text.substr(open + 1);
    std::wstring key;
    const std::size_t close = rest.find(L']');
    if (close != std::wstring::npos) {
        const int index = platform::ParseIntSaturating(platform::WideToNarrow(rest.substr(0, close)));
        key = platform::NarrowToWide(platform::CFormat("%05d", index));
        rest.erase(0, close + 1);
    }
    text = name + rest;
    return key;
}

void CSortStringArray::AddItem(std::wstring row)
{
    std::wstring name = row.substr(0, row.find(L'|'));
    std::wstring suffix;
    for (std::wstring index = MakeIndexKey(name); !index.empty(); index = MakeIndexKey(name))
        suffix += index;
    m_Keys.push_back(platform::WideToUtf16(name + suffix));
    m_Items.push_back(std::move(row));
}

std::wstring CSortStringArray::GetAtOrEmptyW(int i) const
{
    return i >= 0 && i < GetItemCount() ? m_Items[i] : std::wstring();
}

void CSortStringArray::SwapPaired(int i, int j)
{
    std::swap(m_Items[i], m_Items[j]);
    std::swap(m_Keys[i], m_Keys[j]);
}

bool CSortStringArray::ComparePaired(int i, int j) const
{
    // char16_t compares as an unsigned unit, and a key that is a prefix of another is smaller.
    return m_Keys[i] >= m_Keys[j];
}

int CSortStringArray::PartitionPaired(int lo, int hi, int pivot)
{
    assert(IsPartitionRange(lo, hi, pivot, GetItemCount()) && "partition range outside the list");
    return Partition(
        lo, hi, pivot, [this](int i, int j) { return ComparePaired(i, j); },
        [this](int i, int j) { SwapPaired(i, j); });
}

void CSortStringArray::QuickSortPaired(int lo, int hi, int pivot)
{
    assert((lo >= hi || IsPartitionRange(lo, hi, pivot, GetItemCount())) && "sort range outside the list");
    QuickSort(
        lo, hi, pivot, [this](int i, int j) { return ComparePaired(i, j); },
        [this](int i, int j) { SwapPaired(i, j); });
}
