// How long the script text control takes to open a 10,000-line script with its colouring and
// folding done for the whole text (the control itself only styles what comes into view), and
// what a key typed into that script costs, with the widest line measured again for the sideways
// scroll range (the first key after opening beside the repeated figure). It needs an X display
// for the toolkit: run it through tests/run-gui where there is none:
// tests/run-gui build/bench/bench_ScriptTextBench.
#include "bench/ToolkitBench.h"
#include "editor/text/ScriptTextCtrl.h"
#include "res/TextResources.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <string>

namespace {

constexpr int kBlocks = 1000;  // of 10 lines each

std::string LargeScript()
{
    std::string script;
    for (int block = 0; block < kBlocks; ++block) {
        script += "// block " + std::to_string(block) + " http://example.org/" + std::to_string(block) + "\n";
        script += "for i = 1 to 10\n";
        script += "  if i == 5 then\n";
        script += "    print \"half way: \" + STR(i) ' and a note\n";
        script += "  endif\n";
        script += "  GLBtotal_ = GLBtotal_ + MAX(i, 3)\n";
        script += "next\n";
        script += "/* a block\n";
        script += "   comment */ x = Left(\"text\", 2)\n";
        script += "SendText(x)\n";
    }
    return script;
}

// The control with the shipped syntax settings in a shown window; null without a display.
CScriptTextCtrl* ShowTextControl(benchmark::State& state)
{
    if (!benchsupport::StartToolkit("bench_ScriptTextBench")) {
        state.SkipWithError("no X display: run it through tests/run-gui");
        return nullptr;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Script", wxDefaultPosition, wxSize(900, 700));
    auto* text = new CScriptTextCtrl(frame, 1);
    text->LoadSettingsFromText(*FindTextResource(EDITOR_XML_SETTINGS, IDR_EDITOR_XML_SETTINGS));
    frame->Show();
    return text;
}

void BM_OpenLargeScript(benchmark::State& state)
{
    CScriptTextCtrl* text = ShowTextControl(state);
    if (!text)
        return;
    const wxString script = wxString::FromUTF8(LargeScript());
    for (auto _ : state) {
        text->SetScriptText(script);
        text->UpdateOutline();
        // What the control does once the text is in: the lines that can be the widest measured
        // for the scroll range.
        wxTheApp->ProcessPendingEvents();
    }
    // The result: every block folds, the comment block runs on, the last line is styled.
    const int lines = text->GetLineCount();
    const bool folded = (text->GetFoldLevel(lines - 10) & wxSTC_FOLDLEVELHEADERFLAG) && text->GetLastChild(lines - 10, -1) == lines - 5;
    if (lines != kBlocks * 10 + 1 || !folded || text->GetEndStyled() != text->GetLength())
        state.SkipWithError("the script was not coloured and folded whole");
    state.counters["lines"] = lines;
    wxGetTopLevelParent(text)->Destroy();
}
BENCHMARK(BM_OpenLargeScript)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_KeyInLargeScript(benchmark::State& state)
{
    CScriptTextCtrl* text = ShowTextControl(state);
    if (!text)
        return;
    // The first line is the widest, wider than the view.
    text->SetScriptText(wxString::FromUTF8(std::string(300, 'x') + LargeScript()));
    wxTheApp->ProcessPendingEvents();
    // A key on the first line, then whatever the control does after the change. The keys type
    // a character and take it back in turn, so that every key meets a line of the same length.
    bool typed = false;
    const auto typeKey = [&] {
        if (typed)
            text->DeleteRange(0, 1);
        else
            text->InsertText(0, "x");
        typed = !typed;
        wxTheApp->ProcessPendingEvents();
    };
    const auto start = benchsupport::Clock::now();
    typeKey();
    state.counters["first_key_ms"] = benchsupport::Microseconds(benchsupport::Clock::now() - start) / 1e3;
    for (auto _ : state)
        typeKey();
    // The result: the scroll range followed the first line as it grew and shrank.
    const int firstLineEnd = text->PointFromPosition(text->GetLineEndPosition(0)).x - text->PointFromPosition(0).x;
    if (text->GetScrollWidth() != firstLineEnd)
        state.SkipWithError("the scroll range does not follow the widest line");
    wxGetTopLevelParent(text)->Destroy();
}
BENCHMARK(BM_KeyInLargeScript)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
