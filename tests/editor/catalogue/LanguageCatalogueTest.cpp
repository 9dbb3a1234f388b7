// The language catalogue: its shape, and every example run as a script, as a user who inserts
// it and presses Run would.
#include "editor/catalogue/LanguageCatalogue.h"

#include "editor/host/ScriptEditorHost.h"
#include "platform/files/TextEncoding.h"
#include "tests/fakes/UserFiles.h"
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageCatalogue, SixGroupsOfEightyEntries)
{
    const auto groups = LanguageCatalogue();
    ASSERT_EQ(groups.size(), 6u);
    std::size_t entries = 0;
    for (const CatalogueGroup& group : groups)
        entries += group.entries.size();
    EXPECT_EQ(entries, 80u);
    EXPECT_STREQ(groups.front().title, L"Core Language");
    EXPECT_STREQ(groups.front().entries.front().syntax, L"if then else endif");
    EXPECT_STREQ(groups.back().entries.back().syntax, L"SetSliderPosDL(nSliderID,fPos,nDelay)");
    EXPECT_STREQ(CatalogueInsertText(groups.front().entries[2]), L"break");
    EXPECT_STREQ(CatalogueInsertText(groups.front().entries[9]), L"print \"Text \", n");
}

// Each example runs on its own in a fresh interpreter with the editor's host functions; only
// "throw" ends with the error it exists to show.
class CatalogueExamples : public testing::Test, protected UserFiles {};

TEST_F(CatalogueExamples, EveryExampleCompilesAndRuns)
{
    int examples = 0;
    for (const CatalogueGroup& group : LanguageCatalogue()) {
        for (const CatalogueEntry& entry : group.entries) {
            if (!*entry.example)
                continue;
            ++examples;
            const std::string script = platform::WideToNarrow(entry.example);
            SCOPED_TRACE(script);
            basictest::ScriptRun run;
            RegisterScriptEditorHostFunctions(run.m_basic);
            run.Start(script);
            const bool isThrow = std::wstring(entry.syntax) == L"throw";
            EXPECT_EQ(run.Kind(), isThrow ? BASIC_ERR_USER : BASIC_ERR_NONE) << run.PlainMessage();
        }
    }
    EXPECT_EQ(examples, 22);
}

}  // namespace
