#include "tests/fakes/FakeClock.h"

#include <ctime>

std::tm FakeClock::LocalTime() const
{
    const std::time_t seconds = static_cast<std::time_t>(m_calendarSeconds);
    std::tm local{};
    gmtime_r(&seconds, &local);
    return local;
}
