#include "platform/ui/WxUiDispatcher.h"

#include <wx/app.h>
#include <wx/timer.h>

namespace platform {

namespace {

class WxUiTimer : public UiTimer, private wxTimer {
public:
    explicit WxUiTimer(std::function<void()> tick) : m_tick(std::move(tick)) {}

    void Start(int milliseconds) override { wxTimer::Start(milliseconds, wxTIMER_CONTINUOUS); }
    void Stop() override { wxTimer::Stop(); }
    bool IsRunning() const override { return wxTimer::IsRunning(); }

private:
    void Notify() override { m_tick(); }

    std::function<void()> m_tick;
};

}  // namespace

WxUiDispatcher::WxUiDispatcher()
    : m_uiThread(std::this_thread::get_id())
{
}

void WxUiDispatcher::Post(std::function<void()> task)
{
    // Queued to the application object, which lives as long as the event loop; a task still
    // queued when the toolkit ends is dropped with the queue.
    if (wxTheApp)
        wxTheApp->CallAfter(std::move(task));
}

bool WxUiDispatcher::IsUiThread() const
{
    return std::this_thread::get_id() == m_uiThread;
}

std::unique_ptr<UiTimer> WxUiDispatcher::CreateTimer(std::function<void()> tick)
{
    return std::make_unique<WxUiTimer>(std::move(tick));
}

}  // namespace platform
