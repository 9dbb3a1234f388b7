// The message base of windows that other threads or windows reach by message: posting queues a
// message for the UI thread; sending from the UI thread calls the handler at once; sending from
// another thread queues it and waits for the answer, a wait given up once shut-down has begun.
// Live windows sit in a registry, so a message to a window that has gone is refused, and each
// window has timers by id. Messages and timers run through the installed UiDispatcher.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct WindowMessage {
    int id = 0;
    int64_t wParam = 0;
    int64_t lParam = 0;
    std::wstring text;  // a text that travels with the message and is owned by it
    std::any data;      // any other value that travels with it
};

// Marks the process as shutting down: waits of threads sending to a window end at once, and
// later sends from those threads are refused. It cannot be undone.
void BeginShutDown();
bool IsShuttingDown();

class MessageWindow {
public:
    MessageWindow();
    virtual ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    // From any thread; false when the message could not be queued (the window is gone, or no
    // UiDispatcher is installed).
    bool PostMessage(WindowMessage message);
    // From any thread; the handler's result, or nothing when the window is gone, went away before
    // answering, or shut-down began while waiting.
    std::optional<int64_t> SendMessage(WindowMessage message);

    // Timers on the UI thread, which needs an installed UiDispatcher. A timer repeats every
    // interval until it is killed; setting an id that runs already restarts it with the new interval.
    void SetTimer(int id, int milliseconds);
    bool KillTimer(int id);  // false when no timer of that id runs

protected:
    // Both run on the UI thread.
    virtual int64_t OnWindowMessage(const WindowMessage& message) { return 0; }
    virtual void OnTimer(int id) {}

private:
    friend struct MessageWindowAccess;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Whether the window still exists; any thread.
bool IsWindow(const MessageWindow* window);

// The same as the members, for a pointer that may no longer be a window: it is checked first.
bool PostWindowMessage(MessageWindow* window, WindowMessage message);
std::optional<int64_t> SendWindowMessage(MessageWindow* window, WindowMessage message);

// One line of a window's message routing: handlers are looked up by message id.
template <class Window>
struct MessageRoute {
    int id;
    int64_t (Window::*handler)(const WindowMessage& message);
};

// Calls the handler the routing table has for the message; 0 when it has none.
template <class Window, size_t Count>
int64_t RouteMessage(Window& window, const MessageRoute<Window> (&routes)[Count], const WindowMessage& message)
{
    for (const auto& route : routes) {
        if (route.id == message.id)
            return (window.*route.handler)(message);
    }
    return 0;
}

}  // namespace platform
