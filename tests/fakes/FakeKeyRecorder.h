// Desktop key recording for tests: the test delivers keys as the recorder's thread would.
#pragma once

#include "platform/x11/RawKeyRecorder.h"

class FakeKeyRecorder final : public platform::RawKeyRecorder {
public:
    bool Start(Callback callback) override;
    void Stop() override { m_callback = nullptr; }
    bool IsRecording() const override { return m_callback != nullptr; }

    // Hands the key to the callback when recording; false (and nothing happens) otherwise.
    bool Deliver(const platform::RecordedKey& key);

    // Start fails (no display) when set.
    bool startFails = false;
    int starts = 0;

private:
    Callback m_callback;
};
