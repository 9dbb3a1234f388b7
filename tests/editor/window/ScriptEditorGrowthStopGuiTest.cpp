// Scripts in which one built-in makes a value grow without end, run with F5 in the script editor
// reached from the main window and ended by the user while they grow: once with Shift+F5 (Build >
// Terminate) and once with the Terminate button. Each run ends by the request, the editor shows it
// ended so, and the program has given its memory back by itself once the next run has ended. The
// program's address space is limited to 4 GB: a run that went on doubling its value for a few more
// passes after the request would end there out of memory instead. The time each stop took is
// printed, for the worst case to be read off a run; a busy machine stretches it, so it is no
// condition of the test.
#include "tests/editor/window/NestedScriptEditorFixture.h"

#include "tests/support/GrowingScripts.h"
#include "tests/support/LimitedChild.h"
#include "tests/support/PointerInput.h"

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kAddressSpace = std::uint64_t{4} << 30;
// The request goes out once the program holds this much more memory than before the run: enough
// for every function to be well into its growth, and little enough for the variables view, which
// the editor fills before it shows the run ended, to list what the run left in moments.
constexpr std::uint64_t kGrownBy = std::uint64_t{32} << 20;
// A run that never grows so far, or never ends, is waited for this long.
constexpr int kLongestRunMs = 120000;
// What the program may still hold after the next run has started, over what it held before.
constexpr std::uint64_t kLeftOver = std::uint64_t{64} << 20;

enum class Request { ShiftF5, TerminateButton };

const char* NameOf(Request request) { return request == Request::ShiftF5 ? "Shift+F5" : "the Terminate button"; }

class ScriptEditorGrowthStop : public NestedScriptEditorTest,
                               public testing::WithParamInterface<testsupport::GrowingScript> {
protected:
    // The whole program runs under the limit; the sanitizers reserve far more address space than
    // any limit leaves, so their builds run without it.
    static void SetUpTestSuite()
    {
        if (!testsupport::kAddressSpaceLimitWorks)
            return;
        ASSERT_LT(testsupport::AddressSpaceInUse(), kAddressSpace);
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = std::min<rlim_t>(kAddressSpace, limit.rlim_max);
        ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    }

    // Runs the text on screen with F5 and sends the request once the run has grown by kGrownBy;
    // the time from the request to the end of the run as the editor shows it, or nothing (with
    // a failure) when the run ended otherwise or not at all.
    std::optional<Clock::duration> RunAndStop(Request request, std::uint64_t base)
    {
        wxWindow* terminate = script->m_btnTerminate;
        // The Terminate button shows where Compile & Run is while a run goes on: the pointer
        // waits there.
        FocusText();
        const wxSize run = script->m_btnRun->GetClientSize();
        EXPECT_TRUE(testsupport::PointAt(sim, script->m_btnRun, wxPoint(run.x / 2, run.y / 2)));
        std::optional<Clock::time_point> requestedAt;
        bool ran = false;
        // The run lets the toolkit in while it goes: the request goes from a timer that runs then.
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!script->IsRunInProgress() || requestedAt)
                return;
            ran = true;
            if (testsupport::ResidentBytes() < base + kGrownBy)
                return;
            if (request == Request::ShiftF5) {
                requestedAt = Clock::now();
                sim.Char(WXK_F5, wxMOD_SHIFT);
                return;
            }
            const wxSize size = terminate->GetClientSize();
            const wxPoint centre = terminate->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
            if (wxGetMousePosition() != centre || wxFindWindowAtPoint(centre) != terminate) {
                sim.MouseMove(centre);
                return;
            }
            requestedAt = Clock::now();
            sim.MouseClick();
        });
        watch.Start(5);
        sim.Char(WXK_F5);
        const bool ended = testsupport::PumpUntil([&] { return ran && !script->IsRunInProgress(); }, kLongestRunMs);
        const Clock::time_point endedAt = Clock::now();
        watch.Stop();
        if (!ended) {
            ADD_FAILURE() << (ran ? "the run did not end" : "the run did not start");
            return std::nullopt;
        }
        if (!requestedAt) {
            ADD_FAILURE() << "the run ended before it had grown";
            return std::nullopt;
        }
        EXPECT_TRUE(ConsoleHas(L"Script has been terminated")) << "the run ended otherwise";
        EXPECT_TRUE(script->m_btnRun->IsShown() && !terminate->IsShown()) << "the editor does not show the run ended";
        return endedAt - *requestedAt;
    }
};

TEST_P(ScriptEditorGrowthStop, EndsAtTheUsersRequestAndGivesItsMemoryBack)
{
    const testsupport::GrowingScript& growing = GetParam();
    EditScriptFromMainWindow([&] {
        malloc_trim(0);
        const std::uint64_t base = testsupport::ResidentBytes();
        for (const Request request : {Request::ShiftF5, Request::TerminateButton}) {
            SCOPED_TRACE(NameOf(request));
            script->m_pEditCtrl->SetText(platform::NarrowToWide(growing.script));
            const std::optional<Clock::duration> took = RunAndStop(request, base);
            if (!took)
                break;
            const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(*took).count();
            std::printf("stopped in %lld ms: %s, %s\n", static_cast<long long>(milliseconds), growing.function,
                        NameOf(request));
            std::fflush(stdout);
        }
        // The next run lets go of what the last one held.
        script->m_pEditCtrl->SetText(L"x = 1\n");
        FocusText();
        sim.Char(WXK_F5);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !script->IsRunInProgress() && ConsoleHas(L"Script Ended OK"); }));
        if (testsupport::kAllocatesOnTheHeap) {
            // Nothing is handed back by hand here: the program gives back what the runs let go of
            // as a run ends.
            const std::uint64_t after = testsupport::ResidentBytes();
            EXPECT_LE(after, base + kLeftOver) << "the program still holds " << ((after - base) >> 20)
                                               << " MB more than before";
        }
        ClickOn(*script->m_btnCancel);
    });
}

INSTANTIATE_TEST_SUITE_P(Functions, ScriptEditorGrowthStop, testing::ValuesIn(testsupport::kGrowingScripts));

}  // namespace
