// The UI-thread dispatcher of the real program: posted work runs from the toolkit's event loop
// and timers are toolkit timers. The application installs one for its whole run.
#pragma once

#include "platform/system/UiDispatcher.h"

#include <thread>

namespace platform {

class WxUiDispatcher : public UiDispatcher {
public:
    // Made on the UI thread, after the toolkit has started.
    WxUiDispatcher();

    void Post(std::function<void()> task) override;
    bool IsUiThread() const override;
    std::unique_ptr<UiTimer> CreateTimer(std::function<void()> tick) override;

private:
    std::thread::id m_uiThread;
};

}  // namespace platform
