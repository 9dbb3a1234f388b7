// The elements of the temporary array "_TEMP_" that a built-in or an element-wise operator
// stores one at a time as it makes its result, so that a result of millions of pieces is never
// held twice. A call that leaves by an exception (a script error, a terminate request, a stop,
// the time limit, running out of memory) takes them back as it goes and puts back any element
// one of them replaced: the variables are then as the call found them, as when a result was
// gathered whole before it was stored, and no part of a result that never came shows in the
// variables view.
#pragma once

#include "script/interpreter/BasicArrayNames.h"
#include "script/interpreter/Variable.h"
#include "script/interpreter/VariableTable.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>

class TempArrayFill {
public:
    // nameOf gives the name of the n-th element stored (counting from 0).
    TempArrayFill(VariableTable& variables, std::function<std::string(std::size_t)> nameOf);
    ~TempArrayFill();
    TempArrayFill(const TempArrayFill&) = delete;
    TempArrayFill& operator=(const TempArrayFill&) = delete;

    // The name the next element stored goes under; it stands until that element is stored.
    const std::string& NextName();
    // Stores the value as the next element.
    void Store(_Variable&& value);
    std::size_t Count() const { return m_nStored; }

    // "_TEMP_[index]", the name of an element of a one-dimensional result.
    static std::string ElementName(std::int64_t index);
    // Names each result after the element it came from, for results made one for each element
    // of an array, walked from a copy (pairs of a name and a value, CBasic::ElementCopies): the
    // n-th is "_TEMP_" followed by the indices of the n-th element, its name past the base.
    template <typename Elements>
    static std::function<std::string(std::size_t)> AfterElements(const Elements& elements, std::size_t baseLength)
    {
        return [&elements, baseLength](std::size_t n) {
            return std::string(kTempArray) + elements[n].first.substr(baseLength);
        };
    }

private:
    void TakeBack() noexcept;

    VariableTable& m_Variables;
    std::function<std::string(std::size_t)> m_NameOf;
    const int m_nUncaughtAtStart;
    std::size_t m_nStored = 0;
    std::string m_strNextName;
    bool m_bNextNamed = false;
    // The elements that stored ones replaced, with their place in the order of storing. Results
    // seldom land on elements that are there: the temporary is kept empty between statements.
    std::deque<std::pair<std::size_t, _Variable>> m_Replaced;
};
