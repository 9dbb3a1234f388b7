#include "tests/ui/walk/WalkRunner.h"

#include "core/engine/PadwrightDlg.h"
#include "core/model/RecordFile.h"
#include "editor/text/ScriptTextCtrl.h"
#include "editor/window/ScriptEditor.h"
#include "platform/ui/DialogTemplate.h"
#include "res/MainDialogIds.h"
#include "tests/support/Watchdog.h"
#include "tests/support/WxTestMain.h"
#include "ui/macro-editor/CommandDlg.h"
#include "ui/main/MainDialogWindow.h"
#include "ui/nest/WindowNest.h"

#include <wx/button.h>
#include <wx/evtloop.h>

#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Bounds for a busy machine: a window can take seconds to show; a passing walk never waits them.
constexpr auto kPhaseBound = std::chrono::seconds(20);
constexpr auto kSettleBound = std::chrono::seconds(20);
constexpr int kTickMs = 10;

CCommandDlg* OpenMacroEditor()
{
    for (wxTopLevelWindow* window : WindowNest::Windows()) {
        if (auto* editor = dynamic_cast<CCommandDlg*>(window); editor && editor->IsModal())
            return editor;
    }
    return nullptr;
}

const CMacro* FindMacro(const CMacroSet& set, int trigger)
{
    for (const auto& device : set.devices) {
        for (const auto& macro : device->macros) {
            if (macro->trigger == trigger)
                return macro.get();
        }
    }
    return nullptr;
}

}  // namespace

WalkRunner::WalkRunner(WalkSession& session, WalkPlan plan)
    : m_session(session), m_plan(std::move(plan)), m_random {m_plan.seed}
{
    const char* trace = std::getenv("PADWRIGHT_WALK_TRACE");
    m_trace = trace && *trace == '1';
    m_timer.Bind(wxEVT_TIMER, &WalkRunner::OnTick, this);
}

WalkOutcome WalkRunner::Run()
{
    const auto start = Clock::now();
    const int steps = m_plan.replay ? static_cast<int>(m_plan.replay->size()) : m_plan.steps;
    // Far beyond what a walk takes; past it the walk fails and ends its windows.
    m_deadline = start + std::chrono::seconds(60 + 4 * steps);
    m_since = start;
    m_baseLoop = wxEventLoopBase::GetActive();
    m_timer.Start(kTickMs);
    // The program's own loop, as the program runs it: it ends when the program ends (or when
    // the walk ends every loop after a violation). The walk's checks of the end follow.
    m_session.window.RunLoop();
    m_programEnded = true;
    testsupport::PumpUntil([&] { return m_state == State::Finished; }, 1000 * (120 + 4 * steps));
    m_timer.Stop();
    m_outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return m_outcome;
}

void WalkRunner::OnTick(wxTimerEvent&)
{
    // The toolkit serves a timer that is due before it draws anything. A tick's checks can take
    // longer than a tick on a busy machine, and the timer would then be due again at once, tick
    // after tick: a window that opened meanwhile would never be drawn, and the walk would take it
    // for one that shows a black block. So a tick skips its work until the toolkit had its turn.
    if (Clock::now() - m_tickEnded < std::chrono::milliseconds(kTickMs))
        return;
    if (m_state != State::CleaningUp && m_state != State::Finished && Clock::now() > m_deadline)
        Fail('a', "the walk did not end in time");
    switch (m_state) {
    case State::Settling: Settle(); break;
    case State::Choosing: Choose(); break;
    case State::Acting: Act(); break;
    case State::Leaving: Leave(); break;
    case State::CleaningUp: CleanUp(); break;
    case State::Finished: break;
    }
    m_tickEnded = Clock::now();
}

void WalkRunner::Fail(char invariant, const std::string& text)
{
    if (m_outcome.violation)
        return;
    m_outcome.violation = WalkViolation {invariant, text};
    if (m_trace)
        std::cerr << "walk: broke (" << invariant << ") " << text << std::endl;
    m_outcome.windows = DescribeWindows(m_session.window);
    m_outcome.windows += "  the screen: " + KeepScreenshot("walk-" + std::to_string(m_plan.seed) + "-broken.png") + "\n";
    m_state = State::CleaningUp;
}

void WalkRunner::Settle()
{
    if (m_plan.slowChecksMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_plan.slowChecksMs));
    for (const std::string& logged : m_logs.Take())
        return Fail('c', logged);
    if (m_quitting && m_session.window.GetEndResult())
        return CheckSetFile();
    if (!m_session.unexpectedChooser.empty())
        return Fail('a', "a file chooser came that no action asked for: " + m_session.unexpectedChooser);
    if (!m_session.saveFault.empty())
        return Fail('g', m_session.saveFault);
    if (m_session.exitRequested && !WaitForExit())
        return;
    ObserveMacroEditor();
    if (m_state != State::Settling)
        return;
    const TopWindow top = FindTopWindow(m_session.window);
    std::optional<WalkViolation> violation = CheckNest(m_session.window, top, m_lastTop == WalkWindow::Capture);
    if (!violation)
        violation = CheckPainted(top);
    // The macro editor of Add Script opens the script editor over itself a moment after it shows.
    const bool waiting = m_session.awaitScriptEditor && top.kind != WalkWindow::ScriptEditor;
    if (top.kind == WalkWindow::ScriptEditor)
        m_session.awaitScriptEditor = false;
    if (violation || waiting || OkAboutToGo(top)) {
        if (Clock::now() - m_since > kSettleBound) {
            if (violation)
                Fail(violation->invariant, violation->text);
            else if (waiting)
                Fail('a', "the script editor did not open over the macro editor of Add Script");
            else
                Fail('a', "the script editor kept OK enabled for a text it has not run cleanly");
        }
        return;
    }
    m_lastTop = top.kind;
    m_settledTop = top;
    testsupport::NoteProgress("the nest settled with " + std::string(WindowName(top.kind)) + " on top");
    m_state = m_quitting ? State::Leaving : State::Choosing;
}

// After Exit from the notification area's menu: the program ends once no window is open above the
// main window. False while the walk waits for that, or once it failed or finished.
bool WalkRunner::WaitForExit()
{
    if (m_programEnded) {
        if (m_session.window.GetEndResult() != IDCANCEL)
            Fail('h', "the program ended after Exit, but not as Exit ends it");
        else
            FinishOnceEveryLoopEnded();
        return false;
    }
    if (FindTopWindow(m_session.window).kind != WalkWindow::Main)
        return true;
    if (Clock::now() - m_since > kSettleBound)
        Fail('h', "Exit was chosen in the notification area's menu, the windows above the main window have "
                  "closed, and the program runs on");
    return false;
}

// The script editor takes OK back at its next tick once the text differs from its last clean run;
// a click chosen before that tick would land on a button that is about to be disabled.
bool WalkRunner::OkAboutToGo(const TopWindow& top)
{
    const auto* editor = top.kind == WalkWindow::ScriptEditor ? dynamic_cast<CScriptEditor*>(top.window) : nullptr;
    return editor && editor->m_btnOk->IsEnabled() && editor->m_pEditCtrl->IsModified() && !editor->IsTextOfLastCleanRun();
}

void WalkRunner::ObserveMacroEditor()
{
    WalkSetModel& model = m_session.model;
    CCommandDlg* editor = OpenMacroEditor();
    if (editor && !model.edit && editor->m_pMacro) {
        const int trigger = editor->m_pMacro->trigger;
        const auto known = model.set.find(trigger);
        if (known == model.set.end())
            return Fail('d', "the macro editor opened on trigger " + std::to_string(trigger) + ", which the set does not hold");
        WalkEditSession session {trigger, EditEnd::Keep, known->second, known->second};
        if (editor->m_bScriptMode)
            session.now.kinds.push_back(CMD_SCRIPT);
        const ModelMacro shown = ModelOf(*editor->m_pMacro);
        if (!(shown == session.now))
            return Fail('d', "the macro editor opened on " + Describe(shown) + " where the set held " + Describe(session.now));
        model.edit = session;
        return;
    }
    if (editor || !model.edit)
        return;
    const WalkEditSession session = *model.edit;
    model.edit.reset();
    const CMacro* macro = FindMacro(m_session.dlg.m_MacroSet, session.trigger);
    if (!macro)
        return Fail('d', "the macro on trigger " + std::to_string(session.trigger) + " went with its editor");
    ModelMacro expected = session.now;
    const char* how = "Esc or the close box";
    if (session.end == EditEnd::Cancel) {
        expected = session.atOpen;
        how = "Cancel";
    } else if (session.end == EditEnd::Ok) {
        how = "OK";
        if (expected.kinds.empty())
            expected.name = L"<empty>";
    } else {
        expected.name = macro->name;
    }
    const ModelMacro actual = ModelOf(*macro);
    model.set[session.trigger] = expected;
    if (!(actual == expected))
        Fail('d', std::string("after the macro editor's ") + how + " the macro is " + Describe(actual) + ", expected " +
                      Describe(expected));
}

void WalkRunner::Choose()
{
    // The input of the last action can still change the nest after it settled: a release that
    // ends a window is handled in the same turn of the loop as the walk's tick, which then sees
    // that window off the screen with its loop about to end and the windows below still hidden.
    // Only a window checked on top takes the next action.
    if (!(FindTopWindow(m_session.window) == m_settledTop)) {
        m_since = Clock::now();
        m_state = State::Settling;
        return;
    }
    const bool done = m_plan.replay ? m_replayIndex >= m_plan.replay->size()
                                    : static_cast<int>(m_outcome.performed.size()) >= m_plan.steps;
    if (done) {
        m_state = State::Leaving;
        return Leave();
    }
    WalkLogWatch::ExpectChooserListNoise(false);
    const TopWindow top = FindTopWindow(m_session.window);
    if (top.kind == WalkWindow::MacroEditor && m_session.model.edit)
        m_session.model.edit->end = EditEnd::Keep;
    WalkActions actions = OfferActions(m_session, top);
    if (m_plan.replay) {
        const std::string& wanted = (*m_plan.replay)[m_replayIndex++];
        for (WalkAction& action : actions) {
            if (action.name == wanted) {
                m_outcome.performed.push_back(action.name);
                return StartAction(std::move(action));
            }
        }
        return;  // not offered here: skipped
    }
    if (static_cast<int>(m_outcome.performed.size()) < m_plan.steps * 3 / 4)
        std::erase_if(actions, [](const WalkAction& action) { return action.endsProgram; });
    if (actions.empty())
        return Fail('a', std::string(WindowName(top.kind)) + " is on top and offers nothing to do");
    int total = 0;
    for (const WalkAction& action : actions)
        total += action.weight;
    int pick = m_random.Below(total);
    for (WalkAction& action : actions) {
        pick -= action.weight;
        if (pick < 0) {
            m_outcome.performed.push_back(action.name);
            return StartAction(std::move(action));
        }
    }
}

void WalkRunner::StartAction(WalkAction action)
{
    if (m_trace)
        std::cerr << "walk: " << action.name << std::endl;
    // The walk runs from a timer inside whatever window is on top, where no wait of the test
    // sees it: each of its actions, and each step of one that comes to pass, is progress.
    testsupport::NoteProgress("the walk took \"" + action.name + "\"");
    m_action = std::move(action);
    m_phase = 0;
    m_state = State::Acting;
    m_since = Clock::now();
    if (!m_action->phases.empty())
        m_action->phases[0].act();
}

void WalkRunner::Act()
{
    while (m_phase < m_action->phases.size()) {
        const WalkPhase& phase = m_action->phases[m_phase];
        if (phase.until && !phase.until()) {
            if (Clock::now() - m_since > kPhaseBound)
                Fail('a', "\"" + m_action->name + "\" was not taken: its step " + std::to_string(m_phase + 1) +
                              " of " + std::to_string(m_action->phases.size()) + " never came to pass");
            return;
        }
        ++m_phase;
        m_since = Clock::now();
        testsupport::NoteProgress("step " + std::to_string(m_phase) + " of \"" + m_action->name + "\" came to pass");
        if (m_phase < m_action->phases.size())
            m_action->phases[m_phase].act();
        else
            break;
    }
    if (m_action->done)
        m_action->done();
    m_action.reset();
    m_since = Clock::now();
    m_state = State::Settling;
}

void WalkRunner::Leave()
{
    const TopWindow top = FindTopWindow(m_session.window);
    if (top.kind == WalkWindow::Main) {
        if (m_quitting)
            return Fail('e', "the question of Quit went, and the program runs on");
        // Quit, and Yes to its question.
        m_quitting = true;
        wxWindow* quit = platform::FindTemplateControl(m_session.window, IDC_QUIT);
        WalkAction action {"Main window: Quit", m_session.ClickOn(quit)};
        action.phases.push_back(WalkSession::Until([] { return ShownMessageBox() != nullptr; }));
        return StartAction(std::move(action));
    }
    if (m_quitting && top.kind == WalkWindow::MessageBox) {
        for (WalkAction& action : OfferMessageBox(m_session, top.widget)) {
            if (action.name.ends_with(": Yes")) {
                action.phases.push_back(WalkSession::Until([this] { return m_session.window.GetEndResult().has_value(); }));
                StartAction(std::move(action));
                return;
            }
        }
        return Fail('a', "the question of Quit has no Yes");
    }
    const WalkActions actions = OfferActions(m_session, top);
    if (const WalkAction* leaving = FindLeavingAction(actions))
        return StartAction(*leaving);
    Fail('a', std::string(WindowName(top.kind)) + " is on top and offers no way out");
}

void WalkRunner::CheckSetFile()
{
    if (!m_session.window.GetEndResult())
        return Fail('e', "Quit did not end the program");
    CMacroSet written;
    const RecordFileRead read = ReadRecordFile(CPadwrightDlg::SettingsFilePath(), 1ull << 30,
                                               [&](platform::Archive& ar) { written.Serialize(ar); });
    if (read != RecordFileRead::Loaded)
        return Fail('e', "Quit left no whole set file");
    if (const std::string differences = CompareSets(m_session.model.set, ModelOf(written)); !differences.empty())
        return Fail('e', "the set file differs from the walk's model:\n" + differences);
    FinishOnceEveryLoopEnded();
}

void WalkRunner::CleanUp()
{
    // Only the innermost loop can end: one window a tick, the newest first, hidden ones too (a
    // window that left the screen with its loop still running holds every loop below it).
    if (GtkWidget* box = ShownMessageBox()) {
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
        return;
    }
    if (AMenuIsOpen()) {
        m_session.input.Key("Escape");
        return;
    }
    const std::vector<wxTopLevelWindow*> windows = WindowNest::Windows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (auto* dialog = dynamic_cast<wxDialog*>(*window); dialog && dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        if (auto* script = dynamic_cast<CScriptEditor*>(*window)) {
            if (script->IsRunInProgress()) {
                script->TerminateRequest();
                return;
            }
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            script->ProcessWindowEvent(cancel);
            return;
        }
    }
    FinishOnceEveryLoopEnded();
}

void WalkRunner::FinishOnceEveryLoopEnded()
{
    // A loop whose window already ended it (an ending that took the wrong loop) still runs: it
    // goes the same way, the innermost first, down to the loop the walk started in.
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive(); active && active != m_baseLoop) {
        active->ScheduleExit(wxID_CANCEL);
        return;
    }
    if (m_trace)
        std::cerr << "walk: every window ended" << std::endl;
    m_state = State::Finished;
}
