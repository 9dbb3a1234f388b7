// Anchor file names of Match and Click commands: their form, and when a command must take a
// new one so that re-capturing it never changes another command's anchor.
#include "ui/macro-editor/MatchAnchor.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

TEST(MatchAnchor, NamesAreTwentyHexDigitsAndPngAndDiffer)
{
    testsupport::TempFolder folder;
    std::set<std::wstring> names;
    for (int i = 0; i < 50; ++i) {
        const std::wstring name = NewMatchAnchorName(folder.Path().wstring());
        EXPECT_TRUE(std::regex_match(name, std::wregex(L"[0-9A-F]{20}\\.png"))) << name.size();
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 50u);
}

TEST(MatchAnchor, ACommandTakesANewNameWhenItHasNoneIsACopyOrSharesItsFile)
{
    CMacroSet set;
    CMacroDevice& device = *set.AddOrUpdateDevice(L"Pads#0001", L"Pads", -1);
    CMacro& first = *device.AddMacro();
    CMacroCommand& own = *first.AddCommand();
    own.kind = CMD_MATCH_AND_CLICK;
    own.text = L"0123456789ABCDEF0123.png";
    EXPECT_FALSE(NeedsNewMatchAnchorName(own, set));

    CMacroCommand unnamed;
    unnamed.kind = CMD_MATCH_AND_CLICK;
    EXPECT_TRUE(NeedsNewMatchAnchorName(unnamed, set));

    // A remapped or imported copy, before and after the set is saved and read again.
    CMacro& second = *device.AddMacro();
    second.SetCommands(first);
    EXPECT_TRUE(second.commands[0]->anchorCopied);
    EXPECT_TRUE(NeedsNewMatchAnchorName(*second.commands[0], set));
    second.commands[0]->anchorCopied = false;
    EXPECT_TRUE(NeedsNewMatchAnchorName(*second.commands[0], set));
    EXPECT_TRUE(NeedsNewMatchAnchorName(own, set));
}
