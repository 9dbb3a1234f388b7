#include "platform/system/MessageWindow.h"

#include "platform/system/UiDispatcher.h"

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <map>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

// Live windows with a serial number each, so that a new window at the address of a gone one is
// not taken for it.
std::mutex g_registryMutex;
std::unordered_map<const MessageWindow*, uint64_t> g_liveWindows;
uint64_t g_nextSerial = 1;

// Answers to sends from other threads share one lock and one condition, so that the start of
// shut-down can wake every waiting sender at once.
std::mutex g_answerMutex;
std::condition_variable g_answered;
std::atomic<bool> g_shuttingDown = false;  // set under g_answerMutex, so no waiter misses it

struct Answer {
    bool done = false;
    std::optional<int64_t> result;
};

// Travels with a sent message. The sender is woken when the handler answers, or when the
// message is dropped unanswered because its window went away first.
class AnswerSlot {
public:
    explicit AnswerSlot(std::shared_ptr<Answer> answer) : m_answer(std::move(answer)) {}
    ~AnswerSlot() { Finish(std::nullopt); }
    AnswerSlot(const AnswerSlot&) = delete;
    AnswerSlot& operator=(const AnswerSlot&) = delete;

    void Finish(std::optional<int64_t> result)
    {
        std::lock_guard lock(g_answerMutex);
        if (m_answer->done)
            return;
        m_answer->done = true;
        m_answer->result = result;
        g_answered.notify_all();
    }

private:
    std::shared_ptr<Answer> m_answer;
};

bool IsLive(const MessageWindow* window, uint64_t serial)
{
    std::lock_guard lock(g_registryMutex);
    const auto found = g_liveWindows.find(window);
    return found != g_liveWindows.end() && found->second == serial;
}

}  // namespace

struct MessageWindowAccess {
    static int64_t Handle(MessageWindow& window, const WindowMessage& message) { return window.OnWindowMessage(message); }
    static void Timer(MessageWindow& window, int id) { window.OnTimer(id); }
};

namespace {

// Queues the message for the window's handler on the UI thread; false when the window is gone.
// Windows end on the UI thread only, so the check when the message runs is the last word.
bool QueueMessage(MessageWindow* window, WindowMessage message, std::shared_ptr<AnswerSlot> answer)
{
    UiDispatcher* dispatcher = GetUiDispatcher();
    if (!dispatcher)
        return false;
    uint64_t serial = 0;
    {
        std::lock_guard lock(g_registryMutex);
        const auto found = g_liveWindows.find(window);
        if (found == g_liveWindows.end())
            return false;
        serial = found->second;
    }
    dispatcher->Post([window, serial, message = std::move(message), answer = std::move(answer)] {
        if (!IsLive(window, serial))
            return;
        const int64_t result = MessageWindowAccess::Handle(*window, message);
        if (answer)
            answer->Finish(result);
    });
    return true;
}

}  // namespace

struct MessageWindow::Impl {
    // Killed timers are only stopped, not deleted: a handler may kill the timer that called it.
    std::map<int, std::unique_ptr<UiTimer>> timers;
};

void BeginShutDown()
{
    std::lock_guard lock(g_answerMutex);
    g_shuttingDown = true;
    g_answered.notify_all();
}

bool IsShuttingDown()
{
    return g_shuttingDown;
}

MessageWindow::MessageWindow()
    : m_impl(std::make_unique<Impl>())
{
    std::lock_guard lock(g_registryMutex);
    g_liveWindows[this] = g_nextSerial++;
}

MessageWindow::~MessageWindow()
{
    std::lock_guard lock(g_registryMutex);
    g_liveWindows.erase(this);
}

bool MessageWindow::PostMessage(WindowMessage message)
{
    return PostWindowMessage(this, std::move(message));
}

std::optional<int64_t> MessageWindow::SendMessage(WindowMessage message)
{
    return SendWindowMessage(this, std::move(message));
}

void MessageWindow::SetTimer(int id, int milliseconds)
{
    UiDispatcher* dispatcher = GetUiDispatcher();
    assert(dispatcher && dispatcher->IsUiThread() && "timers need the UI thread's dispatcher");
    if (!dispatcher)
        return;
    auto& timer = m_impl->timers[id];
    if (!timer)
        timer = dispatcher->CreateTimer([this, id] { MessageWindowAccess::Timer(*this, id); });
    timer->Start(milliseconds);
}

bool MessageWindow::KillTimer(int id)
{
    const auto found = m_impl->timers.find(id);
    if (found == m_impl->timers.end() || !found->second->IsRunning())
        return false;
    found->second->Stop();
    return true;
}

bool IsWindow(const MessageWindow* window)
{
    std::lock_guard lock(g_registryMutex);
    return g_liveWindows.contains(window);
}

bool PostWindowMessage(MessageWindow* window, WindowMessage message)
{
    return QueueMessage(window, std::move(message), nullptr);
}

std::optional<int64_t> SendWindowMessage(MessageWindow* window, WindowMessage message)
{
    UiDispatcher* dispatcher = GetUiDispatcher();
    if (!dispatcher)
        return std::nullopt;
    if (dispatcher->IsUiThread()) {
        if (!IsWindow(window))
            return std::nullopt;
        return MessageWindowAccess::Handle(*window, message);
    }

    auto answer = std::make_shared<Answer>();
    if (IsShuttingDown() || !QueueMessage(window, std::move(message), std::make_shared<AnswerSlot>(answer)))
        return std::nullopt;
    std::unique_lock lock(g_answerMutex);
    g_answered.wait(lock, [&] { return answer->done || g_shuttingDown; });
    return answer->done ? answer->result : std::nullopt;
}

}  // namespace platform
