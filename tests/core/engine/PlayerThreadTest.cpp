// The player's thread base: when a thread counts as running, and that a stop ends every wait.
#include "core/engine/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace {

class WaitingThread final : public CThread {
public:
    ~WaitingThread() override { Stop(); Join(); }

    int waitMs = 0;
    std::atomic<int> runs = 0;
    std::atomic<bool> interrupted = false;

protected:
    void Run() override
    {
        ++runs;
        interrupted = !StopEvent().Sleep(waitMs);
    }
};

TEST(PlayerThread, ARunThatEndsAtOnceIsIdleAfterwards)
{
    WaitingThread thread;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(thread.Start());
        EXPECT_FALSE(thread.WaitWhileRunning(5000)) << "run " << i;
        EXPECT_FALSE(thread.IsRunning());
    }
    EXPECT_EQ(thread.runs, 200);
}

TEST(PlayerThread, StopEndsTheWaitsOfARun)
{
    WaitingThread thread;
    thread.waitMs = 600000;
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_TRUE(thread.Stop());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.interrupted);

    // The next start clears the request.
    thread.waitMs = 0;
    ASSERT_TRUE(thread.Start());
    thread.Join();
    EXPECT_FALSE(thread.interrupted);
}

TEST(PlayerThread, StopEventWaits)
{
    CStopEvent stop;
    EXPECT_TRUE(stop.Sleep(-1)) << "a negative wait is no wait";
    std::atomic<bool> ready = false;
    auto waiter = std::async(std::launch::async, [&] { return stop.WaitUntil([&] { return ready.load(); }); });
    ready = true;
    stop.Wake();
    EXPECT_TRUE(waiter.get());

    auto stopped = std::async(std::launch::async, [&] { return stop.WaitUntil([] { return false; }); });
    stop.Request();
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(stopped.get());
    EXPECT_FALSE(stop.Sleep(600000));
}

}  // namespace
