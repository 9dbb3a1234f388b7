// The desktop clipboard through wxClipboard. wx objects belong to the UI thread, so a call
// from any other thread (the player thread of a macro run) is carried over to the UI thread
// and waited for, at most for the time limit; a call that is not answered in time, or once
// shut-down has begun, counts as a clipboard that could not be reached.
#pragma once

#include "platform/system/Clipboard.h"

#include <chrono>
#include <functional>

namespace platform {

class WxClipboard final : public Clipboard {
public:
    explicit WxClipboard(std::chrono::milliseconds timeLimit = std::chrono::milliseconds(2000));

    std::optional<std::string> GetText() override;
    bool SetText(const std::string& text) override;

private:
    // Runs the work on the UI thread: at once when called there, else through the event loop.
    // Nothing when the UI thread did not answer in time.
    std::optional<std::string> OnUiThread(std::function<std::optional<std::string>()> work) const;

    std::chrono::milliseconds m_timeLimit;
};

}  // namespace platform
