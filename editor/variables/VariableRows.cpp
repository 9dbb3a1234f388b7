#include "editor/variables/VariableRows.h"

#include "platform/files/TextEncoding.h"
#include "script/interpreter/Basic.h"

namespace {

constexpr wchar_t kHeaderMark[] = L"#H#";
constexpr wchar_t kGreyMark[] = L"#@#";
constexpr std::uint32_t kHeaderColour = 0xDEDEDE;
constexpr std::uint32_t kGlobalColour = 0xFFF5E2;
constexpr std::uint32_t kEmptyGlobalColour = 0xA0A0FF;
constexpr std::uint32_t kNotInitialisedColour = 0x8F8FDA;
constexpr wchar_t kSelfDestruct[] = L" (Global Variable will self destruct)";

// The fields of a row as the view reads them: at most five, empty fields skipped, so "a||b"
// has two fields and a value holding "|" loses what follows it.
std::vector<std::wstring> SplitRow(const std::wstring& row)
{
    std::vector<std::wstring> fields;
    std::size_t start = 0;
    while (fields.size() < 5 && start < row.size()) {
        const std::size_t bar = row.find(L'|', start);
        const std::size_t end = bar == std::wstring::npos ? row.size() : bar;
        if (end > start)
            fields.push_back(row.substr(start, end - start));
        start = end + 1;
    }
    fields.resize(5);
    return fields;
}

bool IsGlobalName(const std::wstring& name) { return name.size() > 3 && name.compare(0, 3, L"GLB") == 0; }

std::uint32_t LocalColour(const std::wstring& type)
{
    if (type == L"string")
        return 0xDFE4FF;
    if (type == L"float")
        return 0xF1FFEE;
    if (type == L"*ref")
        return 0xFFC59D;
    if (type == L"<<<<")
        return 0x1414FF;
    return 0xFFFFFF;
}

int ParseArrayNumber(const std::wstring& field)
{
    int number = 0;
    for (wchar_t c : field) {
        if (c < L'0' || c > L'9' || number > 100000)
            break;
        number = number * 10 + (c - L'0');
    }
    return number;
}

std::wstring Trimmed(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

}  // namespace

std::uint32_t ArrayNameColour(int arrayNumber)
{
    const std::uint32_t base = VARIABLE_ARRAY_COLORS[static_cast<std::size_t>(arrayNumber) % VARIABLE_ARRAY_COLORS.size()];
    std::uint32_t colour = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t channel = (base >> shift) & 0xFF;
        colour |= ((60 * channel + 10250) / 100) << shift;
    }
    return colour;
}

std::vector<VariableViewRow> BuildVariableViewRows(const std::vector<std::wstring>& displayRows)
{
    std::vector<std::vector<std::wstring>> split;
    split.reserve(displayRows.size());
    for (const std::wstring& row : displayRows)
        split.push_back(SplitRow(row));

    std::vector<VariableViewRow> rows;
    rows.push_back({kHeaderMark, L"GLobal Variables", L"", kHeaderColour});
    bool anyGlobal = false;
    for (const auto& fields : split) {
        const std::wstring& name = fields[0];
        if (!IsGlobalName(name))
            continue;
        anyGlobal = true;
        VariableViewRow row{fields[1], name, fields[2], kGlobalColour};
        if ((row.type == L"int" && row.value == L"0") || (row.type == L"string" && row.value == L"<empty>") ||
            (row.type == L"float" && row.value == L"0.0")) {
            row.value += kSelfDestruct;
            row.colour = kEmptyGlobalColour;
        }
        rows.push_back(row);
    }
    if (!anyGlobal)
        rows.push_back({kGreyMark, L"", L"Global Variables start with GLB  (Ex: GLB_counter )", 0xFFFFFF});

    rows.push_back({kHeaderMark, L"Local Variables", L"", kHeaderColour});
    for (const auto& fields : split) {
        if (IsGlobalName(fields[0]))
            continue;
        VariableViewRow row{fields[1], fields[0], fields[2], LocalColour(fields[1])};
        int arrayNumber = 0;
        if (fields[3] == L"NULL") {
            row.value = row.type == L"*ref" ? L"Array not initialized" : L"Variable not initialized";
            row.colour = kNotInitialisedColour;
            arrayNumber = ParseArrayNumber(fields[4]);
        } else {
            arrayNumber = ParseArrayNumber(fields[3]);
        }
        if (arrayNumber > 0)
            row.nameColour = ArrayNameColour(arrayNumber);
        rows.push_back(row);
    }
    return rows;
}

bool IsArraySummaryName(const std::wstring& name)
{
    const std::size_t at = name.find(L"[...]");
    return at != std::wstring::npos && at > 0;
}

bool IsArrayItemName(const std::wstring& name)
{
    const std::size_t at = name.find(L'[');
    return at != std::wstring::npos && at > 0;
}

std::wstring AssignmentTextForRow(const std::wstring& name, const std::wstring& value)
{
    if (IsArraySummaryName(name)) {
        std::wstring text = name;
        text.replace(text.find(L"[...]"), 5, L"[]");
        return text;
    }
    if (!value.empty() && !name.empty())
        return name + L" = " + value;
    return name;
}

std::optional<VariableAssignment> ParseVariableAssignment(const std::wstring& text)
{
    const std::size_t equals = text.find(L'=');
    if (text.empty() || equals == std::wstring::npos)
        return std::nullopt;
    return VariableAssignment{platform::WideToNarrow(Trimmed(text.substr(0, equals))),
                              platform::WideToNarrow(Trimmed(text.substr(equals + 1)))};
}

CBasic& InnermostCall(CBasic& basic)
{
    CBasic* call = &basic;
    while (call->m_pChild)
        call = call->m_pChild.get();
    return *call;
}
