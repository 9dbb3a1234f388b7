// The watchdog of a GUI test program: a test may fail but never hang. Every wait for a condition
// that ends, and every test that starts or ends, counts as progress. After a long time without
// any, a thread of its own prints what the screen shows (the windows as the window manager stacks
// them, a screenshot's path) and the waits in progress, then has the program's own thread fail
// the test, print the program's windows from the bottom up and end the innermost one. When even
// that brings no progress, the program ends with a failure, well before CTest's timeout would.
#pragma once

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
// watchdog of its own.
void NoteProgress(std::string what);

// A wait for a condition, from its start to its end, at the caller's place in a test.
class WatchedWait {
public:
    explicit WatchedWait(const std::source_location& where);
    ~WatchedWait();
    WatchedWait(const WatchedWait&) = delete;
    WatchedWait& operator=(const WatchedWait&) = delete;
};

}  // namespace testsupport
