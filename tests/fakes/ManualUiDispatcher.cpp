#include "tests/fakes/ManualUiDispatcher.h"

#include <algorithm>

class ManualUiDispatcher::Timer final : public platform::UiTimer {
public:
    Timer(ManualUiDispatcher& owner, std::function<void()> onTick) : tick(std::move(onTick)), m_owner(owner)
    {
        m_owner.m_timers.push_back(this);
    }
    ~Timer() override { std::erase(m_owner.m_timers, this); }

    void Start(int milliseconds) override
    {
        interval = std::max(milliseconds, 1);
        due = m_owner.m_now + interval;
        running = true;
    }
    void Stop() override { running = false; }
    bool IsRunning() const override { return running; }

    std::function<void()> tick;
    int interval = 0;
    long long due = 0;
    bool running = false;

private:
    ManualUiDispatcher& m_owner;
};

ManualUiDispatcher::ManualUiDispatcher()
    : m_uiThread(std::this_thread::get_id())
{
    platform::InstallUiDispatcher(this);
}

ManualUiDispatcher::~ManualUiDispatcher()
{
    platform::InstallUiDispatcher(nullptr);
}

void ManualUiDispatcher::Post(std::function<void()> task)
{
    std::lock_guard lock(m_queueMutex);
    m_queue.push_back(std::move(task));
}

bool ManualUiDispatcher::IsUiThread() const
{
    return std::this_thread::get_id() == m_uiThread;
}

std::unique_ptr<platform::UiTimer> ManualUiDispatcher::CreateTimer(std::function<void()> tick)
{
    return std::make_unique<Timer>(*this, std::move(tick));
}

int ManualUiDispatcher::RunPending()
{
    int count = 0;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_queueMutex);
            if (m_queue.empty())
                return count;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        task();
        ++count;
    }
}

int ManualUiDispatcher::Queued()
{
    std::lock_guard lock(m_queueMutex);
    return static_cast<int>(m_queue.size());
}

void ManualUiDispatcher::AdvanceTime(int milliseconds)
{
    const long long target = m_now + milliseconds;
    for (;;) {
        Timer* next = nullptr;
        for (Timer* timer : m_timers) {
            if (timer->running && timer->due <= target && (!next || timer->due < next->due))
                next = timer;
        }
        if (!next)
            break;
        m_now = next->due;
        next->due += next->interval;
        // The tick may stop, restart or destroy its own timer.
        const auto tick = next->tick;
        tick();
        RunPending();
    }
    m_now = target;
}

int ManualUiDispatcher::RunningTimers() const
{
    return static_cast<int>(std::count_if(m_timers.begin(), m_timers.end(), [](Timer* t) { return t->running; }));
}
