#include "core/engine/MacroRunContext.h"

#include "platform/x11/KeyboardInput.h"
#include "platform/system/Launcher.h"
#include "platform/x11/ScreenGrab.h"
#include "platform/system/UiDispatcher.h"
#include "platform/x11/WindowList.h"

#include <atomic>

std::atomic<CPadwrightDlg*> g_pPlayerDlg = nullptr;

namespace {

class X11MacroDesktop final : public MacroDesktop {
public:
    platform::KeyboardInput* Input() override { return Open(m_input, m_bInputTried, platform::CreateKeyboardInput); }
    platform::WindowList* Windows() override { return Open(m_windows, m_bWindowsTried, platform::CreateWindowList); }
    platform::ScreenGrab* Screen() override { return Open(m_screen, m_bScreenTried, platform::CreateScreenGrab); }
    platform::Launcher* Launcher() override { return Open(m_launcher, m_bLauncherTried, platform::CreateLauncher); }

private:
    // Opened once: a display that is missing stays missing.
    template <class Service>
    static Service* Open(std::unique_ptr<Service>& service, bool& tried, std::unique_ptr<Service> (*create)())
    {
        if (!tried) {
            tried = true;
            service = create();
        }
        return service.get();
    }

    std::unique_ptr<platform::KeyboardInput> m_input;
    std::unique_ptr<platform::WindowList> m_windows;
    std::unique_ptr<platform::ScreenGrab> m_screen;
    std::unique_ptr<platform::Launcher> m_launcher;
    bool m_bInputTried = false;
    bool m_bWindowsTried = false;
    bool m_bScreenTried = false;
    bool m_bLauncherTried = false;
};

// Wakes the sender when the message was handled, and also when the queued task is dropped
// without running (the dispatcher went away), so that no sender waits for ever.
class SendCompletion {
public:
    SendCompletion(std::shared_ptr<std::atomic<bool>> done, CStopEvent::Waker waker)
        : m_done(std::move(done)), m_waker(std::move(waker))
    {
    }
    ~SendCompletion()
    {
        m_done->store(true);
        m_waker.Wake();
    }
    SendCompletion(const SendCompletion&) = delete;
    SendCompletion& operator=(const SendCompletion&) = delete;

private:
    std::shared_ptr<std::atomic<bool>> m_done;
    CStopEvent::Waker m_waker;
};

}  // namespace

std::unique_ptr<MacroDesktop> CreateMacroDesktop()
{
    return std::make_unique<X11MacroDesktop>();
}

void SendMessageUnlessStopped(platform::MessageWindow* window, platform::WindowMessage message, const CStopEvent& stop)
{
    platform::UiDispatcher* dispatcher = platform::GetUiDispatcher();
    if (!window || !dispatcher || platform::IsShuttingDown() || stop.IsRequested())
        return;
    if (dispatcher->IsUiThread()) {
        platform::SendWindowMessage(window, std::move(message));
        return;
    }
    // The task may run after the wait was given up, even after the stop event has gone: it
    // holds only shared parts of both.
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto completion = std::make_shared<SendCompletion>(done, stop.GetWaker());
    dispatcher->Post([window, message = std::move(message), completion]() mutable {
        platform::SendWindowMessage(window, std::move(message));
        completion.reset();
    });
    completion.reset();
    stop.WaitUntil([&done] { return done->load(); });
}

void MacroRunContext::SendToHost(platform::WindowMessage message) const
{
    SendMessageUnlessStopped(hostWindow, std::move(message), stop);
}
