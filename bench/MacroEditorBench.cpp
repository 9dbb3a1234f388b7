// How long the macro editor takes to open on a macro of 1,000 commands (the window built, the
// backup written, the list filled and shown), and to refill its list after an edit. It needs
// an X display for the toolkit: run it through tests/run-gui where there is none:
// tests/run-gui build/bench/bench_MacroEditorBench.
#include "bench/ToolkitBench.h"
#include "core/model/Macro.h"
#include "tests/support/TestFolders.h"
#include "ui/controls/GridListBox.h"
#include "ui/macro-editor/CommandDlg.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <functional>

namespace {

constexpr int kCommands = 1000;

// Every kind in turn, with texts as long as users write them.
void FillMacro(CMacro& macro)
{
    macro.name = L"Large";
    macro.trigger = 60;
    macro.triggerText = L"Note: 60";
    for (int i = 0; i < kCommands; ++i) {
        CMacroCommand& command = *macro.AddCommand();
        command.kind = i % (CMD_MATCH_AND_CLICK + 1);
        command.text = L"step " + std::to_string(i) + L" of a long macro";
        command.virtualKey = 'A' + i % 26;
    }
}

// Runs the editor on the macro; the action runs once its modal loop has started, then it ends.
void RunEditor(CMacro& macro, wxWindow* parent, const std::function<void(CCommandDlg&)>& action)
{
    CCommandDlg editor;
    editor.m_pMacro = &macro;
    editor.m_strTriggerLabel = L"Pad Controller";
    wxTheApp->CallAfter([&] {
        action(editor);
        editor.EndModal(wxID_CANCEL);
    });
    editor.DoModal(parent);
}

void BM_OpenEditorOnLargeMacro(benchmark::State& state)
{
    if (!benchsupport::StartToolkit("bench_MacroEditorBench")) {
        state.SkipWithError("no X display: run it through tests/run-gui");
        return;
    }
    testsupport::TempHome home;
    CMacro macro;
    FillMacro(macro);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main", wxDefaultPosition, wxSize(400, 300));
    frame->Show();
    int rows = 0;
    for (auto _ : state)
        RunEditor(macro, frame, [&](CCommandDlg& editor) { rows = editor.m_CommandList->GetCount(); });
    if (rows != kCommands)
        state.SkipWithError("the list did not show every command");
    state.counters["rows"] = rows;
    frame->Destroy();
}
BENCHMARK(BM_OpenEditorOnLargeMacro)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RefillListAfterAnEdit(benchmark::State& state)
{
    if (!benchsupport::StartToolkit("bench_MacroEditorBench")) {
        state.SkipWithError("no X display: run it through tests/run-gui");
        return;
    }
    testsupport::TempHome home;
    CMacro macro;
    FillMacro(macro);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main", wxDefaultPosition, wxSize(400, 300));
    frame->Show();
    RunEditor(macro, frame, [&](CCommandDlg& editor) {
        for (auto _ : state) {
            macro.commands[kCommands / 2]->delayMs += 1;
            editor.FillCommandList();
            editor.m_CommandList->Update();
        }
        if (editor.m_CommandList->GetCount() != kCommands)
            state.SkipWithError("the list did not show every command");
    });
    frame->Destroy();
}
BENCHMARK(BM_RefillListAfterAnEdit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
