// Scripts in which one built-in makes a value grow without end, each stopped while it grows: on
// the player thread by a terminate request and by the player's stop, and in the script editor's
// run by Terminate, which reaches the run through the editor's event pump. Every run ends within
// a second of the request with the terminate message, and its memory comes back. Each runs in a
// child process whose address space is limited to 4 GB: a run that went on would end there out of
// memory instead. The time each stop took is printed, for the worst case to be read off a run.
#include "tests/core/engine/MacroRunFixture.h"

#include "tests/support/GrowingScripts.h"
#include "tests/support/LimitedChild.h"
#include "tests/support/TestFolders.h"

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kAddressSpace = std::uint64_t{4} << 30;
constexpr unsigned kChildSeconds = 240;
// The request goes out once the run holds this much more memory than the process did before it.
constexpr std::uint64_t kGrownBy = std::uint64_t{128} << 20;
// A run that never grows so far is waited for this long.
constexpr auto kLongestGrowth = std::chrono::seconds(120);
constexpr auto kStopBound = std::chrono::milliseconds(testsupport::TimeBound(1000));
// What the process may still hold after the run and the next run's reset, over what it held before.
constexpr std::uint64_t kLeftOver = std::uint64_t{64} << 20;

constexpr char kTerminated[] = "Script has been terminated";

enum class Host { Player, Editor };
enum class Request { Terminate, Stop };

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

// Sends the request once the process has grown by kGrownBy since it was made, or gives up when
// the run ends first; the time it was sent, if it was.
class GrowthWatch {
public:
    explicit GrowthWatch(std::function<void()> request)
        : m_base(testsupport::ResidentBytes()), m_thread([this, request = std::move(request)] {
              const Clock::time_point end = Clock::now() + kLongestGrowth;
              while (!m_ended && Clock::now() < end) {
                  if (testsupport::ResidentBytes() > m_base + kGrownBy) {
                      m_sentAt = Clock::now();
                      request();
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~GrowthWatch() { Finish(); }

    // Called as the run ends: the time from the request to now, or nothing when none was sent.
    std::optional<Clock::duration> Finish()
    {
        const Clock::time_point now = Clock::now();
        m_ended = true;
        if (m_thread.joinable())
            m_thread.join();
        if (!m_sentAt)
            return std::nullopt;
        return now - *m_sentAt;
    }
    std::uint64_t Base() const { return m_base; }

private:
    const std::uint64_t m_base;
    std::atomic<bool> m_ended{false};
    std::optional<Clock::time_point> m_sentAt;
    std::thread m_thread;  // last: it uses the members above
};

class ScriptGrowthStop : public MacroRunTest, public testing::WithParamInterface<StopCase> {
protected:
    // Data files go where the program puts them, in a home of the test's own.
    void SetUp() override { basic.SetFileFolder(L"Padwright", L"Files"); }

    // Runs the script as a macro's Script command on a thread of its own, as the player does.
    std::optional<Clock::duration> RunOnPlayer(const std::string& script, Request request)
    {
        context.basic = &basic;
        Add(CMD_SCRIPT, platform::NarrowToWide(script));
        GrowthWatch watch([&] {
            if (request == Request::Terminate)
                basic.Terminate();
            else
                stop.Request();
        });
        base = watch.Base();
        std::thread player([&] { RunMacro(context, macro, false); });
        player.join();
        return watch.Finish();
    }

    // Runs the script as the script editor does, on this thread with an event pump that lets the
    // toolkit in every 20 ms; Terminate is clicked on another thread and reaches the run there.
    std::optional<Clock::duration> RunInEditor(const std::string& script)
    {
        std::atomic<bool> clicked{false};
        GrowthWatch watch([&] { clicked = true; });
        base = watch.Base();
        Clock::time_point nextPump = Clock::now();
        const auto pump = [&] {
            if (Clock::now() < nextPump)
                return false;
            nextPump = Clock::now() + std::chrono::milliseconds(20);
            if (clicked)
                basic.Terminate();
            return true;
        };
        basic.Reset();
        std::string text = script;
        basic.Run(text, pump, nullptr, false, false);
        return watch.Finish();
    }

    testsupport::TempHome home;
    CBasic basic;
    std::uint64_t base = 0;
};

TEST_P(ScriptGrowthStop, EndsWithinASecondOfTheRequestAndGivesItsMemoryBack)
{
    const StopCase& c = GetParam();
    const auto part = [&]() -> std::string {
        const std::string script = c.growing.script;
        const std::optional<Clock::duration> took =
            c.host == Host::Player ? RunOnPlayer(script, c.request) : RunInEditor(script);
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
        if (!testsupport::kAllocatesOnTheHeap)
            return "";
        // The allocator's free lists go back to the system first: what is left is what the
        // interpreter still holds.
        malloc_trim(0);
        const std::uint64_t after = testsupport::ResidentBytes();
        if (after > base + kLeftOver)
            return "the process still holds " + std::to_string((after - base) >> 20) + " MB more than before";
        return "";
    };
    // The sanitizers' programs cannot be limited so: they run the same without the limit, which
    // only makes a run that does not stop take longer to fail.
    if (!testsupport::kAddressSpaceLimitWorks) {
        EXPECT_EQ(part(), "");
        return;
    }
    const std::uint64_t inUse = testsupport::AddressSpaceInUse();
    ASSERT_LT(inUse, kAddressSpace);
    testsupport::ExpectInLimitedChild(kAddressSpace - inUse, kChildSeconds, part);
}

INSTANTIATE_TEST_SUITE_P(Functions, ScriptGrowthStop, testing::ValuesIn(StopCases()));

}  // namespace
