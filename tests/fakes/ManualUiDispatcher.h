// A UI thread for engine tests: posted work and timers run only when the test says so, with a
// clock of its own. Making one installs it as the dispatcher; destroying it removes it.
#pragma once

#include "platform/system/UiDispatcher.h"

#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ManualUiDispatcher final : public platform::UiDispatcher {
public:
    ManualUiDispatcher();
    ~ManualUiDispatcher() override;
    ManualUiDispatcher(const ManualUiDispatcher&) = delete;
    ManualUiDispatcher& operator=(const ManualUiDispatcher&) = delete;

    void Post(std::function<void()> task) override;
    bool IsUiThread() const override;
    std::unique_ptr<platform::UiTimer> CreateTimer(std::function<void()> tick) override;

    // Runs the queued work, and the work it queues, until nothing is left; how many ran.
    int RunPending();
    // How many tasks wait in the queue.
    int Queued();
    // Moves the clock on, firing every timer that falls due in time order and running the
    // queued work after each tick.
    void AdvanceTime(int milliseconds);
    int RunningTimers() const;

private:
    class Timer;

    std::thread::id m_uiThread;
    std::mutex m_queueMutex;
    std::deque<std::function<void()>> m_queue;
    std::vector<Timer*> m_timers;
    long long m_now = 0;
};
