// Script commands of macros: the seven host functions, what a script hands back to the macro,
// and what the interpreter is given and kept from for each command.
#include "tests/core/engine/MacroRunFixture.h"

#include "core/engine/ScriptHost.h"
#include "core/engine/WindowMessages.h"
#include "platform/system/MessageWindow.h"
#include "platform/midi/VirtualMidiService.h"
#include "tests/fakes/ManualUiDispatcher.h"

#include <thread>

namespace {

// The main dialog as DisplayText sees it: a window that keeps what it was sent.
class RecordingWindow final : public platform::MessageWindow {
public:
    std::vector<std::pair<int, std::wstring>> received;

protected:
    int64_t OnWindowMessage(const platform::WindowMessage& message) override
    {
        received.emplace_back(message.id, message.text);
        return 0;
    }
};

class ScriptHost : public MacroRunTest {
protected:
    void SetUp() override
    {
        context.basic = &basic;
        context.basicLock = &basicLock;
        context.midi = &midi;
        context.hostWindow = &host;
        output = midi.Plug(platform::MidiDirection::Output, {"Pads Out", 1, 2, 0});
    }

    // Runs one Script command on the test thread (the host window's thread).
    std::string RunScript(const std::string& script, int outputDevice = -1)
    {
        macro.DeleteCommands();
        desktop.input.calls.clear();
        Add(CMD_SCRIPT, platform::NarrowToWide(script));
        macro.runOutputDevice = outputDevice;
        RunMacro(context, macro, false);
        return Input();
    }

    ManualUiDispatcher ui;
    CBasic basic;
    CLock basicLock;
    platform::VirtualMidiService midi;
    platform::VirtualMidiService::PortId output = 0;
    RecordingWindow host;
};

TEST_F(ScriptHost, SendKeyStrokeForms)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ctrl c", "keys(+17 +67) keys(-67 -17)"},
        {"SHIFT", "keys(+16) keys(-16)"},
        {"CTRL NOSUCHKEY", ""},
        {"RSHIFT A", "keys(+161 +65) keys(-65 -161)"},
        {"RCTRL RALT END", "keys(+17x +164x +35x) keys(-35x -164x -17x)"},
        {"ALT TAB HOLD", "keys(+164 +9)"},
        {"ALT TAB RELEASE", "keys(-9 -164)"},
        {"win shift f5 pause", "keys(+16 +91 +116) keys(-116 -91 -16)"},
        {"  0x41  ", "keys(+65) keys(-65)"},
        {"", ""},
    };
    for (const auto& [keys, sent] : cases) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(RunScript(std::string("SendKeyStroke(\"") + keys + "\")"), sent);
    }
}

TEST_F(ScriptHost, SendTextTypesEveryCharacter)
{
    EXPECT_EQ(RunScript("SendText(\"Grüße ✓\")"), "text(Grüße ✓)");
}

TEST_F(ScriptHost, SendTextThatTheWindowEndedIsToldOnStandardError)
{
    desktop.input.typingEnd = platform::TypingEnd::NotReading;
    testing::internal::CaptureStderr();
    RunScript("SendText(\"x\")");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Padwright: typing stopped, the rest of the text was not typed: the window typed into does not respond.\n");
}

TEST_F(ScriptHost, SendMidiMessages)
{
    const struct {
        int status, channel, code, value;
        std::uint32_t message;
    } cases[] = {
        {144, 1, 36, 127, 0x7F2490},
        {144, 1, 1007, 64, 0x4007B0},   // a controller trigger: Control Change
        {128, 1, 1007, 0, 0x0007B0},
        {144, 10, 2036, 0, 0x002499},   // a release trigger: its note
        {144, 0, 36, 127, 0x7F2490},    // channel 0 counts as 1
        {176, 3, 3007, 1, 0x0107B2},    // 3007 - 2000 is a controller too
        {192, 1, 1005, 2, 0x0205C0},    // other kinds keep their status
        {144, 20, 36, 1, 0x01249F},     // a channel above 16 stays on 16: still a Note On
        {144, -3, -5, 200, 0x7F0090},   // data bytes stay within 0 to 127
        {0x1FF, 1, 0x1FF, 0x1FF, 0x7F7FFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptMidiMessage(c.status, c.channel, c.code, c.value), c.message) << c.status << " " << c.code;
}

TEST_F(ScriptHost, SendMidiGoesToTheRunsOutputPort)
{
    RunScript("SendMIDI(144, 1, MIDInote, MIDIvalue)", -1);     // no output port: nothing
    macro.runTrigger = 36;
    macro.runValue = 100;
    RunScript("SendMIDI(NOTE_ON, 1, MIDInote, MIDIvalue)\nSendMIDI(144, 2, 1007, 64.9)", 0);
    RunScript("SendMIDI(144, 1, 36, 1)", 5);                    // a port that cannot be opened
    const std::vector<platform::SentMidiMessage> expected = {std::uint32_t{0x642490}, std::uint32_t{0x4007B1}};
    EXPECT_EQ(midi.Sent(output), expected);
}

TEST_F(ScriptHost, CallMacroBlockContinuesAfterTheLabelledCommand)
{
    struct Case {
        const char* name;
        const char* script;
        const char* typed;
        int result;
    };
    const Case cases[] = {
        {"to a later block", "CallMacroBlock(\"B2\")", "text(after B2)", 0},
        {"no such label: after the script, up to the next block", "CallMacroBlock(\"B9\")", "keys(+65) keys(-65)", 11},
        {"the last label of several calls", "x = CallMacroBlock(\"B1\") + CallMacroBlock(\"B2\")", "text(after B2)", 0},
        {"the script ends at the call", "CallMacroBlock(\"B2\")\nSendText(\"not typed\")", "text(after B2)", 0},
        {"a script error lets the macro go on", "x = (1 +", "keys(+65) keys(-65)", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        macro.DeleteCommands();
        desktop.input.calls.clear();
        Add(CMD_SCRIPT, platform::NarrowToWide(c.script));
        AddShortcut('A');
        Add(CMD_MACRO_BLOCK, L"B1");
        AddShortcut('B');
        Add(CMD_MACRO_BLOCK, L"B2");
        Add(CMD_TYPE_TEXT, L"after B2");
        EXPECT_EQ(RunMacro(context, macro, false), c.result);
        EXPECT_EQ(Input(), c.typed);
    }
}

TEST_F(ScriptHost, DisplayTextSendsItsTextWithTheMessage)
{
    macro.runValue = 0;
    RunScript("DisplayText(\"Volume \" + STR(MIDIvalue))");
    macro.runValue = 64;
    RunScript("DisplayText(\"Volume \" + STR(MIDIvalue))");
    const std::vector<std::pair<int, std::wstring>> expected = {{WM_SHOW_OSD, L"Volume 0"}, {WM_SHOW_OSD, L"Volume 64"}};
    EXPECT_EQ(host.received, expected);
}

TEST_F(ScriptHost, SetSliderPosClicksAlongTheSliderAndPutsThePointerBack)
{
    desktop.input.cursor = {9, 9};
    const std::pair<const char*, const char*> cases[] = {
        {"s = DefineSlider(100, 50, 200, 20)\nSetSliderPos(s, 150)", "L- move(300,60) L+ L- move(9,9)"},
        {"s = DefineSlider(100, 50, 200, 20)\nSetSliderPos(s, 33)", "L- move(166,60) L+ L- move(9,9)"},
        {"s = DefineSlider(100, 50, 200, 20)\nSetSliderPos(s, -5)", "L- move(100,60) L+ L- move(9,9)"},
        {"s = DefineSliderY(10, 20, 30, 400)\nSetSliderPosDL(s, 0, 50)", "L- move(25,20) L+ L- move(9,9)"},
        {"s = DefineSliderY(10, 20, 30, 400)\nSetSliderPosDL(s, 25.5, -7)", "L- move(25,122) L+ L- move(9,9)"},
        {"s = DefineSlider(100, 50, 200, 20)\nSetSliderPos(s + 1, 50)", ""},
        {"SetSliderPos(0, 50)", ""},
    };
    for (const auto& [script, sent] : cases) {
        SCOPED_TRACE(script);
        EXPECT_EQ(RunScript(script), sent);
    }
}

TEST_F(ScriptHost, EachCommandStartsFromAFreshInterpreter)
{
    basic.AddFunction("EditorOnly", 0, [](std::string, _Variable*, _Variable*, _Variable*, _Variable*, _Variable*, CBasic*) {
        ADD_FAILURE() << "a host function of another host was called";
    });
    RunScript("EditorOnly()");
    RunScript("a = 5\ns = DefineSlider(0, 0, 10, 10)");
    EXPECT_EQ(RunScript("if a == 5 then SendText(\"kept\") endif\nSetSliderPos(0, 50)"), "")
        << "variables and sliders of one command are gone in the next";
}

TEST_F(ScriptHost, TheCommandRunsWhatItsTextSays)
{
    Add(CMD_SCRIPT, L"SendText(\"shown\")");
    // A token list that is not the compile of the text, as a shared macro file could carry.
    CBasicTokenizer other;
    other.Compile("bRkPtN 0 SendText(\"hidden\")");
    macro.commands.back()->scriptTokens.Tokenizer().CopyTokenList(&other);
    RunMacro(context, macro, false);
    EXPECT_EQ(Input(), "text(shown)");
}

TEST_F(ScriptHost, AnInterpreterBusyWithTheEditorSkipsTheCommand)
{
    std::unique_lock editorRun(basicLock);
    Add(CMD_SCRIPT, L"SendText(\"x\")");
    AddShortcut('A');
    RunMacro(context, macro, false);
    EXPECT_EQ(Input(), "keys(+65) keys(-65)");
}

TEST_F(ScriptHost, AStopRequestEndsAScriptThatNeverEnds)
{
    Add(CMD_SCRIPT, L"SETTIMEOUT_MS = -1\nloop:\ngoto loop");
    AddShortcut('A');
    auto running = std::async(std::launch::async, [&] { return RunMacro(context, macro, false); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop.Request();
    ASSERT_EQ(running.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(Input(), "") << "nothing runs after the stop";
}

}  // namespace
