// The watchdog of a GUI test program: a test may fail but never hang. Every wait for a condition
// that ends, every test that starts or ends, and whatever a test notes itself (each action of a
// walk) counts as progress. After a long time without any, a thread of its own prints what the
// screen shows (the windows as the window manager stacks them, a screenshot's path) and the waits
// in progress, then has the program's own thread fail the test, print the program's windows from
// the bottom up and end the innermost one. When even that brings no progress, the program ends
// with a failure, well before CTest's timeout would.
#pragma once

#include <chrono>
#include <memory>
#include <source_location>
#include <string>

namespace testsupport {

// Watches while it lives; made once, by the GUI test main.
class Watchdog {
public:
    Watchdog();
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    struct Thread;
    std::unique_ptr<Thread> m_thread;
};

// Progress made where no wait of this program sees it: a child program at work that has a
// watchdog of its own, or a walk's action, taken from a timer inside whatever window is on top.
void NoteProgress(std::string what);

// A wait for a condition, from its start to its end, at the caller's place in a test, bounded
// by the time given: until then it is no silence, however long that is.
class WatchedWait {
public:
    WatchedWait(const std::source_location& where, std::chrono::milliseconds bound);
    ~WatchedWait();
    WatchedWait(const WatchedWait&) = delete;
    WatchedWait& operator=(const WatchedWait&) = delete;
};

}  // namespace testsupport
