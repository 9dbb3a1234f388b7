#include "platform/system/Clock.h"

#include <time.h>

namespace platform {

namespace {

class SteadyClock final : public Clock {
public:
    std::uint32_t TickCount() const override
    {
        // The coarse clock is read without a system call and, like a desktop tick count, moves
        // in steps of a few milliseconds: precise enough for limits counted in milliseconds.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
        return static_cast<std::uint32_t>(ms);
    }

    std::int64_t CalendarSeconds() const override { return static_cast<std::int64_t>(std::time(nullptr)); }

    std::tm LocalTime() const override
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    }
};

}  // namespace

std::shared_ptr<const Clock> SystemClock()
{
    static const std::shared_ptr<const Clock> clock = std::make_shared<SteadyClock>();
    return clock;
}

}  // namespace platform
