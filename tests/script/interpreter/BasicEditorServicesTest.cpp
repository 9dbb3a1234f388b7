// What the editors ask of the interpreter: values typed into the variables view, the name
// lists they colour, and the token list a Script command takes over.
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

#include <algorithm>

using basictest::ScriptRun;

namespace {

TEST(BasicEditorServices, SetVariableFromText)
{
    struct Case {
        const char* script;  // makes the variables the case starts from
        const char* name;
        const char* text;
        const char* typed;   // the variable afterwards
    };
    const Case cases[] = {
        {"x = 1", "x", "12abc", "<int>12"},
        {"x = 1", "x", "99999999999", "<int>2147483647"},
        {"x = 1.5", "x", "2.25e1", "<float>22.500000"},
        {"x = 'a'", "x", "\"hi\"", "<string>'hi'"},
        {"x = 'a'", "x", "\"\"say \"hi\"\"\"", "<string>'say \"hi'"},
        {"x = 'a'", "x", "plain", "<string>'plain'"},
        {"a[] = {1}\nr = a[]", "r", "5", "<*ref>'a[]'"},
        {"", "n", "7.0", "<int>7"},
        {"", "n", "7.5", "<float>7.500000"},
        {"", "n", "1e3", "<float>1000.000000"},
        {"", "n", "abc", "<int>0"},
        {"", "n", "\"quoted\"", "<string>'quoted'"},
        // A variable takes the assignment before a special name of the same name.
        {"OUTPUT2 = 1", "OUTPUT2", "3", "<int>3"},
    };
    for (const Case& c : cases) {
        ScriptRun run;
        run.Start(c.script);
        EXPECT_TRUE(run.m_basic.SetVariableFromText(c.name, c.text)) << c.name << " " << c.text;
        EXPECT_EQ(run.Typed(c.name), c.typed) << c.script << " / " << c.text;
    }
}

TEST(BasicEditorServices, SetVariableFromTextKeepsTheInitialisedMarkAndTheSpecialNames)
{
    ScriptRun run;
    run.Start("declare d as INTEGER\nprint 'x'");
    run.m_basic.m_nMIDIValue = 11;
    EXPECT_FALSE(run.m_basic.SetVariableFromText("d", ""));
    EXPECT_FALSE(run.m_basic.SetVariableFromText("", "5"));
    EXPECT_TRUE(run.m_basic.SetVariableFromText("d", "5"));
    EXPECT_EQ(run.Find("d")->iValue, 5);
    EXPECT_EQ(run.Find("d")->bInitialised, 0);

    EXPECT_TRUE(run.m_basic.SetVariableFromText("OUTPUT", "\"text\""));
    EXPECT_TRUE(run.m_basic.SetVariableFromText("MIDInote", "60"));
    EXPECT_TRUE(run.m_basic.SetVariableFromText("SETTIMEOUT_MS", "250"));
    EXPECT_EQ(run.m_basic.m_strOutput, "text");
    EXPECT_EQ(run.m_basic.m_nMIDINote, 60);
    EXPECT_EQ(run.m_basic.m_nMIDIValue, 11);
    EXPECT_EQ(run.m_basic.m_nTimeout, 250u);
    EXPECT_EQ(run.Find("OUTPUT"), nullptr);
}

TEST(BasicEditorServices, NameListsAppendWithoutClearing)
{
    ScriptRun run;
    run.Start("#const LIMIT 5\nx = 1\nend\nfunction f()\nreturn 1\nfunction g()\nreturn 2");
    run.m_basic.MakeFunctionLibrary("lib");
    std::vector<std::wstring> names = {L"kept"};
    run.m_basic.ListConstants(&names);
    run.m_basic.ListScriptFunctions(&names);
    run.m_basic.ListLibraryFunctions(&names);
    std::sort(names.begin() + 1, names.end());
    const std::vector<std::wstring> expected = {L"kept", L"LIMIT", L"f", L"f", L"g", L"g"};
    EXPECT_EQ(names, expected);

    CBasic empty;
    std::vector<std::wstring> untouched = {L"a"};
    empty.ListConstants(&untouched);
    empty.ListScriptFunctions(&untouched);
    empty.ListLibraryFunctions(&untouched);
    EXPECT_EQ(untouched, std::vector<std::wstring>{L"a"});
}

TEST(BasicEditorServices, CopyCompiledTokensDropsBreakPoints)
{
    ScriptRun run;
    run.Start("x = 1\ny = 2", {1});
    ASSERT_EQ(run.Kind(), BASIC_BREAK_POINT);
    CBasicTokenizer command;
    run.m_basic.CopyCompiledTokens(&command);
    ASSERT_TRUE(command.IsListInUse());
    EXPECT_EQ(command.m_Tokens.size(), run.m_basic.m_Tokenizer.m_Tokens.size());
    const auto hasBreakPoint = [](const CBasicTokenizer& tokens) {
        return std::any_of(tokens.m_Tokens.begin(), tokens.m_Tokens.end(),
                           [](const _Token& token) { return token.type == KW_BREAKPOINT_ON; });
    };
    EXPECT_FALSE(hasBreakPoint(command));
    EXPECT_FALSE(hasBreakPoint(run.m_basic.m_Tokenizer));

    // Without a compile the command's list ends empty and invalid.
    CBasic fresh;
    fresh.CopyCompiledTokens(&command);
    EXPECT_TRUE(command.m_Tokens.empty());
    EXPECT_EQ(command.m_bListValid, 0);
}

TEST(BasicEditorServices, KeyNamesThroughTheInterpreter)
{
    EXPECT_EQ(CBasic::KeyNameToCode("shift"), 16);
    EXPECT_EQ(CBasic::KeyCodeToName(16), "Shift");
}

}  // namespace
