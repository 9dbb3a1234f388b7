// Built-ins of whole arrays: FIRST and LAST give an array's index bounds, ARRAY makes a
// temporary array of copies of one value (or of one array, which makes it two-dimensional).
#include "script/builtins/BasicBuiltins.h"

#include "script/interpreter/BasicArrayNames.h"
#include "script/interpreter/TempArrayFill.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxArrayElements = 2500;

constexpr char kArrayTooLong[] = "Maximum array size you can create with MakeArray is 2500";
constexpr char kArrayTooLarge[] = "The multi-dimensional array is too large. This error shows after 50^2 array size";

}  // namespace

namespace {

// FIRST and LAST: the bounds of an array argument; 0 and -1 for anything else.
void ArrayBound(CBasic& basic, BuiltInCall& call, bool highest)
{
    int lowest = 0;
    int top = -1;
    if (call.args[0].IsRef())
        basic.GetArrayBounds(call.args[0].text, &lowest, &top);
    SetInt(call.out, highest ? top : lowest);
}

}  // namespace

void BuiltInFirst(CBasic& basic, BuiltInCall& call) { ArrayBound(basic, call, false); }

void BuiltInLast(CBasic& basic, BuiltInCall& call) { ArrayBound(basic, call, true); }

void BuiltInArray(CBasic& basic, BuiltInCall& call)
{
    const int lo = TruncatedValue(call.args[0]);
    const int hi = TruncatedValue(call.args[1]);
    const _Variable& fill = call.args[2];
    // Counted in 64 bits, so that a range that ends at INT_MAX ends.
    std::int64_t n = static_cast<std::int64_t>(hi) - lo;
    if (n > kMaxArrayElements) {
        basic.Warning(kArrayTooLong);
        n = kMaxArrayElements;
    }

    // An array fill value becomes every row. Its elements are taken before the temporary is
    // emptied, as it may be the temporary itself; "_TEMP2_" is left alone, since it may hold
    // the left operand of the expression this call stands in.
    // Every copy is counted, with its text: one long fill value makes thousands of them.
    CBasic::LongWork work(basic);
    CBasic::ElementCopies rows;
    if (fill.IsRef()) {
        const std::string base = ArrayBaseName(fill.text);
        rows = basic.CopyElementsOf(base, work);
        for (auto& [key, value] : rows)
            key.erase(0, base.size());
    }
    basic.DeleteArray(kTempArray);

    // A single value makes one element a row, at the row's index; an array fill makes one for
    // each of its elements, at the row's index followed by the element's own, row after row.
    TempArrayFill elements(basic.m_Variables, [&](std::size_t stored) {
        const std::size_t perRow = fill.IsRef() ? rows.size() : 1;
        const std::string row = TempArrayFill::ElementName(lo + static_cast<std::int64_t>(stored / perRow));
        return fill.IsRef() ? row + rows[stored % perRow].first : row;
    });
    int counter = 0;
    for (std::int64_t i = lo; i <= lo + n; ++i) {
        ++counter;
        work.Step();
        if (!fill.IsRef()) {
            _Variable stored;
            stored.CopyFrom(fill, 0, &work);
            stored.bInitialised = 1;
            elements.Store(std::move(stored));
            continue;
        }
        for (const auto& row : rows) {
            work.Step();
            _Variable stored;
            stored.CopyFrom(row.second, 0, &work);
            stored.bInitialised = 1;
            elements.Store(std::move(stored));
            if (++counter > kMaxArrayElements)
                basic.RaiseError(BASIC_ERR_SCRIPT, kArrayTooLarge);
        }
    }
    SetTempArrayResult(call.out);
    call.out.iValue = counter;
}
