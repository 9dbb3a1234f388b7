// Keys pressed anywhere on the desktop, whichever window has the focus, for recording quick
// macros. Keys are read only between Start and Stop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Which modifier keys were down once the key had gone down or up (either Shift, Control or
// Alt key; the left Windows key only).
struct HeldModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool leftWin = false;

    bool operator==(const HeldModifiers&) const = default;
};

// One key going down or up, by its virtual-key code: both Shift keys report VK_SHIFT, both
// Control keys VK_CONTROL, both Alt keys VK_MENU.
struct RecordedKey {
    std::uint16_t virtualKey = 0;
    bool pressed = false;
    HeldModifiers modifiers;

    bool operator==(const RecordedKey&) const = default;
};

class RawKeyRecorder {
public:
    // Runs on the recorder's own thread: it must only hand the key on (post it), never block.
    using Callback = std::function<void(const RecordedKey&)>;

    virtual ~RawKeyRecorder() = default;

    // Starts reading keys; false when they cannot be read (no display, no raw key events).
    // Starting while recording starts over with the new callback.
    virtual bool Start(Callback callback) = 0;
    // Stops reading; once it returns the callback is not running and is not called again.
    virtual void Stop() = 0;
    virtual bool IsRecording() const = 0;
};

std::unique_ptr<RawKeyRecorder> CreateRawKeyRecorder();

}  // namespace platform
