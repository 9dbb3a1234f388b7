// Lends free key codes of the server's keyboard to symbols that the keyboard lacks, and gives
// them back as they were. Each batch goes to the server as one change of the keyboard map:
// every change makes window managers and desktops read the map again and grab their keys
// anew, which can hold up the whole display for a while. The lender remembers which symbol
// each code carries, so that a symbol lent once is typed on the same code again.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

struct _XDisplay;

namespace platform {

class X11KeyLender {
public:
    explicit X11KeyLender(_XDisplay* display);
    // Gives back whatever is still lent.
    ~X11KeyLender();
    X11KeyLender(const X11KeyLender&) = delete;
    X11KeyLender& operator=(const X11KeyLender&) = delete;

    bool IsLent(int keycode) const { return m_saved.count(keycode) != 0; }
    std::vector<int> LentKeycodes() const;
    // The symbol a lent key code carries; 0 when the code is not lent.
    std::uint32_t KeysymLentTo(int keycode) const;
    // The key code lent to the symbol; 0 when none is.
    int KeycodeLentTo(std::uint32_t keysym) const;

    // Puts each symbol on its key code, the same with and without Shift.
    void Lend(const std::map<int, std::uint32_t>& keysymByKeycode);
    // Puts the key codes back as they were before they were first lent.
    void GiveBack(const std::vector<int>& keycodes);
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

    _XDisplay* m_display;
    std::map<int, SavedKey> m_saved;
};

}  // namespace platform
