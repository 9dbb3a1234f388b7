// The XML variable table: the exact text written for each kind of value, and what reading a
// table sets, through SaveVarTable and LoadVarTable in a temporary home folder.
#include "script/files/VarTableXml.h"
#include "tests/script/BasicTestRun.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

using basictest::ScriptRun;

namespace {

_Variable Value(int type, int i, float f, const std::string& text)
{
    _Variable value;
    value.type = type;
    value.iValue = i;
    value.fValue = f;
    value.text = text;
    value.bInitialised = 1;
    return value;
}

// The element of a table that holds this one local variable.
std::string ElementOf(const _Variable& value)
{
    CBasic basic;
    basic.m_Variables["v"] = value;
    const std::string xml = basic.BuildVarTableXml();
    const std::string start = "\t<local>\r\n";
    const std::size_t from = xml.find(start) + start.size();
    return xml.substr(from, xml.find("\t</local>") - from);
}

TEST(VarTableXml, ElementsOfEachType)
{
    EXPECT_EQ(ElementOf(Value(VAR_INT, -3, 0, "")),
              "\t\t<var name=\"v\">\r\n\t\t\t<type>INTEGER</type>\r\n\t\t\t<value>-3</value>\r\n\t\t</var>\r\n");
    EXPECT_EQ(ElementOf(Value(VAR_FLOAT, 0, 2.5f, "")),
              "\t\t<var name=\"v\">\r\n\t\t\t<type>FLOAT</type>\r\n\t\t\t<value>2.500000</value>\r\n\t\t</var>\r\n");
    EXPECT_EQ(ElementOf(Value(VAR_REFERENCE, 0, 0, "a&b[]")),
              "\t\t<var name=\"v\">\r\n\t\t\t<type>REFERENCE</type>\r\n\t\t\t<value>a&b[]</value>\r\n\t\t</var>\r\n");
    // & first; CR LF and a lone LF both become the two references, a lone CR stays, also last.
    EXPECT_EQ(ElementOf(Value(VAR_STRING, 0, 0, "x<y&'q'\">\r\n\n\r&amp;\r")),
              "\t\t<var name=\"v\">\r\n\t\t\t<type>STRING</type>\r\n"
              "\t\t\t<value>x&lt;y&amp;&apos;q&apos;&quot;&gt;&#13;&#10;&#13;&#10;\r&amp;amp;\r</value>\r\n\t\t</var>\r\n");
}

TEST(VarTableXml, WholeTableWithGlobalsFirst)
{
    CBasic basic;
    basic.m_Variables["GLBcount"] = Value(VAR_INT, 3, 0, "");
    basic.m_Variables["GLB"] = Value(VAR_STRING, 0, 0, "x<y&'q'");
    EXPECT_EQ(basic.BuildVarTableXml(),
              "<?xml version=\"1.0\"?>\r\n"
              "<variables>\r\n"
              "\t<global>\r\n"
              "\t\t<var name=\"GLBcount\">\r\n"
              "\t\t\t<type>INTEGER</type>\r\n"
              "\t\t\t<value>3</value>\r\n"
              "\t\t</var>\r\n"
              "\t</global>\r\n"
              "\t<local>\r\n"
              "\t\t<var name=\"GLB\">\r\n"
              "\t\t\t<type>STRING</type>\r\n"
              "\t\t\t<value>x&lt;y&amp;&apos;q&apos;</value>\r\n"
              "\t\t</var>\r\n"
              "\t</local>\r\n"
              "</variables>");

    CBasic empty;
    EXPECT_EQ(empty.BuildVarTableXml(), "<?xml version=\"1.0\"?>\r\n<variables>\r\n\t<global>\r\n\t</global>\r\n"
                                        "\t<local>\r\n\t</local>\r\n</variables>");
}

TEST(VarTableXml, ParsingMergesWhatItFinds)
{
    CBasic basic;
    basic.m_Variables["x"] = Value(VAR_STRING, 0, 0, "old");
    basic.m_Variables["kept"] = Value(VAR_INT, 9, 0, "");
    basic.ParseVarTableXml("<variables><global></global><local>"
                           "<var name=\"x\"><type>INTEGER</type><value> -12abc</value></var>"
                           "<var name = 'f'><type>float</type><value>1.25</value></var>"
                           "<var name=\"\"><type>INTEGER</type><value>1</value></var>"
                           "<var name=\"w\"><type>WORD</type><value>7</value></var>"
                           "<var name=\"s\"><type>STRING</type><value>&amp;lt;&#13;&#10;</value></var>"
                           "</local></variables>");
    EXPECT_EQ(basic.m_Variables.at("x").FormatTyped(), "<int>-12");
    EXPECT_EQ(basic.m_Variables.at("f").FormatTyped(), "<float>1.250000");
    EXPECT_EQ(basic.m_Variables.at("w").FormatTyped(), "<int>7");
    EXPECT_EQ(basic.m_Variables.at("s").FormatTyped(), "<string>'&lt;\r\n'");
    EXPECT_EQ(basic.m_Variables.at("kept").FormatTyped(), "<int>9");
    EXPECT_EQ(basic.m_Variables.at("s").bInitialised, 1);
    EXPECT_EQ(basic.m_Variables.count(""), 0u);

    // Without the variables element nothing is read; with only its end, from the beginning.
    CBasic other;
    other.ParseVarTableXml("<var name=\"a\"><type>INTEGER</type><value>1</value></var>");
    EXPECT_TRUE(other.m_Variables.empty());
    other.ParseVarTableXml("<var name=\"a\"><type>INTEGER</type><value>1</value></var></variables>");
    EXPECT_EQ(other.m_Variables.at("a").iValue, 1);
    // Reading ends at an element without its end tag.
    other.ParseVarTableXml("<variables><var name=\"b\"><type>INTEGER</type><value>2</value></variables>");
    EXPECT_EQ(other.m_Variables.count("b"), 0u);
}

// A long text full of characters that take references is written and read in one pass each:
// replaced in place one by one, each reference moved the rest of the text.
TEST(VarTableXml, ALongTextOfReferencesIsWrittenAndReadBack)
{
    std::string text;
    for (int i = 0; i < (1 << 20); ++i)
        text += "&<\n\"";
    CBasic basic;
    basic.m_Variables["s"] = Value(VAR_STRING, 0, 0, text);
    const std::string xml = basic.BuildVarTableXml();
    CBasic other;
    other.ParseVarTableXml(xml);
    std::string expected;
    for (int i = 0; i < (1 << 20); ++i)
        expected += "&<\r\n\"";
    EXPECT_TRUE(other.m_Variables.at("s").text == expected) << "the text did not come back whole";
}

TEST(VarTableXml, SavedByOneRunAndLoadedByAnother)
{
    testsupport::TempHome home;
    ScriptRun run;
    run.m_basic.SetFileFolder(L"Padwright", L"Files");
    run.Start("a = 5\nb = 2.5\ns = \"x<y&'q'\"\nlit = '&lt;'\nlf = 'a' + CHAR(10) + 'b'\nGLBcount = 3\nGLB = 1\n"
              "arr[] = {1, 2, 3}\nr = arr[]\nw = SaveVarTable('vars.xml')");
    ASSERT_EQ(run.Kind(), BASIC_ERR_NONE) << run.PlainMessage();
    EXPECT_EQ(run.Typed("w"), "<int>1");

    std::ifstream in(home.Path() / "Documents/Padwright/Files/vars.xml", std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t local = xml.find("\t<local>");
    EXPECT_LT(xml.find("name=\"GLBcount\""), local);
    EXPECT_GT(xml.find("name=\"GLB\""), local);
    EXPECT_NE(xml.find("<value>2.500000</value>"), std::string::npos);
    EXPECT_NE(xml.find("<value>x&lt;y&amp;&apos;q&apos;</value>"), std::string::npos);

    ScriptRun later;
    later.m_basic.SetFileFolder(L"Padwright", L"Files");
    later.Start("lit = 'replaced'\nn = LoadVarTable('vars.xml')\nm = LoadVarTable('missing.xml')");
    ASSERT_EQ(later.Kind(), BASIC_ERR_NONE) << later.PlainMessage();
    EXPECT_EQ(later.Typed("n"), "<int>1");
    EXPECT_EQ(later.Typed("m"), "<int>0");
    EXPECT_EQ(later.Typed("a"), "<int>5");
    EXPECT_EQ(later.Typed("b"), "<float>2.500000");
    EXPECT_EQ(later.Typed("s"), "<string>'x<y&'q''");
    EXPECT_EQ(later.Typed("lit"), "<string>'&lt;'");
    // A line feed alone comes back with a carriage return before it.
    EXPECT_EQ(later.Typed("lf"), "<string>'a\r\nb'");
    EXPECT_EQ(later.Typed("r"), "<*ref>'arr[]'");
    EXPECT_EQ(later.Typed("arr[2]"), "<int>3");
    EXPECT_EQ(later.Typed("GLBcount"), "<int>3");
}

// A table of many variables takes one pass over its text, and a run-time limit, a terminate
// request or a host's stop that comes while it loads ends the run there, not after the load.
TEST(VarTableXml, ALongLoadIsEndedByTheLimitAndByAStop)
{
    constexpr int kVariables = 40000;
    testsupport::TempHome home;
    ScriptRun writer;
    writer.m_basic.SetFileFolder(L"Padwright", L"Files");
    writer.Start("for i = 1 to " + std::to_string(kVariables) + "\nv[i] = i\nnext i\nw = SaveVarTable('big.xml')");
    ASSERT_EQ(writer.Typed("w"), "<int>1") << writer.PlainMessage();

    ScriptRun whole;
    whole.m_basic.SetFileFolder(L"Padwright", L"Files");
    whole.Start("n = LoadVarTable('big.xml')");
    ASSERT_EQ(whole.Kind(), BASIC_ERR_NONE) << whole.PlainMessage();
    EXPECT_EQ(whole.Typed("v[" + std::to_string(kVariables) + "]"), "<int>" + std::to_string(kVariables));

    enum class Ending { Limit, Terminate, Stop };
    for (const Ending ending : {Ending::Limit, Ending::Terminate, Ending::Stop}) {
        ScriptRun run;
        run.m_basic.SetFileFolder(L"Padwright", L"Files");
        std::atomic<bool> stop = false;
        run.m_basic.ShareStopRequest(&stop);
        std::string script = "n = LoadVarTable('big.xml')\nafter = 1";
        if (ending == Ending::Limit) {
            // Every look at the clock takes two milliseconds.
            run.m_clock->SetAdvancePerRead(2);
            script = "SETTIMEOUT_MS = 10\n" + script;
        } else {
            // Whatever comes from outside comes once the load is under way.
            run.m_pump = [&run, &stop, ending] {
                if (run.m_basic.m_Variables.count("v[1]") != 0) {
                    if (ending == Ending::Stop)
                        stop = true;
                    else
                        run.m_basic.Terminate();
                }
                return false;
            };
        }
        run.Start(script);
        EXPECT_EQ(run.Kind(), ending == Ending::Limit ? BASIC_ERR_RUNTIME : BASIC_ERR_SCRIPT);
        EXPECT_EQ(run.PlainMessage(), ending == Ending::Limit
                                          ? "Loop Timeout reached 10 ms (set in SETTIMEOUT_MS) - Infinite Loop?"
                                          : "Script has been terminated");
        EXPECT_EQ(run.Line(), ending == Ending::Limit ? 2 : 1);
        EXPECT_EQ(run.Find("v[" + std::to_string(kVariables) + "]"), nullptr) << "the load ran to its end";
        EXPECT_EQ(run.Find("n"), nullptr);
    }
}

}  // namespace
