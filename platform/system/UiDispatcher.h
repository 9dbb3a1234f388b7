// The user-interface thread as the engine sees it: a queue of work that thread runs in order,
// and its repeating timers. The application installs the toolkit's dispatcher before any
// window exists; engine tests install one that runs the queue and the clock when they say.
#pragma once

#include <functional>
#include <memory>

namespace platform {

// A repeating timer of the UI thread. Its tick runs on the UI thread every interval until it is
// stopped; destroying it stops it.
class UiTimer {
public:
    virtual ~UiTimer() = default;
    // Starts the timer, or restarts it with the new interval when it runs already.
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
};

class UiDispatcher {
public:
    virtual ~UiDispatcher() = default;

    // Any thread: the task runs later on the UI thread, tasks in the order they were posted.
    // A task the dispatcher can no longer run is destroyed without running.
    virtual void Post(std::function<void()> task) = 0;
    virtual bool IsUiThread() const = 0;
    // UI thread only. The timer is made stopped.
    virtual std::unique_ptr<UiTimer> CreateTimer(std::function<void()> tick) = 0;
};

// The installed dispatcher, or null before one is installed and after it was removed. The
// installer keeps it alive until it installs null again.
void InstallUiDispatcher(UiDispatcher* dispatcher);
UiDispatcher* GetUiDispatcher();

}  // namespace platform
