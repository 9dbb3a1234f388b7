// What printing costs in the script editor's output console: 100,000 lines printed one call
// each and in one call, per line, and the memory the lines hold afterwards against the same
// console holding 500 lines. It needs an X display for the toolkit: run it through
// tests/run-gui where there is none: tests/run-gui build/bench/bench_OutputConsoleBench.
#include "bench/ToolkitBench.h"
#include "editor/console/OutputWnd.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <string>

namespace {

constexpr int kLines = 100000;

// The bytes the console's lines take: each string with its buffer.
double LineBytes(const COutputWnd& console)
{
    double bytes = 0;
    for (const std::wstring& line : console.GetLines())
        bytes += sizeof(std::wstring) + (line.capacity() + 1) * sizeof(wchar_t);
    return bytes;
}

struct Console {
    Console()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Console", wxDefaultPosition, wxSize(800, 400));
        auto* placeholder = new wxStaticText(frame, wxID_ANY, "", wxPoint(0, 0), wxSize(780, 360));
        console = new COutputWnd;
        console->CreateInPlace(placeholder, frame);
        frame->Show();
    }
    ~Console() { frame->Destroy(); }
    wxFrame* frame;
    COutputWnd* console;
};

// The same console holding only the last 500 of the lines printed.
double BytesWith500Lines(const COutputWnd& printed)
{
    Console with500;
    for (const std::wstring& line : printed.GetLines())
        with500.console->AddText(line, true);
    return LineBytes(*with500.console);
}

void ReportPerLine(benchmark::State& state, const COutputWnd& console)
{
    state.counters["ns_per_line"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLines * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes_after"] = LineBytes(console);
    state.counters["bytes_with_500_lines"] = BytesWith500Lines(console);
}

void BM_PrintLineByLine(benchmark::State& state)
{
    if (!benchsupport::StartToolkit("bench_OutputConsoleBench")) {
        state.SkipWithError("no X display: run it through tests/run-gui");
        return;
    }
    Console printer;
    std::vector<std::wstring> lines;
    for (int line = 0; line < kLines; ++line)
        lines.push_back(L">\a12,01line " + std::to_wstring(line));
    for (auto _ : state) {
        for (const std::wstring& line : lines)
            printer.console->AddText(line, true);
    }
    if (printer.console->GetLines().size() != 500 || printer.console->GetLines().back() != lines.back())
        state.SkipWithError("the console does not hold the newest 500 lines");
    ReportPerLine(state, *printer.console);
}
BENCHMARK(BM_PrintLineByLine)->Unit(benchmark::kMillisecond);

void BM_PrintInOneCall(benchmark::State& state)
{
    if (!benchsupport::StartToolkit("bench_OutputConsoleBench")) {
        state.SkipWithError("no X display: run it through tests/run-gui");
        return;
    }
    Console printer;
    std::wstring text;
    for (int line = 0; line < kLines; ++line)
        text += L">\a12,01line " + std::to_wstring(line) + L"\n";
    for (auto _ : state)
        printer.console->AddText(text, true);
    if (printer.console->GetLines().size() != 500 || !printer.console->GetLines().back().ends_with(L"line 99999"))
        state.SkipWithError("the console does not hold the newest 500 lines");
    ReportPerLine(state, *printer.console);
}
BENCHMARK(BM_PrintInOneCall)->Unit(benchmark::kMillisecond);

}  // namespace
