// Synthesized keyboard and mouse input, as macros send it: keys named by the virtual-key codes
// that macro files store, text typed character by character whatever the keyboard layout,
// absolute pointer moves in screen pixels and mouse buttons. An object sends on its own
// connection and belongs to the thread that made it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace platform {

enum class KeyDirection { Down, Up };

// One key event. The extended flag picks the right-hand Control and Alt (with VK_CONTROL,
// VK_MENU or VK_LMENU) and the number pad's Enter (with VK_RETURN); other keys ignore it.
struct KeyRecord {
    std::uint16_t virtualKey = 0;
    KeyDirection direction = KeyDirection::Down;
    bool extended = false;

    bool operator==(const KeyRecord&) const = default;
};

// How the typing of a text ended.
enum class TypingEnd {
    Typed,         // every character went out
    Stopped,       // the caller's pause or its stop request ended it
    NotReading,    // the window typed into stopped reading its keys: it hangs
    WindowClosed,  // the window typed into was closed before it had read its keys
};

enum class MouseButton { Left, Right, Middle };

struct ScreenPoint {
    int x = 0;
    int y = 0;

    bool operator==(const ScreenPoint&) const = default;
};

class KeyboardInput {
public:
    virtual ~KeyboardInput() = default;

    // Sends the records in their order as one batch, the way a macro's shortcut goes out:
    // all its key-downs in one call, its key-ups in another. A key that this keyboard lacks
    // is lent a spare key code while it is down. Codes that name no key are left out. A key
    // code is lent anew only once the window has read the keys typed on it; stopRequested is
    // asked meanwhile, and true leaves out the keys that needed it.
    virtual void SendKeys(std::span<const KeyRecord> records, const std::function<bool()>& stopRequested = {}) = 0;

    // Types the text (one code point per element), each character as itself, capitals and
    // characters of any script included; a line break becomes Enter and a tab Tab. After each
    // character afterEachCharacter is called (the caller's pause); when it returns false the
    // typing stops there. Characters the keyboard lacks go out on keys lent for the moment, so
    // a window must read them while they are lent: never type into windows of the thread that
    // types. Before a key is lent anew the typing waits until the window has read the keys
    // typed on it, as long as the window goes on reading; stopRequested is asked meanwhile, and
    // true ends the typing there. Either callback may be empty.
    virtual TypingEnd TypeText(std::wstring_view text, const std::function<bool()>& afterEachCharacter,
                               const std::function<bool()>& stopRequested) = 0;

    virtual void MoveMouse(ScreenPoint point) = 0;
    virtual void SendMouseButton(MouseButton button, KeyDirection direction) = 0;
    virtual ScreenPoint GetCursorPosition() = 0;
};

// Input on a connection of its own to the X display; null when there is no display or the
// server cannot synthesize input.
std::unique_ptr<KeyboardInput> CreateKeyboardInput();

}  // namespace platform
