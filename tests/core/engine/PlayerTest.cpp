// The player thread of the main dialog: names on screen, the quick macro and set swaps after a
// run, the pending run, Script commands with the run's MIDI output, and stopping.
#include "tests/core/engine/MacroEngineFixture.h"

#include "platform/files/Archive.h"
#include "tests/support/LimitedChild.h"

#include <mutex>

namespace {

class Player : public MacroEngineTest {
protected:
    void SetUp() override { StartEngine(); }

    // A set file of one device "Other" with a macro, as Save writes it.
    std::wstring WriteSetFile(const char* name)
    {
        CMacroSet set;
        CMacroDevice& other = *set.devices.emplace_back(std::make_unique<CMacroDevice>());
        other.deviceId = L"Other#000000000000";
        other.AddMacro()->name = L"Swapped";
        platform::Archive ar;
        set.Serialize(ar);
        const std::filesystem::path path = DataFolder("Sets") / name;
        WriteFile(path, ar.Bytes());
        return platform::NarrowToWide(path.string());
    }
};

TEST_F(Player, NamesOnScreen)
{
    AddMacro(60, L"Shown", "A");
    AddMacro(61, L".Hidden", "B");
    AddMacro(62, L"", "C");
    AddScript(AddMacro(63, L"Script", ""), L"DisplayText(\"from the script\")");
    for (int note : {60, 61, 62, 63})
        Press(note);
    dlg->m_bShowOsd = 0;
    for (int note : {60, 63})
        Press(note);
    const std::vector<std::wstring> expected = {L"Shown", L"Script", L"from the script", L"from the script"};
    EXPECT_EQ(view.osdTexts, expected);
    EXPECT_EQ(desktop.Typed(), "A B C A");
}

TEST_F(Player, ADisplayThatCannotBeMadeIsNeverUsedAndTheRunGoesOn)
{
    view.osdFails = true;
    AddMacro(60, L"Shown", "A");
    Press(60);
    EXPECT_EQ(dlg->m_pOsdWnd, nullptr);
    view.osdFails = false;
    Press(60);  // the next name tries again
    EXPECT_EQ(view.osdTexts, std::vector<std::wstring> {L"Shown"});
    EXPECT_EQ(desktop.Typed(), "A A");
}

TEST_F(Player, APlayCommandPlaysTheQuickMacroInTheSameRun)
{
    dlg->m_QuickMacro.AddCommand()->virtualKey = 'Q';
    dlg->m_QuickMacro.commands.back()->delayMs = 0;
    AddMacro(60, L"Play", "A play B");
    Press(60);
    EXPECT_EQ(desktop.Typed(), "A Q");
}

TEST_F(Player, ASwapLoadsTheSetOnceAfterTheRunAndBeforeThePendingRun)
{
    const std::wstring path = WriteSetFile("next.kbset");
    AddMacro(60, L"Swap", "gate A swap:" + platform::WideToNarrow(path) + " B");
    AddMacro(1007, L"Pending", "P");
    desktop.CloseGate();
    Send(0x90, 60, 100);
    WaitAtGate();
    Send(0xB0, 7, 1);
    desktop.OpenGate();
    WaitIdle();

    EXPECT_EQ(desktop.Typed(), "A B P") << "the pending run was copied before the swap";
    ASSERT_EQ(dlg->m_MacroSet.devices.size(), 1u);
    EXPECT_EQ(dlg->m_MacroSet.devices[0]->deviceId, L"Other#000000000000");
    CMacroSet saved;
    LoadSettingsFile(saved);
    ASSERT_EQ(saved.devices.size(), 1u) << "the swapped set is the one the next start loads";
    EXPECT_EQ(saved.devices[0]->macros[0]->name, L"Swapped");
}

TEST_F(Player, ASwapIsLoadedAlsoWhenAMacroBlockEndsTheRun)
{
    const std::wstring path = WriteSetFile("next.kbset");
    AddMacro(60, L"Swap", "swap:" + platform::WideToNarrow(path) + " block:KEY_OFF B");
    Press(60);
    ASSERT_EQ(dlg->m_MacroSet.devices.size(), 1u);
    EXPECT_EQ(dlg->m_MacroSet.devices[0]->deviceId, L"Other#000000000000");
}

TEST_F(Player, APendingSlotFilledDuringThePendingRunWaitsForTheNextStart)
{
    AddMacro(60, L"First", "gate A");
    AddMacro(1007, L"Second", "gate C");
    AddMacro(1008, L"Third", "D");
    desktop.CloseGate();
    Send(0x90, 60, 100);
    WaitAtGate();
    Send(0xB0, 7, 1);
    desktop.PassOne();  // the first run ends; the pending one begins and waits at the gate
    WaitAtGate();
    Send(0xB0, 8, 1);    // into the pending slot, during the pending run
    desktop.OpenGate();
    WaitIdle();
    EXPECT_EQ(desktop.Typed(), "A C");
    EXPECT_TRUE(dlg->m_PendingMacro.ready) << "left for the next start from idle, which clears it";

    Press(60);
    EXPECT_EQ(desktop.Typed(), "A C A");
}

TEST_F(Player, AnEmptyMacroEndsAtOnceAndTheNextTriggerRunsAgain)
{
    AddMacro(60, L"Empty", "");
    AddMacro(61, L"Full", "F");
    for (int i = 0; i < 20; ++i) {
        Press(60);
    }
    Press(61);
    EXPECT_EQ(desktop.Typed(), "F");
}

TEST_F(Player, ScriptCommandsSendMidiToTheTriggeringControllersOutput)
{
    AddScript(AddMacro(60, L"Answer", ""), L"SendMIDI(NOTE_ON, 1, MIDInote, MIDIvalue)");
    Press(60, 77);
    const std::vector<platform::SentMidiMessage> sent = Sent(pad.output);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), platform::SentMidiMessage(std::uint32_t {0x4D3C90}));
}

// A shared set may hold a Script command nested as deep as the player thread's stack, with
// parentheses or a chain of "?": the script fails, the program stays, the macro's next command
// and the next press still run.
TEST_F(Player, AScriptNestedTooDeeplyFailsAndThePlayerGoesOn)
{
    std::wstring chain = L"x = ";
    for (int i = 0; i < 40000; ++i)
        chain += L"1?";
    const std::wstring deepLines[] = {L"x = " + std::wstring(100000, L'(') + L"1" + std::wstring(100000, L')'),
                                      chain + L"1"};
    int note = 60;
    for (const std::wstring& deep : deepLines) {
        CMacro& macro = AddMacro(note, L"Deep", "");
        AddScript(macro, deep + L"\nSendText(\"never\")");
        AddScript(macro, L"SendText(\"B\")");
        Press(note++);
    }
    AddMacro(note, L"Next", "C");
    Press(note);
    EXPECT_EQ(desktop.Typed(), "B B C");
}

// The player's stop reaches a script wherever it is, inside statements that copy long texts too:
// a script that doubles a string with no time limit ends at once, not once memory runs out (in a
// process of its own that has little), and the next press runs.
TEST_F(Player, AStopEndsAScriptThatGrowsAStringAtOnce)
{
    testsupport::ExpectInLimitedChild(std::uint64_t{1} << 29, 120, [this]() -> std::string {
        AddScript(AddMacro(60, L"Grow", ""), L"SETTIMEOUT_MS = -1\n"
                                             L"s = 'xxxxxxxxxxxxxxxx'\n"
                                             L"for i = 1 to 60\n"
                                             L"  s = s + s\n"
                                             L"  if i == 22 then\n"
                                             L"    SendText('big')\n"
                                             L"  endif\n"
                                             L"next i\n"
                                             L"SendText('never')");
        AddMacro(61, L"Next", "C");
        Send(0x90, 60, 100);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (desktop.Typed() != "big") {
            ui.RunPending();
            if (std::chrono::steady_clock::now() > deadline)
                return "the script did not get far: " + desktop.Typed();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        dlg->Stop();
        if (dlg->WaitWhileRunning(20000))
            return "the run went on long after the stop";
        if (dlg->m_Basic.GetErrorMessage() != "Script has been terminated")
            return "the script ended with: " + dlg->m_Basic.GetErrorMessage();
        Press(61);
        if (desktop.Typed() != "big C")
            return "typed: " + desktop.Typed();
        return "";
    });
}

TEST_F(Player, AScriptCommandIsSkippedWhileTheEditorRunsTheInterpreter)
{
    AddScript(AddMacro(60, L"Script", "A"), L"SendText(\"x\")");
    {
        std::lock_guard editorRun(dlg->m_BasicLock);
        Press(60);
    }
    Press(60);
    EXPECT_EQ(desktop.Typed(), "A A x");
}

TEST_F(Player, ClosingWhileALongMacroRunsEndsTheRun)
{
    CMacro& macro = AddMacro(60, L"Long", "A");
    macro.AddCommand()->kind = CMD_PAUSE;
    macro.commands.back()->delayMs = 600000;
    macro.AddCommand()->virtualKey = 'B';
    Send(0x90, 60, 100);
    while (desktop.Typed().empty())
        ui.RunPending();
    const auto start = std::chrono::steady_clock::now();
    dlg.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(desktop.Typed(), "A");
}

}  // namespace
