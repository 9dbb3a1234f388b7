// The executor: where a run starts and ends, what each command kind sends, and that every wait
// of a run ends when the run is asked to stop.
#include "tests/core/engine/MacroRunFixture.h"

#include <thread>

namespace {

using CommandExecutor = MacroRunTest;

struct ShortcutCase {
    const char* name;
    int shift, ctrl, alt, win, virtualKey;
    const char* sent;
};

TEST_F(CommandExecutor, KeyboardShortcutSendsDownsInOneBatchAndUpsReversed)
{
    const ShortcutCase cases[] = {
        {"key alone", 0, 0, 0, 0, 65, "keys(+65) keys(-65)"},
        {"shift as recorded", 32768, 0, 0, 0, 65, "keys(+16 +65) keys(-65 -16)"},
        {"right shift", 2, 0, 0, 0, 65, "keys(+161 +65) keys(-65 -161)"},
        {"right control is extended", 0, 2, 0, 0, 67, "keys(+17x +67) keys(-67 -17x)"},
        {"alt and right alt", 0, 0, 1, 0, 9, "keys(+164 +9) keys(-9 -164)"},
        {"right alt", 0, 0, 2, 0, 50, "keys(+164x +50) keys(-50 -164x)"},
        {"all modifiers in order", 1, 1, 1, 1, 112, "keys(+16 +17 +164 +91 +112) keys(-112 -91 -164 -17 -16)"},
        {"navigation keys are extended", 0, 0, 0, 0, 37, "keys(+37x) keys(-37x)"},
        {"delete is extended", 0, 0, 0, 0, 46, "keys(+46x) keys(-46x)"},
        {"number pad divide is not", 0, 0, 0, 0, 111, "keys(+111) keys(-111)"},
        {"only the low 16 bits of the key", 0, 0, 0, 0, 0x10041, "keys(+65) keys(-65)"},
        {"modifiers without a key", 0, 1, 0, 0, 0, "keys(+17) keys(-17)"},
        {"nothing at all sends nothing", 0, 0, 0, 0, 0, ""},
    };
    for (const ShortcutCase& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.input.calls.clear();
        CMacroCommand command;
        command.delayMs = 0;
        command.shift = c.shift;
        command.ctrl = c.ctrl;
        command.alt = c.alt;
        command.win = c.win;
        command.virtualKey = c.virtualKey;
        ExecuteKeyboardShortcut(context, command);
        EXPECT_EQ(Input(), c.sent);
    }
}

struct RunCase {
    const char* name;
    std::vector<std::pair<int, const wchar_t*>> commands;  // kind, text; shortcuts use the text's first letter
    bool keyOffRun;
    int result;
    const char* sent;
    const wchar_t* swapPath;
};

constexpr int KEY = CMD_KEYBOARD_SHORTCUT;
constexpr int BLOCK = CMD_MACRO_BLOCK;
constexpr int SWAP = CMD_SWAP_MACRO_SET;

TEST_F(CommandExecutor, RunStartsAndEndsWhereTheMacroSays)
{
    const RunCase cases[] = {
        {"normal run stops at the KEY_OFF block", {{KEY, L"A"}, {BLOCK, L"KEY_OFF"}, {KEY, L"B"}}, false, 11,
         "keys(+65) keys(-65)", L""},
        {"release run starts after it", {{KEY, L"A"}, {BLOCK, L"KEY_OFF"}, {KEY, L"B"}}, true, 0, "keys(+66) keys(-66)", L""},
        {"release run without KEY_OFF starts at the top and ends at a block", {{KEY, L"A"}, {BLOCK, L"X"}, {KEY, L"B"}},
         true, 11, "keys(+65) keys(-65)", L""},
        {"a lower-case key_off is no release part", {{KEY, L"A"}, {BLOCK, L"key_off"}, {KEY, L"B"}}, true, 11,
         "keys(+65) keys(-65)", L""},
        {"release part ends at the next block", {{BLOCK, L"KEY_OFF"}, {KEY, L"C"}, {BLOCK, L"END"}, {KEY, L"D"}}, true,
         11, "keys(+67) keys(-67)", L""},
        {"KEY_OFF last leaves a release run nothing", {{KEY, L"A"}, {BLOCK, L"KEY_OFF"}}, true, 0, "", L""},
        {"an internal function ends the run with its kind", {{KEY, L"A"}, {CMD_PLAY_QUICK_MACRO, L""}, {KEY, L"B"}},
         false, 7, "keys(+65) keys(-65)", L""},
        {"show interface", {{CMD_SHOW_INTERFACE, L""}, {KEY, L"B"}}, false, 8, "", L""},
        {"a swap and the end of the list", {{SWAP, L"/sets/one.kbset"}, {KEY, L"A"}}, false, 9, "keys(+65) keys(-65)",
         L"/sets/one.kbset"},
        {"two swaps keep the second path", {{SWAP, L"/one"}, {SWAP, L"/two"}}, false, 9, "", L"/two"},
        {"a swap is kept when a block ends the run", {{SWAP, L"/one"}, {BLOCK, L"KEY_OFF"}, {KEY, L"A"}}, false, 11,
         "", L"/one"},
        {"a kind this program does not know is skipped", {{99, L""}, {KEY, L"A"}}, false, 0, "keys(+65) keys(-65)", L""},
        {"empty macro", {}, false, 0, "", L""},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        macro.DeleteCommands();
        desktop.input.calls.clear();
        context.swapSetPath.clear();
        for (const auto& [kind, text] : c.commands) {
            if (kind == KEY)
                AddShortcut(text[0]);
            else
                Add(kind, text);
        }
        EXPECT_EQ(Run(c.keyOffRun), c.result);
        EXPECT_EQ(Input(), c.sent);
        EXPECT_EQ(context.swapSetPath, c.swapPath);
    }
}

TEST_F(CommandExecutor, NegativeWaitsAreTakenAsZero)
{
    Add(CMD_PAUSE, L"", -1);
    AddShortcut('A', -1);
    Add(CMD_TYPE_TEXT, L"ab", -5);
    Add(CMD_MOUSE_CLICK, L"", -1000);
    Add(CMD_RUN_APPLICATION, L"/usr/bin/true", -1);
    EXPECT_EQ(Run(), 0);  // fails instead of hanging when a wait is read as unsigned
    EXPECT_EQ(Input(), "keys(+65) keys(-65) text(ab) move(0,0) L+ L- move(0,0)");
    EXPECT_EQ(desktop.launcher.calls.size(), 1u);
}

TEST_F(CommandExecutor, AStopRequestEndsEveryWaitOfTheRun)
{
    AddShortcut('B');
    Add(CMD_PAUSE, L"", 600000);
    AddShortcut('A');
    auto running = std::async(std::launch::async, [&] { return RunMacro(context, macro, false); });
    // The stop comes once the run has reached the pause, however long a busy machine takes to
    // start it (a stop before the run would leave the pause untried).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (desktop.input.keyBatches < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop.Request();
    ASSERT_EQ(running.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    running.get();
    EXPECT_EQ(Input(), "keys(+66) keys(-66)") << "nothing after the stop";
}

TEST_F(CommandExecutor, AShortcutStoppedWhileHeldStillReleasesItsKeys)
{
    AddShortcut('A', 600000).ctrl = 1;
    auto running = std::async(std::launch::async, [&] { return RunMacro(context, macro, false); });
    // The stop comes while the keys are held, however long a busy machine takes to press them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (desktop.input.keyBatches == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop.Request();
    ASSERT_EQ(running.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(Input(), "keys(+17 +65) keys(-65 -17)");
}

TEST_F(CommandExecutor, MouseClickUsesTheButtonAndPutsThePointerBack)
{
    desktop.input.cursor = {7, 8};
    Add(CMD_MOUSE_CLICK).x = 100;
    macro.commands.back()->y = 200;
    CMacroCommand& right = Add(CMD_MOUSE_CLICK);
    right.x = 300;
    right.y = 400;
    right.alt = 1;
    Run();
    EXPECT_EQ(Input(), "move(100,200) L+ L- move(7,8) move(300,400) R+ R- move(7,8)");
}

TEST_F(CommandExecutor, TypeTextSendsTheCharactersAsWritten)
{
    Add(CMD_TYPE_TEXT, L"Grüße, Ärger – ✓\tx");
    Run();
    EXPECT_EQ(Input(), "text(Grüße, Ärger – ✓\tx)");
}

// The window typed into can end the typing: standard error, the only console a macro run has,
// says why. The run's own stop says nothing.
TEST_F(CommandExecutor, TypingThatTheWindowEndedIsToldOnStandardError)
{
    const std::string notTyped = "Padwright: typing stopped, the rest of the text was not typed: ";
    const struct {
        const char* name;
        platform::TypingEnd end;
        std::string told;
    } cases[] = {
        {"typed", platform::TypingEnd::Typed, ""},
        {"the window hangs", platform::TypingEnd::NotReading, notTyped + "the window typed into does not respond.\n"},
        {"the window was closed", platform::TypingEnd::WindowClosed, notTyped + "the window typed into was closed.\n"},
        {"the run was stopped", platform::TypingEnd::Stopped, ""},
    };
    Add(CMD_TYPE_TEXT, L"abc");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.input.typingEnd = c.end;
        testing::internal::CaptureStderr();
        Run();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.told);
    }
}

TEST_F(CommandExecutor, ProgramsAndPagesOpenAsOneArgumentWithoutAShell)
{
    Add(CMD_RUN_APPLICATION, L"/opt/My Tool/run; rm -rf ~");
    Add(CMD_OPEN_PAGE_OR_FOLDER, L"https://example.org/?a=1&b=ü");
    Run();
    const std::vector<FakeLaunchCall> expected = {
        {FakeLaunchCall::Kind::Open, "/opt/My Tool/run; rm -rf ~", {}},
        {FakeLaunchCall::Kind::Open, "https://example.org/?a=1&b=ü", {}},
    };
    EXPECT_EQ(desktop.launcher.calls, expected);
}

TEST_F(CommandExecutor, ActivateWindowSearchesForTheCommandsWindow)
{
    desktop.windows.windows = {{1, 1, L"Notes - Editor", L"Editor", L"/usr/bin/editor", false}};
    CMacroCommand& command = Add(CMD_ACTIVATE_WINDOW, L"notes");
    command.y = 1;
    Run();
    EXPECT_EQ(context.activate.spec, L"notes");
    EXPECT_TRUE(context.activate.maximise);
    const std::vector<FakeWindowCall> expected = {
        {FakeWindowCall::Kind::Restore, 1}, {FakeWindowCall::Kind::Maximise, 1}, {FakeWindowCall::Kind::Activate, 1}};
    EXPECT_EQ(desktop.windows.calls, expected);
}

}  // namespace
