// Requests that fail on a connection are counted there and never end the process, also while
// the toolkit has its own connection and error handling in the same process.
#include "platform/x11/X11Connection.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

// After the test framework: the X headers define None and Bool as macros.
#include <X11/Xlib.h>

namespace {

// A window id that no client has made.
constexpr Window kNoWindow = 0x7FFFFF0;

TEST(X11Connection, CountsFailedRequestsOnTheirOwnConnection)
{
    const auto first = platform::X11Connection::Open();
    const auto second = platform::X11Connection::Open();
    ASSERT_TRUE(first && second);

    XWindowAttributes attributes;
    EXPECT_EQ(XGetWindowAttributes(first->GetDisplay(), kNoWindow, &attributes), 0);
    EXPECT_EQ(first->LastErrorCode(), BadWindow);
    // A focus change for a window that is gone fails later, when the server gets to it.
    XSetInputFocus(first->GetDisplay(), kNoWindow, RevertToParent, CurrentTime);
    first->Sync();
    EXPECT_EQ(first->TakeErrorCount(), 2);
    EXPECT_EQ(first->TakeErrorCount(), 0);
    EXPECT_EQ(first->LastErrorCode(), 0);
    EXPECT_EQ(second->TakeErrorCount(), 0);
    EXPECT_FALSE(first->IsLost());

    // The toolkit's windows keep working beside it.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Beside");
    frame->Show();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return frame->IsShownOnScreen(); }));
    frame->Destroy();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !wxTopLevelWindows.Find(frame); }));
}

TEST(X11Connection, OpensNothingWithoutADisplay)
{
    EXPECT_EQ(platform::X11Connection::Open(":987"), nullptr);
}

}  // namespace
