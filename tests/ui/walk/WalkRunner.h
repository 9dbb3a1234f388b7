// Runs one walk on the program: from a seed, a number of actions each picked from what the window
// on top offers (or, replaying, the actions of a list by name, those not offered skipped), the
// invariants checked after every action, then every window left the way a person leaves it, Quit,
// and the set file compared with the walk's model; or, once Exit was chosen in the notification
// area's menu, the program's end as soon as the windows above the main window have closed. The walk runs from a timer, so that it goes on
// inside the loop of whatever window is on top; at a violation it ends every window left open.
#pragma once

#include "tests/ui/walk/WalkActions.h"
#include "tests/ui/walk/WalkInvariants.h"
#include "tests/support/SeededRandom.h"

#include <wx/evtloop.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct WalkPlan {
    std::uint32_t seed = 1;
    int steps = 40;
    // Names to take in order instead of picks; a name the window on top does not offer is skipped.
    std::optional<std::vector<std::string>> replay;
    // The checks after each action take this much longer, as on a busy machine.
    int slowChecksMs = 0;
};

struct WalkOutcome {
    std::vector<std::string> performed;  // the walk's own actions, in order
    std::optional<WalkViolation> violation;
    std::string windows;                 // the nest at the violation
    double seconds = 0;
};

class WalkRunner {
public:
    WalkRunner(WalkSession& session, WalkPlan plan);
    WalkOutcome Run();

private:
    enum class State { Settling, Choosing, Acting, Leaving, CleaningUp, Finished };

    void OnTick(wxTimerEvent& event);
    void Settle();
    void Choose();
    void Act();
    void Leave();
    // Ends one loop a tick that still runs above the walk's own, then finishes the walk.
    void FinishOnceEveryLoopEnded();
    void StartAction(WalkAction action);
    bool WaitForExit();
    static bool OkAboutToGo(const TopWindow& top);
    void ObserveMacroEditor();
    void CheckSetFile();
    void Fail(char invariant, const std::string& text);
    void CleanUp();

    WalkSession& m_session;
    WalkPlan m_plan;
    testsupport::SeededRandom m_random;
    WalkLogWatch m_logs;
    WalkOutcome m_outcome;
    State m_state = State::Settling;
    std::size_t m_replayIndex = 0;
    std::optional<WalkAction> m_action;
    std::size_t m_phase = 0;
    bool m_quitting = false;
    bool m_programEnded = false;  // the program's loop has returned
    bool m_trace = false;  // PADWRIGHT_WALK_TRACE=1: each action on stderr as it starts
    WalkWindow m_lastTop = WalkWindow::Main;
    TopWindow m_settledTop;  // the window the nest was last checked with
    std::chrono::steady_clock::time_point m_since;
    std::chrono::steady_clock::time_point m_deadline;
    std::chrono::steady_clock::time_point m_tickEnded;
    wxEventLoopBase* m_baseLoop = nullptr;  // the loop Run started in
    wxTimer m_timer;
};
