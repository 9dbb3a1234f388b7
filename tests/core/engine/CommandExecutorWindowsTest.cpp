// Activate Window: which windows a search matches, and what happens to each match.
#include "core/engine/WindowActivation.h"
#include "platform/files/TextEncoding.h"
#include "tests/fakes/FakeWindowList.h"

#include <gtest/gtest.h>

namespace {

using Kind = FakeWindowCall::Kind;

// Topmost first. Window 4 is a dialog owned by window 3, so it is named by its root.
std::vector<platform::WindowInfo> Desktop()
{
    return {
        {1, 1, L"Untitled - Notepad", L"Notepad", L"/opt/wine/notepad.exe", false},
        {2, 2, L"Release Notes – Draft", L"Gedit", L"/usr/bin/gedit", true},
        {3, 3, L"", L"Notepad", L"/usr/bin/notepad", false},
        {4, 3, L"", L"Notepad", L"/usr/bin/notepad-helper", false},
        {5, 5, L"ÄRGER.txt", L"Kate", L"", false},
    };
}

std::vector<platform::WindowId> Matches(const ActivateWindowSearch& search)
{
    std::vector<platform::WindowId> found;
    for (const platform::WindowInfo& window : Desktop()) {
        if (WindowMatchesSearch(window, search))
            found.push_back(window.window);
    }
    return found;
}

TEST(CommandExecutorWindows, SearchesMatchTitlesProgramsAndClasses)
{
    struct Case {
        const wchar_t* spec;
        int byProcess;
        std::vector<platform::WindowId> found;
    };
    const Case cases[] = {
        {L"notepad", 0, {1}},
        {L"Untitled", 0, {1}},           // capitals match a title too
        {L"ärger", 0, {5}},              // and letters of any script
        {L"notes – d", 0, {2}},
        {L"*", 0, {1, 2, 5}},            // every window with a title
        {L"*|notepad", 0, {1}},          // the class is compared in lower case
        {L"*| NOTEPAD \t", 0, {1}},      // and trimmed
        {L"*|note", 0, {}},              // whole class names only
        {L"Notepad|gedit", 0, {}},
        {L"", 0, {1, 2, 5}},             // an empty name is found in every title
        {L"notepad", 1, {1, 3, 4}},      // in the program's file name, each window's own
        {L"helper", 1, {4}},
        {L"usr", 1, {}},                 // never in the folders of the path
        {L"*", 1, {1, 2, 3, 4}},         // every window whose program is known
        {L"*|notepad", 1, {1, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spec '" << platform::WideToNarrow(c.spec) << "' by process " << c.byProcess);
        EXPECT_EQ(Matches({c.spec, c.byProcess, false}), c.found);
    }
}

TEST(CommandExecutorWindows, EveryMatchIsActivatedInTurnThroughItsRoot)
{
    FakeWindowList windows;
    windows.windows = Desktop();
    ActivateMatchingWindows({L"*|notepad", 1, false}, windows, CStopEvent::Never());
    const std::vector<FakeWindowCall> expected = {{Kind::Activate, 1}, {Kind::Activate, 3}, {Kind::Activate, 3}};
    EXPECT_EQ(windows.calls, expected);
}

TEST(CommandExecutorWindows, MinimisedWindowsAreRestoredAndMaximiseRestoresFirst)
{
    FakeWindowList windows;
    windows.windows = Desktop();
    ActivateMatchingWindows({L"release", 0, false}, windows, CStopEvent::Never());
    ActivateMatchingWindows({L"untitled", 0, true}, windows, CStopEvent::Never());
    const std::vector<FakeWindowCall> expected = {
        {Kind::Restore, 2}, {Kind::Activate, 2},
        {Kind::Restore, 1}, {Kind::Maximise, 1}, {Kind::Activate, 1},
    };
    EXPECT_EQ(windows.calls, expected);
}

}  // namespace

namespace {

// The Activate Window dialog's Test: the same activations as a run, and the classes of the
// windows whose name matched, whether or not their class did.
TEST(CommandExecutorWindows, TheDialogsTestActivatesAsARunAndListsTheNamedWindowsClasses)
{
    struct Case {
        const wchar_t* spec;
        int byProcess;
        std::vector<std::wstring> classes;
        std::vector<platform::WindowId> activated;
    };
    const Case cases[] = {
        {L"notepad", 1, {L"Notepad", L"Notepad", L"Notepad"}, {1, 3, 3}},
        {L"notepad|gedit", 1, {L"Notepad", L"Notepad", L"Notepad"}, {}},
        {L"|kate", 0, {L"Notepad", L"Gedit", L"Kate"}, {5}},  // a class alone
        {L"", 0, {}, {}},                                    // a new, empty command: nothing
        {L"|", 0, {}, {}},
        {L"|  ", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spec '" << platform::WideToNarrow(c.spec) << "'");
        FakeWindowList windows;
        windows.windows = Desktop();
        EXPECT_EQ(TestActivateWindowSearch({c.spec, c.byProcess, false}, windows, CStopEvent::Never()), c.classes);
        std::vector<FakeWindowCall> expected;
        for (platform::WindowId window : c.activated) {
            if (window == 2)
                expected.push_back({Kind::Restore, 2});
            expected.push_back({Kind::Activate, window});
        }
        EXPECT_EQ(windows.calls, expected);
    }
}

}  // namespace
