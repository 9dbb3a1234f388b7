// Generated walks through the program's windows: from a seed, a long run of a person's actions
// on whatever window is on top, the nest's invariants checked after each one, and at the end Quit
// and the set file against the walk's own model. A failing walk is cut down to its shortest
// failing list and printed ready to paste; the lists kept below are walks that once failed.
//
//   PADWRIGHT_WALK_SEED=7 PADWRIGHT_WALK_STEPS=300 tests/run-gui --tray build/tests/WalkGuiTest --gtest_filter=ShortWalk.*
//   tests/ui/walk/run-walks build/tests/WalkGuiTest 100 300      (many walks side by side)
// The walk's headers first: Xlib, which the fixture brings, defines names they use as macros.
#include "tests/ui/walk/WalkChooserHook.h"
#include "tests/ui/walk/WalkMinimiser.h"
#include "tests/ui/walk/WalkRunner.h"

#include "editor/window/MacroScriptEditing.h"
#include "platform/files/TextEncoding.h"
#include "tests/ui/macro-editor/MacroEditorFixture.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace {

int EnvironmentNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

class WalkTest : public MacroEditorTest {
protected:
    void SetUp() override
    {
        MacroEditorTest::SetUp();
        SetScriptEditorRunner(RunScriptEditorForCommand);
        // A set of five macros with commands of several kinds.
        Add(*macro, CMD_KEYBOARD_SHORTCUT);
        Add(*macro, CMD_PAUSE);
        Add(*AddMacro(61, L"Type Hello"), CMD_TYPE_TEXT, L"hello");
        Add(*AddMacro(62, L"Click"), CMD_MOUSE_CLICK);
        Add(*AddMacro(63, L"Counter"), CMD_SCRIPT, L"x = 1\n");
        CMacro* block = AddMacro(64, L"Blocks");
        Add(*block, CMD_PAUSE);
        Add(*block, CMD_MACRO_BLOCK, L"block1");
        dlg->FillMacroList();
        const auto folder = home.Path() / "walk";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "walk.script") << "println \"opened\"\n";
        walkFolder = platform::NarrowToWide(folder.string());
    }
    void TearDown() override
    {
        SetScriptEditorRunner(nullptr);
        MacroEditorTest::TearDown();
    }

    WalkOutcome Walk(const WalkPlan& plan)
    {
        WalkSession session(*dlg, *window, midi, input);
        session.folder = walkFolder;
        session.model.set = ModelOf(dlg->m_MacroSet);
        WalkChooserHook chooser(session);
        WalkRunner runner(session, plan);
        return runner.Run();
    }

    // The walk's failure, told in full: what broke, after which action, and the nest then.
    void Report(const WalkPlan& plan, const WalkOutcome& outcome)
    {
        const WalkViolation& violation = *outcome.violation;
        std::cout << (plan.replay ? "The kept walk" : "Walk of seed " + std::to_string(plan.seed)) << " broke ("
                  << violation.invariant << ") after " << outcome.performed.size() << " actions: " << violation.text << "\nThe windows:\n"
                  << outcome.windows;
        ADD_FAILURE() << "(" << violation.invariant << ") " << violation.text;
    }

    // A kept walk replays whole and breaks nothing.
    void ExpectWalkHolds(const std::vector<std::string>& walk, int slowChecksMs = 0)
    {
        WalkPlan plan;
        plan.replay = walk;
        plan.slowChecksMs = slowChecksMs;
        const WalkOutcome outcome = Walk(plan);
        EXPECT_EQ(outcome.performed, walk) << "the walk no longer goes where it went";
        if (outcome.violation)
            Report(plan, outcome);
    }

    std::wstring walkFolder;
};

// Esc in the script text, in the script editor that Add Script opens over the macro editor, took
// the macro editor off the screen: it ended as its own Cancel while the script editor stayed.
TEST_F(WalkTest, EscInTheScriptTextLeavesTheMacroEditorOnTheScreen)
{
    ExpectWalkHolds({
        "Main window: Add Script",
        "Key Input: strike a free pad",
        "Script editor: Esc in the text",
    });
}

// On a busy machine the script editor that Add Script opens stayed undrawn: inside its frame the
// screen kept what the windows below had drawn there, and black elsewhere, as if it lay below
// them. The walk's checks took longer than its tick, so its timer was due again at once, and the
// toolkit, which serves a due timer before it draws, never drew the new window.
TEST_F(WalkTest, AWindowOpenedWhileTheChecksTakeLongerThanATickIsDrawn)
{
    ExpectWalkHolds(
        {
            "Main window: Add Script",
            "Key Input: strike a free pad",
            "Script editor: Cancel",
        },
        30);
}

class ShortWalk : public WalkTest {};

// A walk from the seed of PADWRIGHT_WALK_SEED (1) of PADWRIGHT_WALK_STEPS actions (40); a failing
// one is cut down with at most PADWRIGHT_WALK_TRIALS replays (60; 0 prints it whole) within
// PADWRIGHT_WALK_MINIMISE_SECONDS (1800).
TEST_F(ShortWalk, FromSeed)
{
    WalkPlan plan;
    plan.seed = static_cast<std::uint32_t>(EnvironmentNumber("PADWRIGHT_WALK_SEED", 1));
    plan.steps = EnvironmentNumber("PADWRIGHT_WALK_STEPS", 40);
    const WalkOutcome outcome = Walk(plan);
    std::cout << "Walk of seed " << plan.seed << ": " << outcome.performed.size() << " actions in " << outcome.seconds
              << " s\n";
    if (EnvironmentNumber("PADWRIGHT_WALK_SHOW", 0))
        std::cout << FormatWalk(outcome.performed, plan.seed, '-', "as walked");
    if (!outcome.violation)
        return;
    if (const OpenFault* fault = FindOpenFault(*outcome.violation)) {
        std::cout << FormatWalk(outcome.performed, plan.seed, outcome.violation->invariant, outcome.violation->text)
                  << outcome.windows;
        GTEST_SKIP() << "the walk met a fault that is not mended yet: " << fault->what;
    }
    Report(plan, outcome);
    // Replays in fresh programs have the screen to themselves.
    EndWindow();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !wxTopLevelWindows.Find(window); }));
    const int trials = EnvironmentNumber("PADWRIGHT_WALK_TRIALS", 60);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(EnvironmentNumber("PADWRIGHT_WALK_MINIMISE_SECONDS", 1800));
    std::vector<std::string> actions = outcome.performed;
    if (trials > 0) {
        actions = MinimiseWalk(actions, outcome.violation->invariant,
                               [&](const std::vector<std::string>& candidate) { return ReplayInFreshProgram(candidate, deadline); },
                               trials, deadline);
    }
    std::cout << FormatWalk(actions, plan.seed, outcome.violation->invariant, outcome.violation->text);
}

// A replay for the minimiser, run in a fresh program: the list from the file of
// PADWRIGHT_WALK_REPLAY, the broken invariant's letter (or "none") into PADWRIGHT_WALK_RESULT.
class WalkReplay : public WalkTest {};

TEST_F(WalkReplay, FromList)
{
    const char* listPath = std::getenv("PADWRIGHT_WALK_REPLAY");
    const char* resultPath = std::getenv("PADWRIGHT_WALK_RESULT");
    if (!listPath || !resultPath)
        GTEST_SKIP() << "run by the minimiser";
    WalkPlan plan;
    plan.replay.emplace();
    std::ifstream list(listPath);
    for (std::string line; std::getline(list, line);)
        plan.replay->push_back(line);
    const WalkOutcome outcome = Walk(plan);
    std::ofstream(resultPath) << (outcome.violation ? std::string(1, outcome.violation->invariant) : std::string("none"));
    if (outcome.violation)
        std::cout << "(" << outcome.violation->invariant << ") " << outcome.violation->text << "\n" << outcome.windows;
}

// Adding an internal function disabled Add Command while it had the focus: Esc, and every other
// key, then went nowhere, and the macro editor could not be left with Esc.
TEST_F(WalkTest, EscLeavesTheMacroEditorAfterAnInternalFunctionWasAdded)
{
    ExpectWalkHolds({
        "Main window: select row 0",
        "Main window: Edit",
        "Macro editor: add Fn: Show Interface",
        "Message box \"Internal functions must be the single an...\": OK",
        "Macro editor: Escape",
    });
}

// A walk that ends while a script runs without end: Cancel waits for the run, so the walk leaves
// through the close box, which stops the run, and then through Cancel.
TEST_F(WalkTest, AWalkEndingDuringAnEndlessRunLeavesTheScriptEditor)
{
    ExpectWalkHolds({
        "Main window: Add Script",
        "Key Input: strike a free pad",
        "Script editor: type \"SETTIMEOUT_MS = -1|again:|goto again\"",
        "Script editor: F5",
    });
}

// The capture window took the keyboard and the pointer only a moment after it was put on the
// screen: Esc pressed meanwhile went to no window of the program, and the capture stayed.
TEST_F(WalkTest, EscAsTheCaptureComesEndsIt)
{
    ExpectWalkHolds({
        "Main window: select row 2",
        "Main window: Edit",
        "Macro editor: Edit",
        "Capture: Esc",
    });
}

// The release that ends an area capture was handled in the same turn of the loop as the walk's
// next tick, which then took the next action on the capture gone from the screen (every window
// still hidden, so that the main window offered nothing), or on the slider helper shown again
// before the window manager had put it back, where the pointer never found its Close.
TEST_F(WalkTest, TheSliderHelperTakesTheNextActionOnceItIsBackFromItsCapture)
{
    ExpectWalkHolds({
        "Main window: Add Script",
        "Key Input: strike a free pad",
        "Script editor: Tools > Slider Helper",
        "Slider Helper: Capture Slider from screen",
        "Capture: click at 700,500",
        "Capture: drag from 600,400 to 760,520",
        "Slider Helper: Close",
    });
}

// Exit from the notification area's menu, chosen while the script editor was open over the macro
// editor, was lost: the program ran on once both had closed.
TEST_F(WalkTest, ExitChosenOverTheEditorsEndsTheProgramOnceTheyHaveClosed)
{
    ExpectWalkHolds({
        "Main window: Add Script",
        "Key Input: strike a free pad",
        "Notification area: Exit",
        "Script editor: Cancel",
        "Macro editor: Cancel",
    });
}

// The same over a message box of the macro editor.
TEST_F(WalkTest, ExitChosenOverAMessageEndsTheProgramOnceTheWindowsHaveClosed)
{
    ExpectWalkHolds({
        "Main window: select row 0",
        "Main window: Edit",
        "Macro editor: add Fn: Show Interface",
        "Notification area: Exit",
        "Message box \"Internal functions must be the single an...\": OK",
        "Macro editor: Cancel",
    });
}

// Exit chosen while a message of the main window's own was open took the main window off the
// screen below the message.
TEST_F(WalkTest, ExitChosenOverAMessageOfTheMainWindowLeavesTheMainWindowOnTheScreen)
{
    ExpectWalkHolds({
        "Main window: Add Macro",
        "Key Input: strike the first macro's pad",
        "Notification area: Exit",
        "Message box \"This key has already assigned macro!\": OK",
    });
}

// Save Set with the name of a saved set typed without its extension replaced that set without a
// question; now the program asks, and No leaves the file as it was.
TEST_F(WalkTest, SaveSetOverASavedSetAsksWhenTheNameIsTypedWithoutItsExtension)
{
    ExpectWalkHolds({
        "Main window: Save Set as walk-0.kbset",
        "Main window: select row 0",
        "Main window: Delete",
        "Main window: Save Set as walk-0",
        "Message box \"The file \"walk-0.kbset\" already exists i...\": No",
        "Main window: Save Set as walk-0",
        "Message box \"The file \"walk-0.kbset\" already exists i...\": Yes",
    });
}

}  // namespace
