// A clock for tests: the tick count moves only when the test says so, or by a fixed amount at
// every read, so that a run-time limit of seconds passes in microseconds.
#pragma once

#include "platform/system/Clock.h"

#include <atomic>
#include <cstdint>

class FakeClock final : public platform::Clock {
public:
    explicit FakeClock(std::int64_t calendarSeconds = 0) : m_calendarSeconds(calendarSeconds) {}

    std::uint32_t TickCount() const override { return m_tick.fetch_add(m_advancePerRead); }
    std::int64_t CalendarSeconds() const override { return m_calendarSeconds; }
    std::tm LocalTime() const override;

    void SetTick(std::uint32_t tick) { m_tick = tick; }
    void Advance(std::uint32_t ms) { m_tick += ms; }
    // Every read of the tick count moves it on by this many milliseconds afterwards.
    void SetAdvancePerRead(std::uint32_t ms) { m_advancePerRead = ms; }

private:
    mutable std::atomic<std::uint32_t> m_tick{0};
    std::atomic<std::uint32_t> m_advancePerRead{0};
    std::int64_t m_calendarSeconds;
};
