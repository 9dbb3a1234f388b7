// The trigger dispatch, from a message fed into the controller's input port to what the
// player did: one table of cases, each a few macros, a script of events and what followed.
#include "tests/core/engine/MacroEngineFixture.h"

namespace {

struct MacroSpec {
    int trigger;
    const wchar_t* name;
    const char* commands;
    int threshold = 0;
    int lightTouch = 0;
};

struct DispatchCase {
    const char* name;
    std::vector<MacroSpec> macros;
    // Steps separated by ";": "on N V", "off N V", "cc C V", "at C V", "pb L H" (messages);
    // "wait" (until the run is at its gate), "open" (the gate, then until idle), "idle";
    // "key K" (the recorder reads key K); "target T" (records into the macro of trigger T);
    // "learn" (a dialog learns), "learnmode" (no dialog), "ctrl" (Control held), "mon"
    // (the monitor opens), "hidden" (the main window is in the tray), "osd off".
    const char* events;
    const char* typed;
    std::vector<const wchar_t*> osd = {};
    std::vector<const wchar_t*> monitor = {};
    std::vector<int> learned = {};
    std::vector<const wchar_t*> windowLog = {};
};

// The case's name stands for it in test names and failure lines.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class Dispatch : public MacroEngineTest, public testing::WithParamInterface<DispatchCase> {
protected:
    void RunEvents(const std::string& events)
    {
        std::istringstream steps(events);
        for (std::string step; std::getline(steps, step, ';');) {
            std::istringstream words(step);
            std::string what;
            int a = 0;
            int b = 0;
            words >> what >> a >> b;
            if (what == "on")
                Send(0x90, a, b);
            else if (what == "off")
                Send(0x80, a, b);
            else if (what == "cc")
                Send(0xB3, a, b);  // the channel does not matter
            else if (what == "at")
                Send(0xD0, a, b);
            else if (what == "pb")
                Send(0xE0, a, b);
            else if (what == "wait")
                WaitAtGate();
            else if (what == "open")
                desktop.OpenGate(), WaitIdle();
            else if (what == "idle")
                WaitIdle();
            else if (what == "key")
                keys->Deliver({static_cast<std::uint16_t>(a), true, {}}), ui.RunPending();
            else if (what == "target")
                RecordInto(a);
            else if (what == "learn")
                dlg->m_bLearnMode = 1, dlg->m_pLearnDialog = &learner;
            else if (what == "learnmode")
                dlg->m_bLearnMode = 1;
            else if (what == "ctrl")
                view.controlKeyDown = true;
            else if (what == "mon")
                dlg->OnBnClickedMonitor();
            else if (what == "hidden")
                view.visible = false;
            else if (what == "osd")
                dlg->m_bShowOsd = 0;
            else
                ADD_FAILURE() << "unknown step " << step;
        }
    }

    // What "Add Recording" does once it has learned the trigger.
    void RecordInto(int trigger)
    {
        CMacro* target = device->FindMacro(trigger);
        ASSERT_NE(target, nullptr);
        target->isRecordingTarget = 1;
        dlg->m_pRecordingTarget = target;
        dlg->StartRecorder();
    }

    std::vector<std::wstring> MonitorLines() const
    {
        std::vector<std::wstring> lines;
        for (const std::wstring& line : view.monitorLines) {
            EXPECT_TRUE(line.starts_with(kPadId + L"|")) << platform::WideToNarrow(line);
            lines.push_back(line.substr(kPadId.size() + 1));
        }
        return lines;
    }

    LearningWindow learner;
};

std::vector<std::wstring> Wide(const std::vector<const wchar_t*>& texts)
{
    return {texts.begin(), texts.end()};
}

TEST_P(Dispatch, Case)
{
    const DispatchCase& c = GetParam();
    StartEngine();
    for (const MacroSpec& spec : c.macros)
        AddMacro(spec.trigger, spec.name, spec.commands, spec.threshold).lightTouch = spec.lightTouch;
    view.log.clear();
    desktop.CloseGate();

    RunEvents(c.events);
    desktop.OpenGate();
    WaitIdle();

    EXPECT_EQ(desktop.Typed(), c.typed);
    EXPECT_EQ(view.osdTexts, Wide(c.osd));
    EXPECT_EQ(MonitorLines(), Wide(c.monitor));
    EXPECT_EQ(learner.learned, c.learned);
    if (!c.learned.empty()) {
        EXPECT_EQ(dlg->m_strLearnedDeviceId, kPadId);
        EXPECT_EQ(dlg->m_nLearnedTrigger, c.learned.back());
    }
    EXPECT_EQ(view.log, Wide(c.windowLog));
}

const DispatchCase kCases[] = {
    // Thresholds.
    {"cc_value_0_reaches_threshold_0", {{1007, L"Vol", "A"}}, "cc 7 0", "A", {L"Vol"}},
    {"cc_below_threshold_runs_nothing", {{1007, L"Vol", "A", 1}}, "cc 7 0", ""},
    {"negative_threshold_is_never_reached_by_cc", {{1007, L"Vol", "A", -1}}, "cc 7 127", ""},
    {"negative_threshold_is_always_reached_by_note_on", {{60, L"Pad", "B", -5}}, "on 60 1", "B", {L"Pad"}},
    {"note_on_below_threshold_runs_nothing", {{60, L"Pad", "B", 100}}, "on 60 99", ""},
    {"unbound_trigger_runs_nothing", {{61, L"Pad", "B"}}, "on 60 100; cc 7 1", ""},

    // The pending slot.
    {"of_three_cc_during_a_run_only_the_last_follows",
     {{60, L"Slow", "gate A"}, {1007, L"C7", "C"}, {1008, L"C8", "D"}, {1009, L"C9", "E"}},
     "on 60 100; wait; cc 7 10; cc 8 10; cc 9 10; open", "A E", {L"Slow"}},
    {"note_on_during_a_run_is_dropped", {{60, L"Slow", "gate A"}, {61, L"Other", "B"}}, "on 60 100; wait; on 61 100; open",
     "A", {L"Slow"}},
    {"light_touch_preview_during_a_run_without_the_dot",
     {{60, L"Slow", "gate A"}, {61, L".Mute", "B", 50, 1}}, "on 60 100; wait; on 61 10; on 61 100; open", "A",
     {L"Slow", L"preview:Mute"}},
    {"light_touch_preview_then_a_dot_name_runs_unnamed", {{61, L".Mute", "B", 50, 1}}, "on 61 49; on 61 50", "B",
     {L"preview:Mute"}},
    {"no_preview_at_or_above_the_threshold", {{61, L"Mute", "B", 50, 1}}, "on 61 50", "B", {L"Mute"}},

    // Releases.
    // A release macro of its own shows its name; the release part of a note's macro does not.
    {"velocity_0_is_a_release", {{2060, L"Up", "U"}}, "on 60 0; idle; off 60 90", "U U", {L"Up", L"Up"}},
    {"a_release_macro_comes_before_the_key_off_part", {{60, L"Pad", "A block:KEY_OFF B"}, {2060, L"Rel", "R"}},
     "on 60 100; idle; off 60 0", "A R", {L"Pad", L"Rel"}},
    {"the_key_off_part_runs_on_release_without_a_name", {{60, L"Pad", "A block:KEY_OFF B"}},
     "on 60 100; idle; off 60 0", "A B", {L"Pad"}},
    {"a_key_off_part_released_during_a_run_waits", {{60, L"Pad", "gate A block:KEY_OFF B"}},
     "on 60 100; wait; off 60 0; open", "A B", {L"Pad"}},
    {"a_release_macro_during_a_run_is_lost", {{60, L"Slow", "gate A"}, {2061, L"Rel", "R"}},
     "on 60 100; wait; off 61 0; open", "A", {L"Slow"}},
    {"a_release_without_either_runs_nothing", {{60, L"Pad", "A"}}, "off 60 0", ""},

    // The recorder.
    {"record_pad_starts_and_stops_then_play_pad_plays", {{36, L"Rec", "rec"}, {37, L"Play", "play"}},
     "on 36 100; key 65; key 66; on 36 100; on 37 100", "A B", {L"Rec", L"Stop Recording", L"Play"}, {}, {},
     {L"Minimize", L"Restore"}},
    {"play_pad_while_recording_ends_it_without_the_window_then_plays",
     {{36, L"Rec", "rec"}, {37, L"Play", "play"}}, "on 36 100; key 67; on 37 100", "C", {L"Rec", L"Play"}, {}, {},
     {L"Minimize"}},
    {"recording_with_the_window_in_the_tray_leaves_it_there", {{36, L".Rec", "rec"}}, "hidden; on 36 100; key 67; on 36 1",
     "", {L"Stop Recording"}},
    {"the_targets_pad_ends_its_recording_and_runs_nothing", {{40, L"Target", "T"}},
     "target 40; key 68; on 40 100; idle; on 40 100", "D", {L"Target"}, {}, {}, {L"Minimize", L"Restore"}},
    {"a_recording_does_not_stop_other_pads", {{36, L"Rec", "rec"}, {41, L"Other", "O"}},
     "osd off; on 36 100; on 41 100; idle; key 69", "O", {}, {}, {}, {L"Minimize"}},

    // Show Interface.
    {"show_interface_pad_brings_the_window_back", {{36, L"Show", "show A"}}, "hidden; on 36 100", "", {}, {}, {},
     {L"RestoreFromTray"}},

    // Learning, and the monitor.
    {"learn_mode_runs_and_previews_nothing_but_the_monitor_shows_all", {{60, L"Pad", "A", 50, 1}},
     "learnmode; mon; on 60 10; on 60 100; cc 7 5; off 60 0; at 1 2; pb 0 64", "", {},
     {L"Key: 60, Velocity: 10 |Note ON", L"Key: 60, Velocity: 100 |Note ON", L"CTR: 7, Value: 5 |Control Change",
      L"Key: 60, Velocity: 5 |Note OFF", L"Pressure: 1, 2 |After Touch"}},
    {"control_held_learns_the_release", {{36, L"Pad", "A"}}, "learn; ctrl; mon; on 36 100", "", {},
     {L"Key: 2036, Velocity: 100 |Note ON"}, {2036}},
    {"learning_takes_controllers_and_ignores_releases", {}, "learn; cc 7 64; off 36 0; on 36 0", "", {}, {}, {1007}},
    {"osd_off_shows_no_name", {{60, L"Pad", "A"}}, "osd off; on 60 100", "A"},
};

INSTANTIATE_TEST_SUITE_P(Table, Dispatch, testing::ValuesIn(kCases));

}  // namespace
