// The script editor's test-mode host functions, checked by the exact console lines a script
// call writes, and SendMIDI by what reaches the virtual output port.
#include "editor/host/ScriptEditorHost.h"

#include "platform/midi/VirtualMidiService.h"
#include "tests/script/BasicTestRun.h"

#include <gtest/gtest.h>

namespace {

class ScriptEditorHost : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterScriptEditorHostFunctions(run.m_basic);
        g_pTestMidiService = &midi;
        g_nTestMidiOutDevice = -1;
        g_bDisplayTextUsed = 0;
    }
    void TearDown() override
    {
        g_pTestMidiService = nullptr;
        g_nTestMidiOutDevice = -1;
    }

    // The lines a script wrote between "Script Started" and its end line, colour codes kept.
    std::vector<std::string> Lines(const std::string& script)
    {
        run.m_console.m_lines.clear();
        run.Start(script);
        std::vector<std::string> lines = run.m_console.m_lines;
        if (!lines.empty() && lines.front() == ">\a12,01Script Started")
            lines.erase(lines.begin());
        if (!lines.empty() && lines.back() == ">\a12,01Script Ended OK")
            lines.pop_back();
        return lines;
    }

    basictest::ScriptRun run;
    platform::VirtualMidiService midi;
};

TEST_F(ScriptEditorHost, EachFunctionPrintsWhatItWouldDo)
{
    using LineList = std::vector<std::string>;
    const struct {
        const char* script;
        LineList lines;
    } cases[] = {
        {R"(SendText("Hello"))", {">\a15,01Send Text to Keyboard buffer: \a00,06 Hello "}},
        {R"(SendKeyStroke("ALT CTRL K"))",
         {">\a15,01Send Key Stroke to Windows: \a00,05 Key Down ( <CTRL><ALT> + K )  \a15,01  <100ms>  "
          "\a00,06 Key Up ( <CTRL><ALT> + K ) "}},
        {R"(SendKeyStroke("shift 0x22"))",
         {">\a15,01Send Key Stroke to Windows: \a00,05 Key Down ( <SHIFT> + PageDown )  \a15,01  <100ms>  "
          "\a00,06 Key Up ( <SHIFT> + PageDown ) "}},
        {R"(SendKeyStroke("HOLD K"))", {">\a15,01Send Key Stroke to Windows: \a00,05 Key Down ( K )  "}},
        {R"(SendKeyStroke("RELEASE K"))", {">\a15,01Send Key Stroke to Windows: \a00,06 Key Up ( K ) "}},
        {R"(SendKeyStroke("PAUSE K"))",
         {">\a15,01Send Key Stroke to Windows: \a00,05 Key Down ( K )  \a15,01  <100ms>  \a00,06 Key Up ( K )"
          "\a15,01 <100ms>  "}},
        {R"(SendKeyStroke("RSHIFT"))", {">\a15,01Send Key Stroke to Windows:  "}},
        {R"(SendKeyStroke("RSHIFT K"))",
         {">\a15,01Send Key Stroke to Windows: \a00,05 Key Down ( <RSHIFT>K )  \a15,01  <100ms>  "
          "\a00,06 Key Up ( <RSHIFT>K ) "}},
        {R"(SendKeyStroke("CTRL"))",
         {">\a15,01Send Key Stroke to Windows: \a00,05 Key Down ( <CTRL> )  \a15,01  <100ms>  "
          "\a00,06 Key Up ( <CTRL> ) "}},
        {R"(DisplayText("On air"))", {">\a01,15On air"}},
        {R"(CallMacroBlock("B2"))" "\nSendText(\"never\")",
         {">\a04,01Quit Script and Continue running Macro Block: \a01,14 B2 "}},
        {"SendMIDI(144, 1, 60, 100)", {">\a15,01SendMIDI: \a00,06 MSG: 144  CH: 0 Note: 60, Value: 100 (0x00643C90)"}},
        {"SendMIDI(144, 1, 1007, 127)", {">\a15,01SendMIDI: \a00,06 MSG: 176  CH: 0 Note: 7, Value: 127 (0x007F07B0)"}},
        {"SendMIDI(144, 0, 2060, 1)", {">\a15,01SendMIDI: \a00,06 MSG: 144  CH: 0 Note: 60, Value: 1 (0x00013C90)"}},
        {"SendMIDI(144, 17, 300, -4)", {">\a15,01SendMIDI: \a00,06 MSG: 144  CH: 15 Note: 127, Value: 0 (0x00007F9F)"}},
        {"SetSliderPos(0, 50)",
         {">\a07,01SliderID 0 is not defined. Use \a15,01'slider = DefineSlider(x,y,W,H)'\a07,01 first. Skipping..."}},
        {"s = DefineSlider(100, 200, 50, 10)\nSetSliderPos(s, 50)",
         {">\a15,01Horizontal SliderID = 0, Clicking at x: <100.....[125].....150>, y: 205"}},
        {"s = DefineSliderY(100, 200, 10, 51)\nSetSliderPos(s, 150)",
         {">\a07,01Outside SLIDER boundaries: SetSliderPos(0,fPos)- fPos <float> must be between 0....100, Value "
          "clamped!",
          ">\a15,01Vertical SliderID = 0, Clicking at x: 105, y: <200.....[251].....251>"}},
        {"s = DefineSlider(0, 0, 99, 10)\nSetSliderPosDL(s, -1, 500)",
         {">\a07,01Outside SLIDER boundaries: SetSliderPosDL(0,fPos,500)- fPos <float> must be between 0....100, "
          "Value clamped!",
          ">\a15,01Horizontal SliderID = 0, Clicking at x: <0.....[0].....99>, y: 5, delay = 200 ms"}},
        {"s = DefineSlider(0, 0, 99, 10)\nSetSliderPosDL(s, 33.3, -7)",
         {">\a15,01Horizontal SliderID = 0, Clicking at x: <0.....[32].....99>, y: 5, delay = -7 ms"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Lines(c.script), c.lines);
        EXPECT_EQ(run.Kind(), BASIC_ERR_NONE) << run.Message();
    }
}

TEST_F(ScriptEditorHost, EveryCallReturnsZero)
{
    Lines("a = SendText(\"x\")\nb = SendMIDI(144, 1, 60, 1)\nc = DisplayText(\"y\")");
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(run.Typed(name), "<int>0") << name;
}

TEST_F(ScriptEditorHost, AnUnknownKeyIsAScriptErrorOnTheCallingLine)
{
    for (const char* keys : {"CTRL+C", "ctrl nosuchkey"}) {
        SCOPED_TRACE(keys);
        const std::vector<std::string> lines = Lines(std::string("x = 1\nSendKeyStroke(\"") + keys + "\")\nx = 2");
        EXPECT_EQ(run.Kind(), BASIC_ERR_SCRIPT);
        EXPECT_EQ(run.Line(), 2);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::string("Unrecognized keyboard key: ") +
                                (keys[0] == 'C' ? "+C" : "NOSUCHKEY")),
                  std::string::npos)
            << lines[0];
        EXPECT_EQ(run.Typed("x"), "<int>1");
    }
}

TEST_F(ScriptEditorHost, CallMacroBlockEndsTheScriptWithItsLabel)
{
    Lines("CallMacroBlock(\"KEY_OFF\")\nx = 1");
    EXPECT_EQ(run.Kind(), BASIC_ERR_NONE);
    EXPECT_EQ(run.m_basic.m_strHostResult, "KEY_OFF");
    EXPECT_EQ(run.Find("x"), nullptr);
}

TEST_F(ScriptEditorHost, DisplayTextIsRemembered)
{
    Lines("SendText(\"x\")");
    EXPECT_EQ(g_bDisplayTextUsed, 0);
    Lines("DisplayText(\"x\")");
    EXPECT_EQ(g_bDisplayTextUsed, 1);
}

TEST_F(ScriptEditorHost, SendMidiReachesTheOutputPortOrSaysWhyNot)
{
    const auto port = midi.Plug(platform::MidiDirection::Output, {"Pads Out", 1, 2, 0});
    g_nTestMidiOutDevice = 0;
    run.m_basic.m_nMIDINote = 1007;
    EXPECT_EQ(Lines("SendMIDI(NOTE_ON, 1, MIDInote, 3)"),
              std::vector<std::string>{">\a15,01SendMIDI: \a00,06 MSG: 176  CH: 0 Note: 7, Value: 3 (0x000307B0)"});
    EXPECT_EQ(midi.Sent(port), std::vector<platform::SentMidiMessage>{std::uint32_t{0x000307B0}});

    // A send that fails is an error line, not "sent".
    midi.FailNext(platform::VirtualMidiCall::Send, "port gone");
    EXPECT_EQ(Lines("SendMIDI(144, 1, 60, 1)\nx = 1"),
              std::vector<std::string>{">\a00,04MIDI error - device 0 did not take the message: port gone"});
    EXPECT_EQ(run.Typed("x"), "<int>1") << "the script goes on";

    g_nTestMidiOutDevice = 3;
    EXPECT_EQ(Lines("SendMIDI(144, 1, 60, 1)"), std::vector<std::string>{">\a00,04MIDI error - device 3 is unreachable"});
    EXPECT_EQ(midi.Sent(port).size(), 1u);
}

}  // namespace
