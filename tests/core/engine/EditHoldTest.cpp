// What waits while the macro editor holds a macro: set swaps and loads, and the recorder's
// hand-over to its target, happen once the editor has let go and the handler that ran it has
// finished; until then the held macro and its commands stay where they are.
#include "tests/core/engine/MacroEngineFixture.h"
#include "tests/core/engine/MainDialogFixture.h"

#include "core/engine/WindowMessages.h"

namespace {

std::vector<std::uint8_t> SetFile(const wchar_t* name)
{
    ArchiveBytes file;
    file.Int(1).Text(L"Pads#000100020003").Text(L"Pads").Int(0).Int(0).Text(L"Pads").Int(-1);
    file.Int(1).Text(name).Int(36).Int(30).Text(L"Note: 36").Int(0).Int(254).Int(0).Int(0).Int(3).Int(0).Int(0);
    file.Int(0).Int(0);
    return file.bytes;
}

}  // namespace

TEST_F(MainDialogTest, ASwapOrALoadWaitsForTheEditorAndThenHappens)
{
    WriteFile(SettingsFile(), SetFile(L"Before"));
    const auto swap = DataFolder("Sets") / "swap.kbset";
    WriteFile(swap, SetFile(L"After"));
    const auto loaded = DataFolder("Sets") / "loaded.kbset";
    WriteFile(loaded, SetFile(L"Loaded"));
    Start();
    CMacro* held = dlg->m_MacroSet.devices[0]->macros[0].get();

    dlg->HoldMacroForEditor(held);
    dlg->SendMessage(Message(WM_LOAD_SWAP_SET, swap.wstring()));
    ui.RunPending();
    ASSERT_EQ(dlg->m_MacroSet.devices[0]->macros[0].get(), held);
    // The editor's end: its edit goes in, and the caller refills the list and saves the set.
    held->name = L"Edited";
    dlg->ReleaseMacroFromEditor();
    dlg->SaveSettingsFile();
    EXPECT_EQ(ReadFile(SettingsFile()), SetFile(L"Edited"));
    ui.RunPending();
    EXPECT_EQ(dlg->m_MacroSet.devices[0]->macros[0]->name, L"After");
    EXPECT_EQ(ReadFile(SettingsFile()), SetFile(L"After"));

    // Load too; it changes only the set in memory, as always.
    dlg->HoldMacroForEditor(dlg->m_MacroSet.devices[0]->macros[0].get());
    view.fileDialogAnswers.push_back(loaded.wstring());
    dlg->OnBnClickedLoadSet();
    EXPECT_EQ(dlg->m_MacroSet.devices[0]->macros[0]->name, L"After");
    dlg->ReleaseMacroFromEditor();
    ui.RunPending();
    EXPECT_EQ(dlg->m_MacroSet.devices[0]->macros[0]->name, L"Loaded");
    EXPECT_EQ(ReadFile(SettingsFile()), SetFile(L"After"));
}

class EditHoldRecorder : public MacroEngineTest {
protected:
    void SetUp() override { StartEngine(); }
};

TEST_F(EditHoldRecorder, TheRecordingReachesAHeldTargetOnlyAfterTheEditor)
{
    // Nothing recorded: the target goes, but only after the editor, and not when the user gave
    // it commands meanwhile.
    CMacro& empty = AddMacro(40, L"Empty", "");
    CMacro& edited = AddMacro(41, L"Edited", "");
    for (CMacro* target : {&empty, &edited}) {
        dlg->m_pRecordingTarget = target;
        dlg->HoldMacroForEditor(target);
        dlg->StartRecorder();
        dlg->StopRecorder();
        ASSERT_EQ(dlg->m_MacroSet.GetGlobalIndexOfMacro(target) >= 0, true);
        if (target == &edited)
            target->AddCommand();
        dlg->ReleaseMacroFromEditor();
        ui.RunPending();
    }
    EXPECT_EQ(device->FindMacro(40), nullptr);
    EXPECT_EQ(device->FindMacro(41), &edited);
    EXPECT_EQ(edited.isRecordingTarget, 0);

    // A recording replaces the commands only once the editor has let go of them.
    CMacro& target = AddMacro(42, L"Target", "");
    CMacroCommand* shown = target.AddCommand();
    dlg->m_QuickMacro.AddKeyStroke('Q', {});
    dlg->m_pRecordingTarget = &target;
    dlg->HoldMacroForEditor(&target);
    dlg->StartRecorder();
    dlg->m_QuickMacro.AddKeyStroke('R', {});
    dlg->StopRecorder();
    ASSERT_EQ(target.commands.size(), 1u);
    EXPECT_EQ(target.commands[0].get(), shown);
    dlg->ReleaseMacroFromEditor();
    ui.RunPending();
    ASSERT_EQ(target.commands.size(), 1u);
    EXPECT_EQ(target.commands[0]->virtualKey, 'R');
}

// The main window's actions that would free the held macro are refused while the editor holds
// it, without a question: a removed device would leave the editor with a freed macro, and its
// OK would write into it.
TEST_F(MainDialogTest, WhatWouldFreeTheHeldMacroIsRefusedUntilTheEditorLetsGo)
{
    WriteFile(SettingsFile(), SetFile(L"Held"));
    Start();
    CMacro* held = dlg->m_MacroSet.devices[0]->macros[0].get();
    FakeGridList& devices = view.List(IDC_ACTIVE_DEVICE_LIST);
    ASSERT_EQ(devices.GetCount(), 1);
    dlg->HoldMacroForEditor(held);

    view.messageBoxAnswers = {MessageBoxAnswer::Yes, MessageBoxAnswer::Yes};
    devices.selection = 0;
    dlg->OnBnClickedRemoveDevice();
    MacroList().selection = 0;
    dlg->OnBnClickedDelete();
    MacroList().selection = 0;
    dlg->OnBnClickedRemapMacro();
    MacroList().selection = 0;
    dlg->OnBnClickedEdit();
    EXPECT_TRUE(view.messageBoxTexts.empty());
    EXPECT_TRUE(view.keyInputTexts.empty()) << "no learning for a remap";
    EXPECT_TRUE(view.editMacroRequests.empty()) << "no second editor";
    ASSERT_EQ(dlg->m_MacroSet.devices.size(), 1u);
    ASSERT_EQ(dlg->m_MacroSet.devices[0]->macros.size(), 1u);
    EXPECT_EQ(dlg->m_MacroSet.devices[0]->macros[0].get(), held);

    dlg->ReleaseMacroFromEditor();
    ui.RunPending();
    devices.selection = 0;
    dlg->OnBnClickedRemoveDevice();
    EXPECT_TRUE(dlg->m_MacroSet.devices.empty());
}
