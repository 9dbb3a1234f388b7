// Token lists lent between interpreters: a change through either list is never seen through
// the other, and copies stay deep.
#include "script/tokens/SharedTokenArray.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

SharedTokenArray Words(std::initializer_list<const char*> words)
{
    SharedTokenArray tokens;
    for (const char* word : words)
        tokens.push_back({.text = word});
    return tokens;
}

TEST(SharedTokenArray, ReadingKeepsTheTokensSharedAndWritingTakesACopy)
{
    SharedTokenArray owner = Words({"a", "b"});
    for (int writer = 0; writer < 2; ++writer) {
        SharedTokenArray lent;
        lent.Share(owner);
        const SharedTokenArray& reader = std::as_const(lent);
        EXPECT_EQ(reader[1].text, "b");
        EXPECT_EQ(reader.size(), 2u);
        ASSERT_TRUE(lent.IsSharedWith(owner));

        SharedTokenArray& changed = writer == 0 ? lent : owner;
        const SharedTokenArray& other = writer == 0 ? owner : lent;
        changed[0].text = "changed";
        changed.push_back({});
        EXPECT_FALSE(lent.IsSharedWith(owner));
        EXPECT_EQ(other[0].text, "a") << writer;
        EXPECT_EQ(other.size(), 2u) << writer;
        EXPECT_NE(&other[1], &std::as_const(changed)[1]) << writer;
        owner = Words({"a", "b"});
    }
}

TEST(SharedTokenArray, EmptyingALentListLeavesTheOtherWhole)
{
    // clear() and EmptyForRebuild(), each from either side of the loan.
    for (int way = 0; way < 4; ++way) {
        SharedTokenArray owner = Words({"a", "b"});
        SharedTokenArray lent;
        lent.Share(owner);
        SharedTokenArray& emptied = way % 2 == 0 ? lent : owner;
        const SharedTokenArray& other = way % 2 == 0 ? owner : lent;
        const _Token* kept = &other[0];
        if (way < 2)
            emptied.clear();
        else
            emptied.EmptyForRebuild();
        EXPECT_TRUE(emptied.empty()) << way;
        ASSERT_EQ(other.size(), 2u) << way;
        EXPECT_EQ(&other[0], kept) << way;
        EXPECT_EQ(other[1].text, "b") << way;
    }
    SharedTokenArray owner;
    SharedTokenArray lent;
    lent.Share(owner);
    EXPECT_TRUE(lent.empty());
}

TEST(SharedTokenArray, CopiesHaveTokensOfTheirOwn)
{
    const SharedTokenArray owner = Words({"a"});
    SharedTokenArray copy = owner;
    const SharedTokenArray assigned = [&] {
        SharedTokenArray target = Words({"x", "y"});
        target = owner;
        return target;
    }();
    EXPECT_FALSE(copy.IsSharedWith(owner));
    EXPECT_NE(&std::as_const(copy)[0], &owner[0]);
    ASSERT_EQ(assigned.size(), 1u);
    EXPECT_NE(&assigned[0], &owner[0]);
    EXPECT_EQ(assigned[0].text, "a");
}

}  // namespace
