// The precedence levels of the binary operators, shared by the evaluator that reads an
// expression from its tokens and the one that runs an expression compiled from them.
#pragma once

#include "script/tokens/BasicTokenizer.h"

#include <array>

namespace basiclevels {

// The binary operator levels, loosest first; an operand binds tighter than every level.
enum BinaryLevel : int {
    LEVEL_NONE = -1,  // no binary operator
    LEVEL_LOGICAL = 0,
    LEVEL_COMPARISON,
    LEVEL_SHIFT,
    LEVEL_ADDITIVE,
    LEVEL_MULTIPLICATIVE,
    LEVEL_POWER,
    LEVEL_OPERAND,
};

// Indexed by token code + kLowestOperatorCode: the codes of the two-character operators are
// negative, those of one-byte operators their byte.
constexpr int kLowestOperatorCode = OP_SHR;
constexpr auto kBinaryLevels = [] {
    std::array<signed char, 256 - kLowestOperatorCode> levels{};
    levels.fill(LEVEL_NONE);
    const auto set = [&](int tok, BinaryLevel level) { levels[tok - kLowestOperatorCode] = level; };
    set('&', LEVEL_LOGICAL);
    set('|', LEVEL_LOGICAL);
    for (int tok : {int('<'), int('>'), OP_GE, OP_LE, OP_EQ, OP_NE})
        set(tok, LEVEL_COMPARISON);
    set(OP_SHL, LEVEL_SHIFT);
    set(OP_SHR, LEVEL_SHIFT);
    set('+', LEVEL_ADDITIVE);
    set('-', LEVEL_ADDITIVE);
    set('*', LEVEL_MULTIPLICATIVE);
    set('/', LEVEL_MULTIPLICATIVE);
    set('%', LEVEL_MULTIPLICATIVE);
    set('^', LEVEL_POWER);
    return levels;
}();

inline int BinaryLevelOf(int tok)
{
    const unsigned index = static_cast<unsigned>(tok - kLowestOperatorCode);
    return index < kBinaryLevels.size() ? kBinaryLevels[index] : static_cast<int>(LEVEL_NONE);
}

}  // namespace basiclevels
