// The rows of the debugger's variables view: "name|type|value", "|NULL" for a value never set,
// one summary row per array ("a[...]") numbered with a group number, or, for the array the user
// opened, its items. The editor splits the rows at "|".
#include "script/interpreter/Basic.h"

#include "platform/files/NumberText.h"
#include "platform/files/TextEncoding.h"
#include "script/support/SortStringArray.h"

#include <climits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxVariableRows = 500;
constexpr int kMaxArrayItems = 100;
constexpr int kSummaryValueLimit = 500;
constexpr std::size_t kMaxShownLength = 60;
// The bytes of UTF-8 text that always hold the characters a row shows of a value and one more:
// a summary of an array's values is made no longer, for a few shown characters of what can be
// hundreds of long texts.
constexpr std::size_t kShownBytes = (kMaxShownLength + 1) * 4;

constexpr wchar_t kTooManyVariables[] = L"<var>|<<<<| Displaying only first 500 variables|";
constexpr wchar_t kArrayTooLong[] = L"|>>>>|Array too long, displaying only 100 items (may not be in sequence)|";

std::wstring Wide(const std::string& narrow) { return platform::NarrowToWide(narrow); }

// The first characters of a text as the view shows it: what NarrowToWide makes of the whole text,
// cut after so many characters, without converting all of a long text.
std::wstring WidePrefix(const std::string& narrow, std::size_t characters)
{
    const std::string_view text = narrow;
    if (!platform::IsValidUtf8(text))
        return platform::Cp1252ToWide(text.substr(0, characters));
    std::size_t end = 0;
    for (std::size_t counted = 0; end < text.size(); ++end) {
        // A character starts at every byte that does not continue one.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && counted++ == characters)
            break;
    }
    return platform::NarrowToWide(text.substr(0, end));
}

std::wstring ReplaceAll(std::wstring text, std::wstring_view from, std::wstring_view to)
{
    for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::wstring TypeField(int type)
{
    switch (type) {
    case VAR_INT:
        return L"|int|";
    case VAR_FLOAT:
        return L"|float|";
    default:
        return L"|string|";
    }
}

// An array element: a plain value whose name has an index.
bool IsArrayElement(const std::string& name, const _Variable& value)
{
    return !value.IsRef() && name.find('[') != std::string::npos;
}

struct ArrayGroup {
    std::string base;
    int type = VAR_INT;
};

}  // namespace

std::wstring CBasic::FormatVariableLine(std::wstring name, const _Variable& value)
{
    std::wstring row;
    switch (value.type) {
    case VAR_INT:
        row = name + L"|int|" +
              (value.iValue == INT_MAX ? std::wstring(L"INT_MAX (2147483647)") : std::to_wstring(value.iValue));
        break;
    case VAR_FLOAT:
        row = name + L"|float|" + (value.fValue == 0.0f ? std::wstring(L"0.0") : Wide(platform::FormatFixed(value.fValue)));
        break;
    case VAR_STRING: {
        if (value.text.empty()) {
            row = name + L"|string|<empty>";
            break;
        }
        // One character more than is shown tells whether the text goes on.
        std::wstring shown =
            ReplaceAll(ReplaceAll(WidePrefix(value.text, kMaxShownLength + 1), L"\n", L"\\n"), L"\t", L"\\t");
        if (shown.size() > kMaxShownLength)
            shown = shown.substr(0, kMaxShownLength) + L"...";
        row = name + L"|string|\"" + shown + L"\"";
        break;
    }
    case VAR_REFERENCE:
        row = ReplaceAll(name, L"[]", L"") + L"|*ref|->" + Wide(ArrayDisplayName(value.text));
        break;
    default:
        return name;
    }
    if (!value.bInitialised)
        row += L"|NULL";
    return row;
}

void CBasic::FillVariableForDisplay(std::vector<std::wstring>* rows)
{
    if (!rows)
        return;
    std::wstring filter;
    if (!rows->empty()) {
        filter = rows->front();
        const std::size_t bracket = filter.find(L'[');
        if (bracket != std::wstring::npos && bracket > 0)
            filter.resize(bracket);
    }
    rows->clear();

    // Arrays, numbered in the order they are met.
    std::vector<ArrayGroup> groups;
    std::unordered_map<std::string, std::size_t> groupIndex;
    for (const auto& [name, value] : std::as_const(m_Variables)) {
        if (!IsArrayElement(name, value))
            continue;
        const std::string base = name.substr(0, name.find('['));
        const auto [found, added] = groupIndex.emplace(base, groups.size());
        if (added)
            groups.push_back(ArrayGroup{base});
        groups[found->second].type = value.type;
    }

    int variableRows = 0;
    for (const auto& [name, value] : std::as_const(m_Variables)) {
        if (IsArrayElement(name, value))
            continue;
        if (variableRows == kMaxVariableRows) {
            rows->push_back(kTooManyVariables);
            break;
        }
        rows->push_back(FormatVariableLine(Wide(name), value));
        ++variableRows;
    }

    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::wstring number = L"|" + std::to_wstring(i + 1);
        const ArrayGroup& group = groups[i];
        const std::wstring base = Wide(group.base);
        if (base != filter) {
            std::wstring values =
                WidePrefix(FormatArrayValues(group.base + "[]", kSummaryValueLimit, kShownBytes), kMaxShownLength + 1);
            if (values.size() > kMaxShownLength)
                values = values.substr(0, kMaxShownLength) + L"....";
            rows->push_back(base + L"[...]" + TypeField(group.type) + values + number);
            continue;
        }
        int items = 0;
        const std::size_t firstItem = rows->size();
        for (const auto& [name, value] : std::as_const(m_Variables)) {
            const std::size_t bracket = name.find('[');
            if (value.IsRef() || bracket == 0 || bracket != group.base.size() ||
                name.compare(0, bracket, group.base) != 0)
                continue;
            if (items == kMaxArrayItems) {
                // Ahead of the items: the sort below keeps it before the item of index 0,
                // whose key it shares.
                rows->insert(rows->begin() + static_cast<std::ptrdiff_t>(firstItem),
                             base + L"[ ]" + kArrayTooLong + std::to_wstring(i + 1));
                break;
            }
            rows->push_back(FormatVariableLine(Wide(name), value) + number);
            ++items;
        }
    }

    CSortStringArray sorter;
    for (std::wstring& row : *rows)
        sorter.AddItem(std::move(row));
    const int count = sorter.GetItemCount();
    if (count >= 2) {
        const int split = sorter.PartitionPaired(0, count - 1, 0);
        sorter.QuickSortPaired(0, split - 1, 0);
        sorter.QuickSortPaired(split + 1, count - 1, split + 1);
    }
    rows->clear();
    for (int i = 0; i < count; ++i)
        rows->push_back(sorter.GetAtOrEmptyW(i));
}

void CBasic::FillActiveVariableDisplay(std::vector<std::wstring>* rows)
{
    if (!rows)
        return;
    CBasic* innermost = this;
    while (innermost->m_pChild)
        innermost = innermost->m_pChild.get();
    innermost->FillVariableForDisplay(rows);
}
