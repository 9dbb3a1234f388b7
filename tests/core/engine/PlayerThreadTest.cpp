// The player's thread base: when a thread counts as running, and that a stop ends every wait.
#include "core/engine/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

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

// Its preparation waits at a gate the test opens, and notes on which thread it ran.
class PreparingThread final : public CThread {
public:
    ~PreparingThread() override { Stop(); Join(); }

    void OpenGate()
    {
        { std::lock_guard lock(m_lock); m_open = true; }
        m_changed.notify_all();
    }
    bool WaitUntilPreparing()
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return preparations > 0; });
    }

    std::atomic<int> preparations = 0;
    std::atomic<int> runs = 0;
    std::thread::id preparedOn;
    std::thread::id ranOn;

protected:
    void PrepareRun() override
    {
        preparedOn = std::this_thread::get_id();
        std::unique_lock lock(m_lock);
        ++preparations;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void Run() override
    {
        ranOn = std::this_thread::get_id();
        ++runs;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
};

TEST(PlayerThread, PrepareReadiesTheThreadOnceBeforeTheFirstRun)
{
    PreparingThread thread;
    ASSERT_TRUE(thread.Prepare());
    ASSERT_TRUE(thread.WaitUntilPreparing());

    // A start during the preparation neither waits for it nor runs before it has ended.
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_EQ(thread.runs, 0);
    thread.OpenGate();
    thread.Join();
    EXPECT_EQ(thread.runs, 1);
    EXPECT_EQ(thread.ranOn, thread.preparedOn);

    ASSERT_TRUE(thread.Prepare());
    ASSERT_TRUE(thread.Start());
    thread.Join();
    EXPECT_EQ(thread.preparations, 1);
    EXPECT_EQ(thread.runs, 2);
}

TEST(PlayerThread, JoinWaitsForAPreparationWithoutARun)
{
    PreparingThread thread;
    ASSERT_TRUE(thread.Prepare());
    ASSERT_TRUE(thread.WaitUntilPreparing());
    auto joined = std::async(std::launch::async, [&] { thread.Join(); });
    EXPECT_EQ(joined.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    thread.OpenGate();
    ASSERT_EQ(joined.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(thread.runs, 0);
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
