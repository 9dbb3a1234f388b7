// The clocks the interpreter reads: a millisecond tick count for run-time limits and elapsed
// times, the calendar time that seeds its random numbers, and the local time of day. Tests
// hand in a fake so that nothing waits for real time.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since an arbitrary start; wraps around after 2^32 ms like a system tick
    // count. Cheap enough to be read after every script statement.
    virtual std::uint32_t TickCount() const = 0;
    // Seconds since 1970-01-01 UTC, as time() gives them.
    virtual std::int64_t CalendarSeconds() const = 0;
    // The broken-down local time of now.
    virtual std::tm LocalTime() const = 0;
};

// The process's real clock, shared by every interpreter that is not given another.
std::shared_ptr<const Clock> SystemClock();

}  // namespace platform
