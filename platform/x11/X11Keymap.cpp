#include "platform/x11/X11Keymap.h"

#include "platform/x11/VirtualKeyTable.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace platform {

X11Keymap::X11Keymap(Display* display) : m_display(display)
{
    XDisplayKeycodes(m_display, &m_minKeycode, &m_maxKeycode);
    Reload();
}

void X11Keymap::Reload()
{
    m_keysyms.clear();
    m_keysymsPerKeycode = 0;
    const int count = m_maxKeycode - m_minKeycode + 1;
    if (count <= 0)
        return;
    int perKeycode = 0;
    KeySym* keysyms = XGetKeyboardMapping(m_display, static_cast<KeyCode>(m_minKeycode), count, &perKeycode);
    if (!keysyms)
        return;
    m_keysymsPerKeycode = perKeycode;
    m_keysyms.assign(keysyms, keysyms + static_cast<std::size_t>(count) * perKeycode);
    XFree(keysyms);
}

std::uint32_t X11Keymap::KeysymAt(int keycode, int column) const
{
    if (keycode < m_minKeycode || keycode > m_maxKeycode || column < 0 || column >= m_keysymsPerKeycode)
        return NoSymbol;
    return m_keysyms[static_cast<std::size_t>(keycode - m_minKeycode) * m_keysymsPerKeycode + column];
}

int X11Keymap::FindKeycode(std::uint32_t keysym, int column) const
{
    if (keysym == NoSymbol)
        return 0;
    for (int keycode = m_minKeycode; keycode <= m_maxKeycode; ++keycode) {
        if (KeysymAt(keycode, column) == keysym)
            return keycode;
    }
    return 0;
}

bool X11Keymap::IsFree(int keycode) const
{
    const std::vector<std::uint32_t> keysyms = KeysymsOf(keycode);
    return std::all_of(keysyms.begin(), keysyms.end(), [](std::uint32_t keysym) { return keysym == NoSymbol; });
}

std::vector<std::uint32_t> X11Keymap::KeysymsOf(int keycode) const
{
    std::vector<std::uint32_t> keysyms;
    for (int column = 0; column < m_keysymsPerKeycode; ++column)
        keysyms.push_back(KeysymAt(keycode, column));
    return keysyms;
}

int X11Keymap::KeycodeForVirtualKey(std::uint16_t virtualKey, bool extended) const
{
    const std::vector<KeyChoice> choices = KeyChoicesForVirtualKey(virtualKey, extended);
    for (const KeyChoice& choice : choices) {
        if (const int keycode = FindKeycode(choice.keysym, 0))
            return keycode;
    }
    // The layout puts another symbol on the key (an AZERTY digit row, a German umlaut where a
    // US keyboard has its brackets): the key at the same place is the one meant.
    for (const KeyChoice& choice : choices) {
        if (choice.usKeycode != 0 && !IsFree(choice.usKeycode))
            return choice.usKeycode;
    }
    return 0;
}

std::uint16_t X11Keymap::VirtualKeyOf(int keycode) const
{
    if (const std::uint16_t virtualKey = VirtualKeyFromKeysym(KeysymAt(keycode, 0)))
        return virtualKey;
    if (keycode > 0 && keycode < 256) {
        if (const std::uint16_t virtualKey = VirtualKeyFromUsKeycode(static_cast<std::uint8_t>(keycode)))
            return virtualKey;
    }
    return VirtualKeyFromKeysym(KeysymAt(keycode, 1));
}

}  // namespace platform
