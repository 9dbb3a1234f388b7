// The quick-macro recorder: what a key press records, when keys are read at all, and where the
// recording goes when it stops.
#include "tests/core/engine/MacroEngineFixture.h"

namespace {

class Recorder : public MacroEngineTest {
protected:
    void SetUp() override { StartEngine(); }

    void Press(int virtualKey, platform::HeldModifiers held = {})
    {
        keys->Deliver({static_cast<std::uint16_t>(virtualKey), true, held});
        keys->Deliver({static_cast<std::uint16_t>(virtualKey), false, held});
        ui.RunPending();
    }

    // "vk shift ctrl alt win delay" of every command.
    static std::vector<std::string> Commands(const CMacro& macro)
    {
        std::vector<std::string> out;
        for (const auto& command : macro.commands) {
            out.push_back(std::to_string(command->virtualKey) + " " + std::to_string(command->shift) + " " +
                          std::to_string(command->ctrl) + " " + std::to_string(command->alt) + " " +
                          std::to_string(command->win) + " " + std::to_string(command->delayMs));
        }
        return out;
    }

    void SetQuickMacro(std::initializer_list<int> virtualKeys)
    {
        dlg->m_QuickMacro.DeleteCommands();
        for (int key : virtualKeys)
            dlg->m_QuickMacro.AddKeyStroke(key, {});
    }
};

TEST_F(Recorder, EachKeyDownBecomesOneShortcutWithTheModifiersHeld)
{
    dlg->StartRecorder();
    Press(16, {.shift = true});
    Press(17, {.shift = true, .control = true});
    Press(65, {.shift = true, .control = true});
    Press(91, {.leftWin = true});
    Press(93);
    Press(18, {.alt = true});
    Press(112, {.alt = true});
    dlg->StopRecorder();
    const std::vector<std::string> expected = {"65 32768 32768 0 0 10", "91 0 0 0 32768 10", "112 0 0 32768 0 10"};
    EXPECT_EQ(Commands(dlg->m_QuickMacro), expected);
}

TEST_F(Recorder, KeysAreReadOnlyWhileRecording)
{
    EXPECT_FALSE(keys->IsRecording());
    dlg->StartRecorder();
    EXPECT_TRUE(keys->IsRecording());
    keys->Deliver({66, true, {}});
    dlg->StopRecorder();  // before the key's message was handled
    EXPECT_FALSE(keys->IsRecording());
    EXPECT_FALSE(keys->Deliver({67, true, {}}));
    ui.RunPending();
    EXPECT_TRUE(dlg->m_QuickMacro.commands.empty()) << "a key still on its way when recording stopped is dropped";
}

TEST_F(Recorder, StoppingWithoutKeysKeepsTheQuickMacro)
{
    SetQuickMacro({'Q', 'R'});
    dlg->StartRecorder();
    EXPECT_TRUE(dlg->m_QuickMacro.commands.empty());
    dlg->StopRecorder();
    EXPECT_EQ(Commands(dlg->m_QuickMacro), (std::vector<std::string> {"81 0 0 0 0 10", "82 0 0 0 0 10"}));
}

TEST_F(Recorder, ASecondStartRecordsOverInTheSameWindow)
{
    dlg->StartRecorder();
    Press('A');
    dlg->StartRecorder();
    Press('B');
    EXPECT_EQ(view.recordersMade, 1);
    dlg->StopRecorder();
    EXPECT_EQ(view.recordersOpen, 0);
    EXPECT_EQ(Commands(dlg->m_QuickMacro), (std::vector<std::string> {"66 0 0 0 0 10"}));
}

TEST_F(Recorder, TheTargetGetsTheRecordingAndEveryStopSavesTheSet)
{
    CMacro& target = AddMacro(40, L"Target", "T");
    target.isRecordingTarget = 1;
    dlg->m_pRecordingTarget = &target;
    dlg->StartRecorder();
    Press('C');
    ASSERT_EQ(dlg->SendMessage({WM_STOP_RECORDING, 0, 0, {}, {}}), 0);  // the window's Stop button

    EXPECT_EQ(Commands(target), (std::vector<std::string> {"67 0 0 0 0 10"}));
    EXPECT_EQ(target.isRecordingTarget, 0);
    EXPECT_EQ(dlg->m_pRecordingTarget, nullptr);
    CMacroSet saved;
    LoadSettingsFile(saved);
    ASSERT_EQ(saved.devices.size(), 1u);
    EXPECT_EQ(Commands(*saved.devices[0]->macros[0]), (std::vector<std::string> {"67 0 0 0 0 10"}));
    EXPECT_EQ(MacroList().GetCount(), 1);

    // A stop with nothing to hand on writes the file all the same.
    std::filesystem::remove(SettingsFile());
    dlg->StartRecorder();
    dlg->StopRecorder();
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
}

TEST_F(Recorder, ATargetRecordingNothingGetsThePreviousQuickMacroOrGoes)
{
    SetQuickMacro({'Q'});
    CMacro& kept = AddMacro(40, L"Kept", "T");
    dlg->m_pRecordingTarget = &kept;
    dlg->StartRecorder();
    dlg->StopRecorder();
    EXPECT_EQ(Commands(kept), (std::vector<std::string> {"81 0 0 0 0 10"}));

    SetQuickMacro({});
    CMacro& dropped = AddMacro(41, L"Dropped", "T");
    dlg->m_pRecordingTarget = &dropped;
    dlg->StartRecorder();
    dlg->StopRecorder();
    EXPECT_EQ(device->FindMacro(41), nullptr);

    // A target deleted while recording is left alone.
    dlg->m_pRecordingTarget = device->FindMacro(40);
    dlg->StartRecorder();
    Press('Z');
    dlg->m_MacroSet.DeleteMacro(device->FindMacro(40));
    dlg->StopRecorder();
    EXPECT_EQ(dlg->m_pRecordingTarget, nullptr);
    EXPECT_EQ(Commands(dlg->m_QuickMacro), (std::vector<std::string> {"90 0 0 0 0 10"}));
}

TEST_F(Recorder, StartRecordingMessageRecordsIntoTheQuickMacroOnly)
{
    CMacro& target = AddMacro(40, L"Target", "T");
    dlg->m_pRecordingTarget = &target;
    dlg->SendMessage({WM_START_RECORDING, 0, 0, {}, {}});
    EXPECT_EQ(dlg->m_pRecordingTarget, nullptr);
    EXPECT_EQ(view.recordersOpen, 1);
    dlg->StopRecorder();
}

TEST_F(Recorder, WithoutKeyReadingTheRecorderStillStartsAndStops)
{
    keys->startFails = true;
    SetQuickMacro({'Q'});
    dlg->StartRecorder();
    EXPECT_EQ(view.recordersOpen, 1);
    dlg->StopRecorder();
    EXPECT_EQ(Commands(dlg->m_QuickMacro), (std::vector<std::string> {"81 0 0 0 0 10"}));
}

}  // namespace
