// Helpers for test programs that open real windows: run the event loop until something has
// happened, with a limit so that no test can hang.
#pragma once

#include <functional>
#include <source_location>

namespace testsupport {

// Dispatches events until the condition holds or the time is up; returns the condition. The
// bound is generous: on a loaded machine a window can take seconds to show, and a passing test
// never waits that long. A sanitized build widens it (TimeBound). The watchdog counts each wait
// that ends as progress and names the caller's place for each one still waiting.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 30000,
               const std::source_location& where = std::source_location::current());

}  // namespace testsupport
