// Token lists lent between interpreters: a change through either list is never seen through
// the other, and copies stay deep.
#include "script/SharedTokenArray.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

SharedTokenArray Words(std::initializer_list<const char*> words)
{
    SharedTokenArray tokens;
    for (const char* word : words) {
        auto token = std::make_unique<_Token>();
        token->text = word;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

TEST(SharedTokenArray, ReadingKeepsTheTokensSharedAndWritingTakesACopy)
{
    SharedTokenArray owner = Words({"a", "b"});
    for (int writer = 0; writer < 2; ++writer) {
        SharedTokenArray lent;
        lent.Share(owner);
        const SharedTokenArray& reader = std::as_const(lent);
        EXPECT_EQ(reader[1]->text, "b");
        EXPECT_EQ(reader.size(), 2u);
        ASSERT_TRUE(lent.IsSharedWith(owner));

        SharedTokenArray& changed = writer == 0 ? lent : owner;
        const SharedTokenArray& other = writer == 0 ? owner : lent;
        changed[0]->text = "changed";
        changed.push_back(std::make_unique<_Token>());
        EXPECT_FALSE(lent.IsSharedWith(owner));
        EXPECT_EQ(other[0]->text, "a") << writer;
        EXPECT_EQ(other.size(), 2u) << writer;
        EXPECT_NE(other[1].get(), std::as_const(changed)[1].get()) << writer;
        owner = Words({"a", "b"});
    }
}

TEST(SharedTokenArray, ClearingALentListLeavesTheOtherWhole)
{
    SharedTokenArray owner = Words({"a", "b"});
    SharedTokenArray lent;
    lent.Share(owner);
    lent.clear();
    EXPECT_TRUE(lent.empty());
    EXPECT_EQ(owner.size(), 2u);
    owner.clear();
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
    EXPECT_NE(std::as_const(copy)[0].get(), owner[0].get());
    ASSERT_EQ(assigned.size(), 1u);
    EXPECT_NE(assigned[0].get(), owner[0].get());
    EXPECT_EQ(assigned[0]->text, "a");
}

}  // namespace
