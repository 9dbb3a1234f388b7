// The desktop clipboard on a real X server: text put on it comes back, from the UI thread and
// from a worker thread, and a worker whose call the UI thread does not answer in time gives up.
#include "platform/ui/WxClipboard.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

TEST(WxClipboard, RoundTripOnTheUiThread)
{
    platform::WxClipboard clipboard;
    ASSERT_TRUE(clipboard.SetText("caf\xC3\xA9 \xE2\x82\xAC line\nnext"));
    EXPECT_EQ(clipboard.GetText(), "caf\xC3\xA9 \xE2\x82\xAC line\nnext");
}

TEST(WxClipboard, RoundTripFromAWorkerThread)
{
    platform::WxClipboard clipboard;
    std::atomic<bool> done = false;
    bool written = false;
    std::optional<std::string> read;
    std::thread worker([&] {
        written = clipboard.SetText("from the player thread");
        read = clipboard.GetText();
        done = true;
    });
    // The worker's calls run here, in the UI thread's event loop.
    const bool finished = testsupport::PumpUntil([&] { return done.load(); }, 10000);
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(written);
    EXPECT_EQ(read, "from the player thread");
    EXPECT_EQ(clipboard.GetText(), "from the player thread");
}

TEST(WxClipboard, WorkerGivesUpWhenTheUiThreadDoesNotAnswer)
{
    platform::WxClipboard clipboard(100ms);
    ASSERT_TRUE(clipboard.SetText("before"));
    std::optional<std::string> read = "unset";
    bool written = true;
    // The UI thread is busy in join() and answers nothing until the worker is done.
    std::thread worker([&] {
        read = clipboard.GetText();
        written = clipboard.SetText("late");
    });
    worker.join();
    EXPECT_EQ(read, std::nullopt);
    EXPECT_FALSE(written);
    // The late call still runs once the event loop turns again, harmlessly: by the time a call
    // queued after it has run.
    bool queuedAfterRan = false;
    wxTheApp->CallAfter([&] { queuedAfterRan = true; });
    ASSERT_TRUE(testsupport::PumpUntil([&] { return queuedAfterRan; }));
    EXPECT_EQ(clipboard.GetText(), "late");
}
