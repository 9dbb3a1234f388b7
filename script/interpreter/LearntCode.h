// What runs learn about the code of a token list, by list position, so that code met again runs
// without its tokens being read the same way twice. A function's calls, nested as deep as they
// go, read the same code: each level has an interpreter of its own, and they all learn into one
// record and read from it, so that a deep recursion keeps one copy of it in the cache.
#pragma once

#include "script/interpreter/CompiledExpression.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// What holds only while the words of the code mean the same: which are plain variables, calls of
// script functions or of built-ins, and the expressions and assignments compiled on that. Every
// interpreter that shares one has the same tables of constants and functions.
struct LearntWords {
    std::vector<std::uint8_t> plainWords;  // bits of CBasic::PlainWord
    std::vector<std::uint8_t> builtInAt;   // place in the built-in table of a BUILT_IN_CALL word
    std::vector<std::int32_t> expressionAt;  // index in compiledExpressions, or how far it got
    std::vector<std::unique_ptr<CompiledExpression>> compiledExpressions;
    std::vector<std::int32_t> assignmentAt;  // the same for assignments
    std::vector<std::unique_ptr<CompiledAssignment>> compiledAssignments;

    void Clear()
    {
        plainWords.clear();
        builtInAt.clear();
        expressionAt.clear();
        compiledExpressions.clear();
        assignmentAt.clear();
        compiledAssignments.clear();
    }
};

// Where skipping an if branch that starts at a list position ended: the position after the
// endif or else, and what the skip did to the if depth. Holds for the token list whatever its
// words mean.
struct BranchSkip {
    int end = 0;
    int ifDepthChange = 0;
    bool stopAtElse = false;
};
using BranchSkips = std::unordered_map<int, BranchSkip>;

// Forgets what the record holds for this interpreter only: one that others share too stays
// theirs, and this one starts a new record.
template <typename Record, typename ClearFunction>
void ForgetShared(std::shared_ptr<Record>& record, ClearFunction clear)
{
    if (record.use_count() > 1)
        record = std::make_shared<Record>();
    else
        clear(*record);
}
