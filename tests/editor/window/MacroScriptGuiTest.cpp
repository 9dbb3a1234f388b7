// A script macro end to end as a person makes one: the macro editor opens the script editor on
// a new Script command, the script is typed and run there, OK in both editors, and a press of
// the pad then runs the script, whose SendMIDI reaches the controller's output port.
#include "tests/ui/macro-editor/MacroEditorFixture.h"

#include "editor/text/ScriptTextCtrl.h"
#include "editor/window/MacroScriptEditing.h"
#include "editor/window/ScriptEditor.h"

#include <wx/button.h>

namespace {

CScriptEditor* FindScriptEditor()
{
    for (wxWindow* top : wxTopLevelWindows) {
        if (auto* editor = dynamic_cast<CScriptEditor*>(top); editor && editor->IsShownOnScreen() && editor->IsActive())
            return editor;
    }
    return nullptr;
}

}  // namespace

TEST_F(MacroEditorTest, AScriptTypedAndRunInTheScriptEditorRunsOnThePad)
{
    SetScriptEditorRunner(RunScriptEditorForCommand);
    macro->name = L"My Script";
    const char* script = "SendMIDI(NOTE_ON, 1, MIDInote, 9)";
    wxTimer scriptEditor;
    bool typed = false;
    scriptEditor.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        CScriptEditor* editor = FindScriptEditor();
        if (!editor || typed)
            return;
        typed = true;
        scriptEditor.Stop();
        ASSERT_TRUE(testsupport::WaitUntilReadyForInput(*editor));
        ClickOn(*editor->m_pEditCtrl);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_pEditCtrl->HasFocus(); }));
        sim.Text(script);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->m_pEditCtrl->GetText().Contains(script); }))
            << editor->m_pEditCtrl->GetText();
        ClickOn(*editor->m_btnRun);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return editor->IsOkEnabled() && !editor->IsRunInProgress(); }, 30000));
        ClickOn(*editor->m_btnOk);
    });
    scriptEditor.Start(50);
    RunEditor(
        [&] {
            ASSERT_TRUE(typed && !macro->commands.empty() && !macro->commands[0]->text.empty());
            ClickIn(IDC_COMMAND_OK);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
        },
        true);
    ASSERT_EQ(macro->commands.size(), 1u);
    EXPECT_EQ(macro->commands[0]->kind, CMD_SCRIPT);
    const std::size_t sentByTheTestRun = midi.Sent(output).size();

    Feed(60);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return midi.Sent(output).size() > sentByTheTestRun && !dlg->IsRunning(); }, 20000));
    // A copy: Sent gives a vector of its own, gone at the end of the statement.
    const platform::SentMidiMessage last = midi.Sent(output).back();
    const auto* sent = std::get_if<std::uint32_t>(&last);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(*sent, 0x00093C90u);
    SetScriptEditorRunner(nullptr);
}
