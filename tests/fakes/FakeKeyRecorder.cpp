#include "tests/fakes/FakeKeyRecorder.h"

bool FakeKeyRecorder::Start(Callback callback)
{
    ++starts;
    m_callback = startFails ? nullptr : std::move(callback);
    return !startFails;
}

bool FakeKeyRecorder::Deliver(const platform::RecordedKey& key)
{
    if (!m_callback)
        return false;
    m_callback(key);
    return true;
}
