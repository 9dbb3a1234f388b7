// Scripts in which one built-in makes a value grow without end, each stopped while it grows: on
// the player thread by a terminate request and by the player's stop, and in the script editor's
// run by Terminate, which reaches the run through the editor's event pump. Every run ends within
// a second of the request with the terminate message, and its memory comes back. Each runs in a
// child process whose address space is limited to 4 GB: a run that went on would end there out of
// memory instead. The time each stop took is printed, for the worst case to be read off a run.
#include "tests/core/engine/GrowingRunFixture.h"

#include "tests/support/GrowingScripts.h"

#include <malloc.h>

#include <cstdio>
#include <ostream>
#include <sstream>

namespace {

using growingrun::Clock;
using growingrun::Host;
using growingrun::Request;

constexpr auto kStopBound = std::chrono::milliseconds(testsupport::TimeBound(1000));
// What the process may still hold after the run and the next run's reset, over what it held before.
constexpr std::uint64_t kLeftOver = std::uint64_t{64} << 20;

constexpr char kTerminated[] = "Script has been terminated";

using testsupport::GrowingScript;

struct StopCase {
    GrowingScript growing;
    Host host;
    Request request;
};

void PrintTo(const StopCase& c, std::ostream* out)
{
    *out << c.growing.function << (c.host == Host::Player ? " on the player thread, " : " in the script editor, ")
         << (c.request == Request::Terminate ? "terminate" : "stop");
}

std::vector<StopCase> StopCases()
{
    std::vector<StopCase> cases;
    for (const GrowingScript& growing : testsupport::kGrowingScripts) {
        cases.push_back({growing, Host::Player, Request::Terminate});
        cases.push_back({growing, Host::Player, Request::Stop});
        cases.push_back({growing, Host::Editor, Request::Terminate});
    }
    return cases;
}

class ScriptGrowthStop : public growingrun::GrowingRunTest, public testing::WithParamInterface<StopCase> {};

TEST_P(ScriptGrowthStop, EndsWithinASecondOfTheRequestAndGivesItsMemoryBack)
{
    const StopCase& c = GetParam();
    const auto part = [&]() -> std::string {
        const std::optional<Clock::duration> took = RunGrowing(c.host, c.growing.script, c.request);
        const std::string message = basic.GetErrorMessage();
        if (!took)
            return "the run ended before it had grown: " + message;
        if (message != kTerminated)
            return "the run ended with: " + message;
        const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(*took).count();
        std::ostringstream name;
        PrintTo(c, &name);
        std::printf("stopped in %lld ms: %s\n", static_cast<long long>(milliseconds), name.str().c_str());
        std::fflush(stdout);
        if (*took > kStopBound)
            return "the run ended " + std::to_string(milliseconds) + " ms after the request";
        basic.Reset();
        // The allocator's free lists go back to the system first: what is left is what the
        // interpreter still holds.
        malloc_trim(0);
        return growingrun::HeldOver(base, kLeftOver);
    };
    growingrun::ExpectInChildOf4GB(part);
}

INSTANTIATE_TEST_SUITE_P(Functions, ScriptGrowthStop, testing::ValuesIn(StopCases()));

}  // namespace
