// Lends free key codes of the server's keyboard to symbols that the keyboard lacks, and gives
// them back as they were. Each batch goes to the server as one change of the keyboard map:
// every change makes window managers and desktops read the map again and grab their keys
// anew, which can hold up the whole display for a while. The lender remembers which symbol
// each code carries, so that a symbol lent once is typed on the same code again.
//
// The keyboard inputs of a program share one lender per display, on a connection of its own:
// an input keeps its codes lent while it lives, and inputs with lenders of their own would find
// no spare code left by another. The inputs may live on different threads: each holds Lock()
// while it uses the lender.
#pragma once

#include "platform/x11/X11Connection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct _XDisplay;

namespace platform {

class X11KeyLender {
public:
    // The lender of the display the connection goes to; null when it cannot be reached. It
    // gives back whatever is still lent when the last input lets it go.
    static std::shared_ptr<X11KeyLender> ForDisplay(_XDisplay* display);

    explicit X11KeyLender(std::unique_ptr<X11Connection> connection);
    // Gives back whatever is still lent.
    ~X11KeyLender();
    X11KeyLender(const X11KeyLender&) = delete;
    X11KeyLender& operator=(const X11KeyLender&) = delete;

    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(m_mutex); }

    bool IsLent(int keycode) const { return m_saved.count(keycode) != 0; }
    std::vector<int> LentKeycodes() const;
    // The symbol a lent key code carries; 0 when the code is not lent.
    std::uint32_t KeysymLentTo(int keycode) const;
    // The key code lent to the symbol; 0 when none is.
    int KeycodeLentTo(std::uint32_t keysym) const;

    // Puts each symbol on its key code, the same with and without Shift; the server has the
    // change when this returns.
    void Lend(const std::map<int, std::uint32_t>& keysymByKeycode);
    // Puts the key codes back as they were before they were first lent.
    void GiveBack(const std::vector<int>& keycodes);

    // A lent code is held while a key is down on it or a batch is about to type on it: it is
    // not lent anew then. Holds count, one for each input that holds the code.
    void Hold(int keycode) { m_held.insert(keycode); }
    void Release(int keycode);
    bool IsHeld(int keycode) const { return m_held.count(keycode) != 0; }
    // When a key was last pressed on the lent code (a count of presses; 0 for never).
    void NotePress(int keycode) { m_lastUse[keycode] = ++m_nPresses; }
    std::uint64_t LastPress(int keycode) const;
    // Drops the loans of key codes that the server no longer holds as lent (a new layout
    // replaced the whole map), without changing the map: what was saved of them is stale.
    void Forget(const std::vector<int>& keycodes);

private:
    // A key as the server described it before we lent it.
    struct SavedKey {
        unsigned char groupInfo = 0;
        int typeIndexes[4] = {};
        std::vector<unsigned long> keysyms;
        std::uint32_t lentKeysym = 0;  // the symbol the key carries while it is lent
    };

    std::unique_ptr<X11Connection> m_connection;
    std::recursive_mutex m_mutex;
    std::map<int, SavedKey> m_saved;
    std::multiset<int> m_held;
    std::map<int, std::uint64_t> m_lastUse;
    std::uint64_t m_nPresses = 0;
};

}  // namespace platform
