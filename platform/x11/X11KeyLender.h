// Lends free key codes of the server's keyboard to symbols that the keyboard lacks, and gives
// them back as they were. Each batch goes to the server as one change of the keyboard map:
// every change makes window managers and desktops read the map again and grab their keys
// anew, which can hold up the whole display for a while. The lender remembers which symbol
// each slot carries, so that a symbol lent once is typed on the same slot again.
//
// A slot is one level of a lent key: plain, with Shift, and, where the keyboard has a
// level-three modifier (AltGr) and a key type of four levels, with it and with both. A receiver
// decodes a key with the map it fetched last, which can be long after the key was sent; a slot
// whose symbol never changes is decoded right however late, so the more slots, the rarer a slot
// must be lent anew.
//
// The keyboard inputs of a program share one lender per display, on a connection of its own:
// an input keeps its slots lent while it lives, and inputs with lenders of their own would find
// no spare code left by another. The inputs may live on different threads: each holds Lock()
// while it uses the lender.
#pragma once

#include "platform/x11/X11Connection.h"

#include <array>
#include <chrono>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct _XDisplay;

namespace platform {

// A level of a key code: 0 plain, 1 with Shift, 2 with the level-three modifier, 3 with both.
struct KeySlot {
    int keycode = 0;
    int level = 0;

    bool WithShift() const { return (level & 1) != 0; }
    bool WithLevelThree() const { return (level & 2) != 0; }
    auto operator<=>(const KeySlot&) const = default;
};

// The last key pressed on a slot: when (as a count of presses, 0 for never, and as a time), and
// by which input.
struct SlotPress {
    std::uint64_t count = 0;
    std::chrono::steady_clock::time_point when;
    const void* typist = nullptr;
};

class X11KeyLender {
public:
    static constexpr int kMaxLevels = 4;

    // The lender of the display the connection goes to; null when it cannot be reached. It
    // gives back whatever is still lent when the last input lets it go.
    static std::shared_ptr<X11KeyLender> ForDisplay(_XDisplay* display);

    explicit X11KeyLender(std::unique_ptr<X11Connection> connection);
    // Gives back whatever is still lent.
    ~X11KeyLender();
    X11KeyLender(const X11KeyLender&) = delete;
    X11KeyLender& operator=(const X11KeyLender&) = delete;

    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(m_mutex); }

    // The levels a lent key code offers: 4 with a level-three key, else 2.
    int Levels() { return LevelThreeKeycode() != 0 ? kMaxLevels : 2; }
    // The key code that selects level three while it is down; 0 when the keyboard has none.
    // Read from the server when first asked, so that an input that lends nothing never asks.
    int LevelThreeKeycode();
    // The server told of a new map: the level-three key is read again when next asked.
    void KeyboardChanged() { m_bKeyboardRead = false; }

    bool IsLent(int keycode) const { return m_saved.count(keycode) != 0; }
    std::vector<int> LentKeycodes() const;
    // Every level of every lent key code, with or without a symbol.
    std::vector<KeySlot> LentSlots() const;
    // The symbol a slot carries; 0 when it carries none of ours.
    std::uint32_t KeysymLentTo(KeySlot slot) const;
    // The slot lent to the symbol; key code 0 when none is.
    KeySlot SlotLentTo(std::uint32_t keysym) const;

    // Puts each symbol on its slot; a key code lent for the first time gets the levels of
    // Levels(), the others empty. The server has the change when this returns.
    void Lend(const std::map<KeySlot, std::uint32_t>& keysymBySlot);
    // Puts the key codes back as they were before they were first lent.
    void GiveBack(const std::vector<int>& keycodes);

    // A slot is held while a key is down on it or a batch is about to type on it: it is not
    // lent anew then. Holds count, one for each input that holds the slot.
    void Hold(KeySlot slot) { m_held.insert(slot); }
    void Release(KeySlot slot);
    bool IsHeld(KeySlot slot) const { return m_held.count(slot) != 0; }
    void NotePress(KeySlot slot, const void* typist);
    SlotPress LastPress(KeySlot slot) const;
    // Drops the loans of key codes that the server no longer holds as lent (a new layout
    // replaced the whole map), without changing the map: what was saved of them is stale.
    void Forget(const std::vector<int>& keycodes);

private:
    // A key as the server described it before we lent it.
    struct SavedKey {
        unsigned char groupInfo = 0;
        int typeIndexes[4] = {};
        std::vector<unsigned long> keysyms;
        int levels = 0;  // that the key offers while it is lent
        std::array<std::uint32_t, kMaxLevels> lentKeysyms = {};  // by level, while it is lent
    };

    std::unique_ptr<X11Connection> m_connection;
    std::recursive_mutex m_mutex;
    bool m_bKeyboardRead = false;
    int m_levelThreeKeycode = 0;
    int m_fourLevelType = -1;  // the index of the key type of four levels that level three needs
    std::map<int, SavedKey> m_saved;
    std::multiset<KeySlot> m_held;
    std::map<KeySlot, SlotPress> m_lastPress;
    std::uint64_t m_nPresses = 0;
};

}  // namespace platform
