// The keys of the virtual-key codes that macro files store, in X terms. A key is found by its
// keysym first; where the keyboard layout decides what a key says (letters, digits,
// punctuation), the key's place on a US keyboard is the fallback, given as an X key code of
// the evdev numbering that current X servers use.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Virtual-key codes the input code names itself.
inline constexpr std::uint16_t VK_SHIFT = 0x10;
inline constexpr std::uint16_t VK_CONTROL = 0x11;
inline constexpr std::uint16_t VK_MENU = 0x12;
inline constexpr std::uint16_t VK_LWIN = 0x5B;

// One way of reaching a key: a keysym, and the key's place on a US keyboard (0 where the
// keysym alone decides).
struct KeyChoice {
    std::uint32_t keysym = 0;
    std::uint8_t usKeycode = 0;
};

// The ways of reaching a virtual key, best first; empty for codes that name no key. The
// extended flag picks the right-hand Control and Alt and the number pad's Enter.
std::vector<KeyChoice> KeyChoicesForVirtualKey(std::uint16_t virtualKey, bool extended);

// The virtual key that a pressed key reports: both Shift keys give VK_SHIFT, both Control
// keys VK_CONTROL, both Alt keys (and AltGr) VK_MENU, as raw keyboard input does. 0 for a
// keysym or key code that has no virtual key.
std::uint16_t VirtualKeyFromKeysym(std::uint32_t keysym);
std::uint16_t VirtualKeyFromUsKeycode(std::uint8_t keycode);

}  // namespace platform
