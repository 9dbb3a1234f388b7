// The main() of every GUI test program: GoogleTest on top of a started wx application whose
// log goes to stderr and whose asserts become test failures, with the toolkit's UI-thread
// dispatcher installed for windows that take messages and timers, and a watchdog that fails a
// test which stops making progress.
#include "tests/support/WxTestMain.h"

#include "platform/ui/WxUiDispatcher.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <chrono>
#include <thread>

namespace testsupport {

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs, const std::source_location& where)
{
    const std::chrono::milliseconds bound(TimeBound(timeoutMs));
    const WatchedWait watched(where, bound);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace testsupport

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assert in " << func.utf8_str() << ": " << cond.utf8_str()
                                          << " " << msg.utf8_str();
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start wx: is DISPLAY set?\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(FailOnAssert);
    wxTheApp->CallOnInit();
    int result = 0;
    {
        platform::WxUiDispatcher dispatcher;
        platform::InstallUiDispatcher(&dispatcher);
        const testsupport::Watchdog watchdog;
        result = RUN_ALL_TESTS();
        platform::InstallUiDispatcher(nullptr);
    }
    wxEntryCleanup();
    return result;
}
