// Takes the program's own windows off the screen for as long as the object lives, so that a
// picture of the screen shows what lies beneath them, and puts them back afterwards. The
// capture window uses it around its grab; other pickers that read the screen may too. Every
// window of the nest keeps its modal loop meanwhile, and the top of the nest takes input again
// afterwards.
#pragma once

#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

class HiddenOwnWindows {
public:
    // The most the other programs get to repaint what the hidden windows covered.
    static constexpr int kRepaintWaitMs = 400;

    // Hides every shown top-level window of the program but `keep` and those already closed, and
    // waits while events are dispatched until the X server has unmapped them and the programs
    // beneath have drawn again what they showed (a fixed time where the server does not report
    // drawing). `meanwhile`, if given, runs once during the wait where the server reports drawing,
    // as soon as that was drawn: while it runs, the programs beneath are only waited for to stay
    // still.
    explicit HiddenOwnWindows(const wxWindow* keep = nullptr, const std::function<void()>& meanwhile = {});
    // Shows the hidden windows again but those closed meanwhile, the nest from the bottom up, so
    // that its top (the window that asked) ends up in front.
    ~HiddenOwnWindows();
    HiddenOwnWindows(const HiddenOwnWindows&) = delete;
    HiddenOwnWindows& operator=(const HiddenOwnWindows&) = delete;

private:
    std::vector<wxWeakRef<wxTopLevelWindow>> m_hidden;
};
