// Keyboard and mouse input synthesized with the XTest extension. Characters and keys that the
// keyboard map lacks are lent spare slots (levels of spare key codes), all of them at once
// before typing. A receiver decodes a key with the map it holds when it reads the key, which on a
// busy desktop can be long after the key was sent; so a lent slot keeps its symbol while the
// input lives, the same symbol is typed on the same slot again, and a slot is lent anew only
// when no spare is left (the one used longest ago). The inputs of the program share the lent
// slots (see X11KeyLender), which go back when the last of them ends. Taking a slot from its
// symbol waits until the window the keys went to has read them (see KeyReaderPing); a window
// that cannot tell is given time instead. A window that stops reading, or is closed with keys
// unread, ends the typing: a slot is never lent anew under keys that wait for it.
#pragma once

#include "platform/x11/KeyReaderPing.h"
#include "platform/x11/KeyboardInput.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyLender.h"
#include "platform/x11/X11Keymap.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace platform {

class XTestInput final : public KeyboardInput {
public:
    // Null when the display has no XTest extension.
    static std::unique_ptr<XTestInput> Create(std::unique_ptr<X11Connection> connection);
    ~XTestInput() override;

    void SendKeys(std::span<const KeyRecord> records, const std::function<bool()>& stopRequested = {}) override;
    TypingEnd TypeText(std::wstring_view text, const std::function<bool()>& afterEachCharacter,
                       const std::function<bool()>& stopRequested) override;
    void MoveMouse(ScreenPoint point) override;
    void SendMouseButton(MouseButton button, KeyDirection direction) override;
    ScreenPoint GetCursorPosition() override;

private:
    // One character to type: the key code and its level (Shift and the level-three key go
    // with it as the level says); or, with no key code yet, the symbol that needs a lent slot.
    struct Stroke {
        std::uint32_t keysym = 0;
        KeySlot slot;
    };

    // The lent slots of the symbols one batch of keys types, and those among them that must be
    // lent (or lent anew) before it.
    struct LendingRound {
        std::map<std::uint32_t, KeySlot> slots;
        std::map<std::uint32_t, KeySlot> toLend;
    };

    XTestInput(std::unique_ptr<X11Connection> connection, std::shared_ptr<X11KeyLender> lender);

    // Drops the events the server sends every client and reads the map again when one of them
    // told of a change, so that a layout switched meanwhile is seen; loans that a new layout
    // swept away are forgotten.
    void RefreshKeymap();
    void NoteEvent(const union _XEvent& event);
    void FindShiftKeycode();
    std::vector<Stroke> PlanStrokes(std::wstring_view text) const;
    // The slots no symbol is lent to: the empty levels of lent key codes and every level of
    // the free key codes, the plain levels first, as those need no modifier.
    std::vector<KeySlot> SpareSlots() const;
    // The slot a symbol the map lacks is typed with in the round, on a level below levels: the
    // slot lent to it already; else a spare slot (taken from spares); else the lent slot used
    // longest ago that neither the round nor a held key uses. Key code 0 when no slot is left.
    KeySlot ClaimSlot(std::uint32_t keysym, int levels, LendingRound& round, std::vector<KeySlot>& spares) const;
    // A key code of the keyboard map for the symbol: lent codes do not count, they are claimed.
    int MappedKeycode(std::uint32_t keysym, int column) const;
    // Lends the slots to the symbols (symbol -> slot), waits until the server has them. How the
    // wait for the keys typed on the slots ended; they are lent only when those were read.
    KeyReaderPing::Reading Lend(const std::map<std::uint32_t, KeySlot>& lent,
                                const std::function<bool()>& stopRequested);
    // Pings the window the keys go to once enough keys went out on lent codes since the last ping.
    void AskReader(int lentStrokes);
    // Waits until receivers have decoded the keys typed on the slots: until the window the keys
    // went to has answered for those this input typed, else until they are old enough. Read or
    // CannotTell when they have been; the slots must keep their symbols otherwise.
    KeyReaderPing::Reading WaitUntilKeysRead(const std::vector<KeySlot>& slots,
                                             const std::function<bool()>& stopRequested);
    void TypeStroke(const Stroke& stroke);
    // Presses or releases the key; a press on a lent slot is noted as its last use.
    void FakeKey(int keycode, bool down, int level = 0);

    std::unique_ptr<X11Connection> m_connection;
    X11Keymap m_keymap;
    std::shared_ptr<X11KeyLender> m_lender;  // shared with the program's other inputs
    KeyReaderPing m_ping;
    int m_nLentStrokesUnasked = 0;  // keys pressed on lent codes since the last ping
    bool m_bKeymapChanged = false;  // a change notice came and the map was not read since
    int m_shiftKeycode = 0;
    int m_levelThreeKeycode = 0;  // the lender's, read as each round of typing is planned
    int m_nKeyboardEventBase = -1;  // the keyboard extension's event code; -1 without it
    std::set<int> m_keysDown;  // pressed by SendKeys and not released yet (held at the lender, plain level)
};

}  // namespace platform
