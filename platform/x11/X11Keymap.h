// The server's keyboard map as this connection last read it, and the translation between its
// key codes and the virtual-key codes of the macro files. Columns are those of the core
// keyboard map: 0 is a key's plain symbol, 1 its shifted symbol.
#pragma once

#include <cstdint>
#include <vector>

struct _XDisplay;

namespace platform {

class X11Keymap {
public:
    explicit X11Keymap(_XDisplay* display);

    // Reads the map again, after the server announced a change.
    void Reload();

    int MinKeycode() const { return m_minKeycode; }
    int MaxKeycode() const { return m_maxKeycode; }

    std::uint32_t KeysymAt(int keycode, int column) const;
    // The first key code whose column holds the keysym; 0 when none does.
    int FindKeycode(std::uint32_t keysym, int column) const;
    // A key code that carries no symbol at all: free for a symbol of our own.
    bool IsFree(int keycode) const;
    std::vector<std::uint32_t> KeysymsOf(int keycode) const;

    // The key code of a virtual key: a key whose plain symbol is one of its keysyms, else the
    // key at its place on a US keyboard. 0 when this keyboard has neither.
    int KeycodeForVirtualKey(std::uint16_t virtualKey, bool extended) const;
    // The virtual key a key code stands for; 0 for keys without one.
    std::uint16_t VirtualKeyOf(int keycode) const;

private:
    _XDisplay* m_display;
    int m_minKeycode = 0;
    int m_maxKeycode = 0;
    int m_keysymsPerKeycode = 0;
    std::vector<std::uint32_t> m_keysyms;  // (max - min + 1) x keysyms per key code
};

}  // namespace platform
