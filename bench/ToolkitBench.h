// What the benchmarks that run the toolkit's event loop share: starting the toolkit once per
// program, and latencies in microseconds.
#pragma once

#include <wx/app.h>
#include <wx/init.h>

#include <chrono>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

// False when there is no X display for the toolkit.
inline bool StartToolkit(const char* programName)
{
    static const bool started = [programName] {
        int argc = 1;
        char* argv[] = {const_cast<char*>(programName), nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

inline double Microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

}  // namespace benchsupport
