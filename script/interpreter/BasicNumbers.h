// Number rules of the script language, written out so that they hold on every platform:
// integers are 32-bit two's complement and wrap around, floats are single precision, and a
// float that does not fit an integer (or is not a number) becomes -2147483648 when truncated.
#pragma once

#include "script/tokens/BasicTokenizer.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace scriptmath {

// Truncation toward zero; NaN and values outside the int range give INT_MIN.
inline int FloatToInt(float value)
{
    if (!(value >= -2147483648.0f && value < 2147483648.0f))
        return INT_MIN;
    return static_cast<int>(value);
}

inline int DoubleToInt(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT_MIN;
    return static_cast<int>(value);
}

// Nearest single-precision value; beyond the float range an infinity of the same sign.
inline float DoubleToFloat(double value)
{
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    if (value > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// An integer passed through single precision and truncated back: exact up to 2^24.
inline int IntThroughFloat(int value) { return FloatToInt(static_cast<float>(value)); }

inline int WrapAdd(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int WrapSub(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline int WrapMul(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline int WrapNeg(int a) { return static_cast<int>(0u - static_cast<std::uint32_t>(a)); }
inline int WrapAbs(int a) { return a < 0 ? WrapNeg(a) : a; }

// Quotient truncated toward zero; the divisor is not 0. INT_MIN / -1 wraps to INT_MIN.
inline int DivideInt(int a, int b)
{
    if (b == -1)
        return WrapNeg(a);
    return a / b;
}

// Remainder with the sign of the dividend; the divisor is not 0. INT_MIN % -1 is 0.
inline int RemainderInt(int a, int b)
{
    if (b == -1)
        return 0;
    return a % b;
}

// The base multiplied by itself n - 1 times with wrap-around; n of 1 or less gives the base.
// Squaring gives the same product modulo 2^32 without n steps.
inline int PowerInt(int base, int n)
{
    if (n <= 1)
        return base;
    std::uint32_t result = 1;
    std::uint32_t factor = static_cast<std::uint32_t>(base);
    for (std::uint32_t e = static_cast<std::uint32_t>(n); e != 0; e >>= 1) {
        if (e & 1u)
            result *= factor;
        factor *= factor;
    }
    return static_cast<int>(result);
}

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The base multiplied by itself n - 1 times from the left in single precision; n of 1 or less
// gives the base. Once two further steps lead back to the same value (1, -1, 0, infinities)
// only the parity of the remaining steps matters, so huge exponents end at once.
inline float PowerFloat(float base, int n)
{
    float result = base;
    for (int left = n - 1; left > 0; --left) {
        const float next = result * base;
        if (std::isnan(next))
            return next;
        if (left >= 2 && SameBits(next * base, result))
            return (left % 2 == 0) ? result : next;
        result = next;
    }
    return result;
}

// Shifts by a count of 0 to 32 taken modulo 32, so a count of 32 leaves the value as it is.
// Right shifts copy the sign bit in.
inline int ShiftLeft(int value, int count)
{
    return static_cast<int>(static_cast<std::uint32_t>(value) << (count & 31));
}
inline int ShiftRight(int value, int count) { return value >> (count & 31); }

inline bool IsComparisonOperator(int op)
{
    return op == '<' || op == '>' || op == OP_GE || op == OP_LE || op == OP_EQ || op == OP_NE;
}

// Whether the relation of a comparison operator holds; with a NaN only "!=" does.
template <typename T>
bool RelationHolds(int op, const T& left, const T& right)
{
    switch (op) {
    case '<':
        return left < right;
    case '>':
        return left > right;
    case OP_GE:
        return left >= right;
    case OP_LE:
        return left <= right;
    case OP_EQ:
        return left == right;
    default:
        return left != right;
    }
}

}  // namespace scriptmath
