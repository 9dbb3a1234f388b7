// The operators on plain numbers, the cases of the evaluator's operators that can neither fail
// nor warn: shared by the token evaluator and compiled expressions, and small enough to be
// inlined into both.
#pragma once

#include "script/interpreter/BasicNumbers.h"
#include "script/interpreter/Variable.h"

namespace scriptmath {

inline bool IsNumber(const _Variable& value) { return value.type == VAR_INT || value.type == VAR_FLOAT; }

// Integer + - * / and % with 32-bit wrap-around; false, leaving the result alone, for a
// division by zero or any other operator.
inline bool IntArithmetic(int op, int l, int r, int& result)
{
    switch (op) {
    case '+':
        result = WrapAdd(l, r);
        return true;
    case '-':
        result = WrapSub(l, r);
        return true;
    case '*':
        result = WrapMul(l, r);
        return true;
    case '/':
    case '%':
        if (r == 0)
            return false;
        result = op == '/' ? DivideInt(l, r) : RemainderInt(l, r);
        return true;
    default:
        return false;
    }
}

// GetFloat of a number.
inline float NumberAsFloat(const _Variable& value)
{
    return value.type == VAR_INT ? static_cast<float>(value.iValue) : value.fValue;
}

// The plain-number cases of the operator, with the results of its general rules; false, changing
// nothing, for every other case.
inline bool ApplyNumberOperator(int op, _Variable& left, const _Variable& right)
{
    if (left.type == VAR_INT && right.type == VAR_INT) {
        if (IsComparisonOperator(op)) {
            const float l = static_cast<float>(left.iValue);
            const float r = static_cast<float>(right.iValue);
            left.iValue = RelationHolds(op, l, r) ? 1 : 0;
            return true;
        }
        return IntArithmetic(op, left.iValue, right.iValue, left.iValue);
    }
    if (IsNumber(left) && IsNumber(right) && (op == '+' || op == '-' || op == '*')) {
        const float l = NumberAsFloat(left);
        const float r = NumberAsFloat(right);
        left.type = VAR_FLOAT;
        left.fValue = op == '+' ? l + r : op == '-' ? l - r : l * r;
        return true;
    }
    return false;
}

}  // namespace scriptmath
