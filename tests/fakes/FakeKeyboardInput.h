// Synthesized input for tests: every call is logged in order, nothing reaches a display. Text
// is "typed" character by character with the caller's pause after each, as the real input
// does, so a test sees where typing stopped.
#pragma once

#include "platform/x11/KeyboardInput.h"

#include <atomic>
#include <string>
#include <vector>

struct FakeInputCall {
    enum class Kind { Keys, Text, MouseMove, MouseButton };

    Kind kind = Kind::Keys;
    std::vector<platform::KeyRecord> keys;  // Keys: one batch
    std::wstring text;                      // Text: the characters typed
    platform::ScreenPoint point;            // MouseMove
    platform::MouseButton button = platform::MouseButton::Left;
    platform::KeyDirection direction = platform::KeyDirection::Down;  // MouseButton
};

class FakeKeyboardInput final : public platform::KeyboardInput {
public:
    void SendKeys(std::span<const platform::KeyRecord> records, const std::function<bool()>& stopRequested = {}) override;
    platform::TypingEnd TypeText(std::wstring_view text, const std::function<bool()>& afterEachCharacter,
                                 const std::function<bool()>& stopRequested) override;
    void MoveMouse(platform::ScreenPoint point) override;
    void SendMouseButton(platform::MouseButton button, platform::KeyDirection direction) override;
    platform::ScreenPoint GetCursorPosition() override { return cursor; }

    std::vector<FakeInputCall> calls;
    // The key batches sent so far: unlike calls, safe to read while a run on another thread sends.
    std::atomic<int> keyBatches = 0;
    // What TypeText reports when the pause let it type the whole text: the test plays the
    // window typed into.
    platform::TypingEnd typingEnd = platform::TypingEnd::Typed;
    // Where the pointer is: set by MoveMouse, or by the test.
    platform::ScreenPoint cursor;
};
