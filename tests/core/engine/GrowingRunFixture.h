// Scripts that make the process grow, run as the player runs a macro's Script command (on a
// thread of its own) and as the script editor runs its text (on this thread, with an event pump
// that lets the toolkit in), while a thread watches the process's memory and sends a request
// (terminate, or the player's stop) once it has grown by so much.
#pragma once

#include "tests/core/engine/MacroRunFixture.h"

#include "tests/support/LimitedChild.h"
#include "tests/support/TestFolders.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace growingrun {

using Clock = std::chrono::steady_clock;

enum class Host { Player, Editor };
// What goes out once the run has grown: nothing, a terminate request, or the player's stop (on
// the player thread only; the editor has none).
enum class Request { None, Terminate, Stop };

// The request goes out once the run holds this much more memory than the process did before it.
constexpr std::uint64_t kGrownBy = std::uint64_t{128} << 20;
// A run that never grows so far is waited for this long.
constexpr auto kLongestGrowth = std::chrono::seconds(120);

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

// A failure when the process holds more than leftOver over base; "" when it does not, or where the
// sanitizers' allocator keeps memory apart from the C library's heap, which shows nothing then.
inline std::string HeldOver(std::uint64_t base, std::uint64_t leftOver)
{
    if (!testsupport::kAllocatesOnTheHeap)
        return "";
    const std::uint64_t after = testsupport::ResidentBytes();
    if (after <= base + leftOver)
        return "";
    return "the process still holds " + std::to_string((after - base) >> 20) + " MB more than before";
}

// Runs the part, which answers "" when all went well, in a child process whose address space is
// limited to 4 GB: a run that went on growing ends there out of memory. The sanitizers' programs
// cannot be limited so: they run it the same without the limit, which only makes a run that does
// not stop take longer to fail.
inline void ExpectInChildOf4GB(const std::function<std::string()>& part)
{
    constexpr std::uint64_t kAddressSpace = std::uint64_t{4} << 30;
    constexpr unsigned kChildSeconds = 240;
    if (!testsupport::kAddressSpaceLimitWorks) {
        EXPECT_EQ(part(), "");
        return;
    }
    const std::uint64_t inUse = testsupport::AddressSpaceInUse();
    ASSERT_LT(inUse, kAddressSpace);
    testsupport::ExpectInLimitedChild(kAddressSpace - inUse, kChildSeconds, part);
}

class GrowingRunTest : public MacroRunTest {
protected:
    // Data files go where the program puts them, in a home of the test's own.
    void SetUp() override { basic.SetFileFolder(L"Padwright", L"Files"); }

    // Runs the script on the host with a watch that sends the request once the process has grown
    // by kGrownBy; the time from the request to the end of the run, or nothing when the run ended
    // before it had grown so far. base is then what the process held before the run.
    std::optional<Clock::duration> RunGrowing(Host host, const std::string& script, Request request)
    {
        return host == Host::Player ? RunOnPlayer(script, request) : RunInEditor(script, request);
    }

    // Runs the script as a macro's Script command on a thread of its own, as the player does.
    std::optional<Clock::duration> RunOnPlayer(const std::string& script, Request request)
    {
        context.basic = &basic;
        // The macro is the one Script command, whose text changes from run to run.
        CMacroCommand& command = macro.commands.empty() ? Add(CMD_SCRIPT) : *macro.commands.front();
        command.text = platform::NarrowToWide(script);
        GrowthWatch watch([&] {
            if (request == Request::Terminate)
                basic.Terminate();
            else if (request == Request::Stop)
                stop.Request();
        });
        base = watch.Base();
        std::thread player([&] { RunMacro(context, macro, false); });
        player.join();
        return watch.Finish();
    }

    // Runs the script as the script editor does, on this thread with an event pump that lets the
    // toolkit in every 20 ms; Terminate is clicked on another thread and reaches the run there.
    std::optional<Clock::duration> RunInEditor(const std::string& script, Request request)
    {
        std::atomic<bool> clicked{false};
        GrowthWatch watch([&] { clicked = request == Request::Terminate; });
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

}  // namespace growingrun
