// Windows reached by message through the wx dispatcher: posts from other threads, sends from
// the UI thread and from workers, gone windows, timers, and the end of waiting at shut-down.
#include "platform/system/MessageWindow.h"
#include "platform/ui/WxUiDispatcher.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <future>
#include <thread>

namespace {

using platform::WindowMessage;

class RecordingWindow : public platform::MessageWindow {
public:
    std::vector<WindowMessage> received;
    std::vector<std::thread::id> handlerThreads;
    std::vector<int> ticks;
    int killOnTick = 0;  // a timer id that kills itself when it fires

    int64_t OnAdd(const WindowMessage& message) { return message.wParam + message.lParam; }

protected:
    int64_t OnWindowMessage(const WindowMessage& message) override
    {
        received.push_back(message);
        handlerThreads.push_back(std::this_thread::get_id());
        static const platform::MessageRoute<RecordingWindow> routes[] = {{0x801, &RecordingWindow::OnAdd}};
        return platform::RouteMessage(*this, routes, message);
    }

    void OnTimer(int id) override
    {
        ticks.push_back(id);
        if (id == killOnTick)
            KillTimer(id);
    }
};

WindowMessage Message(int id, int64_t wParam = 0, int64_t lParam = 0)
{
    WindowMessage message;
    message.id = id;
    message.wParam = wParam;
    message.lParam = lParam;
    return message;
}

class MessageWindowTest : public testing::Test {
protected:
    void SetUp() override { platform::InstallUiDispatcher(&dispatcher); }
    void TearDown() override
    {
        // Posts still queued run before the dispatcher goes: a call queued after them marks the end.
        bool queuedAfterRan = false;
        wxTheApp->CallAfter([&] { queuedAfterRan = true; });
        EXPECT_TRUE(testsupport::PumpUntil([&] { return queuedAfterRan; }));
        platform::InstallUiDispatcher(nullptr);
    }

    // Waits for a worker's result while the UI thread keeps dispatching.
    template <class T>
    T AwaitPumping(std::future<T>& result)
    {
        EXPECT_TRUE(testsupport::PumpUntil(
            [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return result.get();
    }

    platform::WxUiDispatcher dispatcher;
    const std::thread::id uiThread = std::this_thread::get_id();
};

TEST_F(MessageWindowTest, PostsFromAWorkerArriveInOrderOnTheUiThreadWithTheirPayload)
{
    RecordingWindow window;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            WindowMessage message = Message(0x807, i, 100 + i);
            message.text = L"line " + std::to_wstring(i);
            message.data = std::string("data");
            EXPECT_TRUE(window.PostMessage(std::move(message)));
        }
    });
    worker.join();
    EXPECT_TRUE(window.received.empty()) << "posted, not handled at once";

    ASSERT_TRUE(testsupport::PumpUntil([&] { return window.received.size() == 3; }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window.received[i].id, 0x807);
        EXPECT_EQ(window.received[i].wParam, i);
        EXPECT_EQ(window.received[i].lParam, 100 + i);
        EXPECT_EQ(window.received[i].text, L"line " + std::to_wstring(i));
        EXPECT_EQ(std::any_cast<std::string>(window.received[i].data), "data");
        EXPECT_EQ(window.handlerThreads[i], uiThread);
    }
}

TEST_F(MessageWindowTest, SendFromTheUiThreadCallsTheHandlerAtOnce)
{
    RecordingWindow window;
    EXPECT_EQ(window.SendMessage(Message(0x801, 2, 3)), 5);
    EXPECT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.SendMessage(Message(0x899)), 0) << "a message without a route answers 0";
}

TEST_F(MessageWindowTest, SendFromAWorkerWaitsForTheHandlersResult)
{
    RecordingWindow window;
    auto result = std::async(std::launch::async, [&] { return window.SendMessage(Message(0x801, 40, 2)); });
    EXPECT_EQ(AwaitPumping(result), 42);
    ASSERT_EQ(window.handlerThreads.size(), 1u);
    EXPECT_EQ(window.handlerThreads[0], uiThread);
}

TEST_F(MessageWindowTest, GoneWindowsAreRefused)
{
    auto window = std::make_unique<RecordingWindow>();
    platform::MessageWindow* pointer = window.get();
    EXPECT_TRUE(platform::IsWindow(pointer));
    window.reset();
    EXPECT_FALSE(platform::IsWindow(pointer));
    EXPECT_FALSE(platform::PostWindowMessage(pointer, Message(0x801)));
    EXPECT_EQ(platform::SendWindowMessage(pointer, Message(0x801)), std::nullopt);
    auto fromWorker = std::async(std::launch::async, [&] { return platform::SendWindowMessage(pointer, Message(0x801)); });
    EXPECT_EQ(AwaitPumping(fromWorker), std::nullopt);
}

TEST_F(MessageWindowTest, WindowThatGoesBeforeAnsweringWakesItsSender)
{
    auto window = std::make_unique<RecordingWindow>();
    auto result = std::async(std::launch::async, [&, pointer = window.get()] {
        return platform::SendWindowMessage(pointer, Message(0x801, 1, 1));
    });
    // Wait, without dispatching, until the message is queued; then the window goes first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!wxTheApp->HasPendingEvents() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(wxTheApp->HasPendingEvents());
    window.reset();
    EXPECT_EQ(AwaitPumping(result), std::nullopt);
}

TEST_F(MessageWindowTest, TimersRepeatUntilKilled)
{
    RecordingWindow window;
    window.killOnTick = 3;
    window.SetTimer(1, 20);
    window.SetTimer(2, 30);
    window.SetTimer(3, 10);
    auto count = [&](int id) { return std::count(window.ticks.begin(), window.ticks.end(), id); };
    ASSERT_TRUE(testsupport::PumpUntil([&] { return count(1) >= 3 && count(2) >= 2; }));

    EXPECT_TRUE(window.KillTimer(1));
    EXPECT_FALSE(window.KillTimer(1));
    EXPECT_FALSE(window.KillTimer(99));
    const auto ticksOfOne = count(1);
    // Three more ticks of the 30 ms timer span time enough for several of the 20 ms one.
    const auto ticksOfTwo = count(2);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return count(2) >= ticksOfTwo + 3; }));
    EXPECT_EQ(count(1), ticksOfOne);
    EXPECT_GT(count(2), 2);
    EXPECT_EQ(count(3), 1) << "a timer killed in its own tick fires once";
    EXPECT_FALSE(window.KillTimer(3));

    window.SetTimer(1, 20);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return count(1) > ticksOfOne; }));
}

// Keep this one last in the file: shut-down cannot be undone in a process.
TEST_F(MessageWindowTest, ShutDownEndsTheWaitOfASender)
{
    RecordingWindow window;
    // The UI thread does not dispatch, so only shut-down can end the worker's wait.
    auto result = std::async(std::launch::async, [&] { return window.SendMessage(Message(0x801, 1, 1)); });
    EXPECT_EQ(result.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    platform::BeginShutDown();
    EXPECT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(result.get(), std::nullopt);
    EXPECT_TRUE(platform::IsShuttingDown());

    auto later = std::async(std::launch::async, [&] { return window.SendMessage(Message(0x801, 1, 1)); });
    EXPECT_EQ(later.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(later.get(), std::nullopt);
    EXPECT_EQ(window.SendMessage(Message(0x801, 1, 1)), 2) << "the UI thread's own sends still run";
}

}  // namespace
