// Script values and the interpreter object: text forms and conversions of _Variable, the
// random seed, warnings, the for-loop stack, Reset, and deleting a chain of children.
#include "script/interpreter/Basic.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/RecordingConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

_Variable Int(int value)
{
    _Variable v;
    v.iValue = value;
    return v;
}

_Variable Float(float value)
{
    _Variable v;
    v.type = VAR_FLOAT;
    v.fValue = value;
    return v;
}

_Variable Text(const std::string& text)
{
    _Variable v;
    v.type = VAR_STRING;
    v.text = text;
    return v;
}

TEST(BasicVariable, TextForms)
{
    _Variable ref;
    ref.SetRef("a[]");
    EXPECT_EQ(Int(-7).Format(), "-7");
    EXPECT_EQ(Float(1.5f).Format(), "1.500000");
    EXPECT_EQ(Text("s").Format(), "s");
    EXPECT_EQ(ref.Format(), "a[]");
    EXPECT_EQ(Int(-7).FormatTyped(), "<int>-7");
    EXPECT_EQ(Float(1.5f).FormatTyped(), "<float>1.500000");
    EXPECT_EQ(Text("s").FormatTyped(), "<string>'s'");
    EXPECT_EQ(ref.FormatTyped(), "<*ref>'a[]'");
    EXPECT_EQ(ref.GetRefName(), "a[]");
    EXPECT_EQ(Text("s").GetRefName(), "");
}

TEST(BasicVariable, ConversionsToNumbers)
{
    EXPECT_EQ(Float(-2.7f).GetInt(), -2);
    EXPECT_EQ(Float(3e9f).GetInt(), -2147483647 - 1);
    EXPECT_EQ(Float(-3e9f).GetInt(), -2147483647 - 1);
    EXPECT_EQ(Float(std::numeric_limits<float>::quiet_NaN()).GetInt(), -2147483647 - 1);
    EXPECT_EQ(Text("12").GetInt(), 0);
    EXPECT_EQ(Text("12").GetFloat(), 0.0f);
    EXPECT_EQ(Int(16777217).GetFloat(), 16777216.0f);
}

TEST(BasicVariable, ConvertToStringPassesIntegersThroughSinglePrecision)
{
    _Variable out = Int(3);
    out.ConvertToString(Int(16777217));
    EXPECT_EQ(out.FormatTyped(), "<string>'16777216'");
    EXPECT_EQ(out.iValue, 3);  // the other fields keep what they held
    out.ConvertToString(Float(1.5f));
    EXPECT_EQ(out.text, "1.500000");
    out.ConvertToString(Int(2147483647));
    EXPECT_EQ(out.text, "-2147483648");
}

TEST(BasicObject, RandomSeedComesFromTheCalendarSecond)
{
    const auto clock = std::make_shared<FakeClock>(0x12345678);
    CBasic first(clock);
    CBasic second(clock);
    EXPECT_EQ(first.m_nRandomW, 0x1234u);
    EXPECT_EQ(first.m_nRandomZ, 0x12345678u);
    EXPECT_EQ(second.m_nRandomW, first.m_nRandomW);
    EXPECT_EQ(second.m_nRandomZ, first.m_nRandomZ);

    CBasic zero(std::make_shared<FakeClock>(0x0000FFFF));
    EXPECT_EQ(zero.m_nRandomW, 521288629u);  // the high half is 0: kept
    EXPECT_EQ(zero.m_nRandomZ, 0xFFFFu);
}

TEST(BasicObject, WarningsShowLineOneAtTheStartAndNothingInLibraryCode)
{
    RecordingConsole console;
    CBasic basic;
    basic.m_pOutputWnd = &console;
    basic.m_Tokenizer.m_nLine = 0;
    basic.Warning("careful");
    ASSERT_EQ(console.m_lines.size(), 1u);
    EXPECT_EQ(console.m_lines[0], ">\a07,01Warning at line \a08,011\a07,01 : careful");
    EXPECT_EQ(basic.m_nWarnings, 1);

    basic.m_bInLibrary = true;
    basic.Warning("hidden");
    EXPECT_EQ(console.m_lines.size(), 1u);
    EXPECT_EQ(basic.m_nWarnings, 1);

    basic.m_bInLibrary = false;
    console.m_alive = false;
    basic.Warning("counted without a console");
    EXPECT_EQ(console.m_lines.size(), 1u);
    EXPECT_EQ(basic.m_nWarnings, 2);
}

TEST(BasicObject, OutputTextStartsANewLineOnlyWhenAsked)
{
    RecordingConsole console;
    CBasic basic;
    basic.m_pOutputWnd = &console;
    basic.OutputText("a", false, false);
    basic.OutputText("b", false, false);
    basic.OutputText("c", true, true);
    basic.OutputText("d\ne", true, false);
    EXPECT_EQ(console.m_lines, (std::vector<std::string>{"ab", "c", "d", "e"}));
}

TEST(BasicObject, LoopStackHoldsFiveHundredEntries)
{
    CBasic basic;
    CBasic::_LoopEntry entry;
    entry.name = "i";
    for (int i = 0; i < BASIC_MAX_LOOP_DEPTH; ++i)
        ASSERT_TRUE(basic.PushLoop(entry)) << i;
    EXPECT_FALSE(basic.PushLoop(entry));
    EXPECT_EQ(basic.m_nLoopDepth, 500);
}

TEST(BasicObject, ResetKeepsWhatLivesBetweenScripts)
{
    CBasic basic;
    basic.m_Variables["x"] = Int(1);
    basic.m_Constants["C"] = Int(2);
    basic.m_Labels["l"] = {};
    basic.m_Functions["f"] = {};
    basic.m_Sliders.push_back({});
    basic.m_GlobalStore["GLBkeep"] = Int(3);
    basic.m_HostFunctions["Host"] = {"Host", 1, nullptr};
    basic.m_nLoopDepth = 2;
    basic.m_nGosubDepth = 3;
    basic.m_nErrorLine = 4;
    basic.m_strOutput = "out";
    basic.m_nMIDIValue = 5;
    basic.Reset();
    EXPECT_TRUE(basic.m_Variables.empty());
    EXPECT_TRUE(basic.m_Constants.empty());
    EXPECT_TRUE(basic.m_Labels.empty());
    EXPECT_TRUE(basic.m_Functions.empty());
    EXPECT_TRUE(basic.m_Sliders.empty());
    EXPECT_EQ(basic.m_nLoopDepth, 0);
    EXPECT_EQ(basic.m_nGosubDepth, 0);
    EXPECT_EQ(basic.m_nErrorLine, -1);
    EXPECT_EQ(basic.m_GlobalStore.size(), 1u);
    EXPECT_EQ(basic.m_HostFunctions.size(), 1u);
    EXPECT_EQ(basic.m_strOutput, "out");
    EXPECT_EQ(basic.m_nMIDIValue, 5);
}

class RecordedBasic : public CBasic {
public:
    RecordedBasic(std::vector<std::string>* deleted, std::string name) : m_deleted(deleted), m_name(std::move(name)) {}
    ~RecordedBasic() override { m_deleted->push_back(m_name); }

private:
    std::vector<std::string>* m_deleted;
    std::string m_name;
};

TEST(BasicObject, DeletingTheTopDeletesTheWholeChain)
{
    std::vector<std::string> deleted;
    {
        RecordedBasic top(&deleted, "top");
        top.m_pChild = std::make_unique<RecordedBasic>(&deleted, "child");
        top.m_pChild->m_pChild = std::make_unique<RecordedBasic>(&deleted, "grandchild");
        top.m_strFunctionName = "root";
        top.m_pChild->m_strFunctionName = "outer";
        top.m_pChild->m_pChild->m_strFunctionName = "inner";
        EXPECT_EQ(top.GetCallChain(), "root >> outer >> inner");
    }
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (std::vector<std::string>{"child", "grandchild", "top"}));
}

}  // namespace
