#include "platform/x11/XTestInput.h"

#include "platform/x11/VirtualKeyTable.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

namespace platform {

namespace {

// A client that receives our keys decodes them with the keyboard map it holds when it decodes
// them, and an Xlib client fetches the map anew as soon as it has read the change notice from its
// connection, even while keys sent before the change still wait in its queue. Lending waits for
// the server; taking a lent slot from its symbol (lending it anew, or giving it back) waits until
// the window that got the keys has read them. A window that answers no ping cannot tell: the slot
// must then have had no key pressed on it for this long. Lent slots are kept while the input
// lives, so that wait matters only where the texts need more slots than there are spares, and
// when the input ends.
constexpr auto kLendSettle = std::chrono::milliseconds(10);
constexpr auto kUnansweredKeyAge = std::chrono::seconds(1);
// The end of the input (the program's end) waits this long at most for a window still reading:
// a window that hangs must not hold up the program's exit.
constexpr auto kLastReadingWait = std::chrono::seconds(3);
// How often that wait looks at the stop request.
constexpr auto kStopCheck = std::chrono::milliseconds(50);
// Caps Lock goes back on once the text's keys have been decoded with it off.
constexpr auto kDecodeSettle = std::chrono::milliseconds(50);
// A long text pings the window it goes to now and then: each answer while we wait for the
// window to read its keys shows that it still reads.
constexpr int kLentStrokesPerPing = 64;

// The keysym of a character: Latin-1 keysyms are the code points themselves, every other
// character has a keysym of its own in the Unicode block. 0 for characters nobody can type.
std::uint32_t CharacterKeysym(char32_t character)
{
    if (character == U'\n' || character == U'\r')
        return XK_Return;
    if (character == U'\t')
        return XK_Tab;
    if (character < 0x20 || (character >= 0x7F && character < 0xA0))
        return 0;
    if (character >= 0xD800 && character <= 0xDFFF)
        return 0;
    if (character > 0x10FFFF)
        return 0;
    if (character <= 0xFF)
        return character;
    return 0x01000000 | character;
}

// The keys typed on the slots have been read: the slots may change.
bool KeysRead(KeyReaderPing::Reading reading)
{
    return reading == KeyReaderPing::Reading::Read || reading == KeyReaderPing::Reading::CannotTell;
}

TypingEnd TypingEndOf(KeyReaderPing::Reading reading)
{
    switch (reading) {
    case KeyReaderPing::Reading::Read:
    case KeyReaderPing::Reading::CannotTell: return TypingEnd::Typed;
    case KeyReaderPing::Reading::Silent: return TypingEnd::NotReading;
    case KeyReaderPing::Reading::Closed: return TypingEnd::WindowClosed;
    case KeyReaderPing::Reading::Stopped: return TypingEnd::Stopped;
    }
    return TypingEnd::Typed;
}

}  // namespace

std::unique_ptr<KeyboardInput> CreateKeyboardInput()
{
    std::unique_ptr<X11Connection> connection = X11Connection::Open();
    if (!connection)
        return nullptr;
    return XTestInput::Create(std::move(connection));
}

std::unique_ptr<XTestInput> XTestInput::Create(std::unique_ptr<X11Connection> connection)
{
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(connection->GetDisplay(), &eventBase, &errorBase, &major, &minor))
        return nullptr;
    std::shared_ptr<X11KeyLender> lender = X11KeyLender::ForDisplay(connection->GetDisplay());
    if (!lender)
        return nullptr;
    return std::unique_ptr<XTestInput>(new XTestInput(std::move(connection), std::move(lender)));
}

XTestInput::XTestInput(std::unique_ptr<X11Connection> connection, std::shared_ptr<X11KeyLender> lender)
    : m_connection(std::move(connection)),
      m_keymap(m_connection->GetDisplay()),
      m_lender(std::move(lender)),
      m_ping(m_connection->GetDisplay())
{
    // Our input must get through even while another client holds the server.
    Display* display = m_connection->GetDisplay();
    XTestGrabControl(display, True);
    // A keyboard-extension server tells of a new layout by its own events only, and only to a
    // client that asked for them.
    int opcode = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    int eventBase = 0;
    constexpr unsigned kChanges = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    if (XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor) &&
        XkbSelectEvents(display, XkbUseCoreKbd, kChanges, kChanges))
        m_nKeyboardEventBase = eventBase;
    FindShiftKeycode();
}

XTestInput::~XTestInput()
{
    bool lastWithLoans = false;
    {
        // No later input object knows the keys this one holds down: a key still held on a lent
        // code is released, as the code may go back.
        const auto lock = m_lender->Lock();
        for (const int keycode : m_keysDown) {
            if (m_lender->IsLent(keycode))
                FakeKey(keycode, false);
            m_lender->Release({keycode, 0});
        }
        m_keysDown.clear();
        XFlush(m_connection->GetDisplay());
        lastWithLoans = m_lender.use_count() == 1 && !m_lender->LentKeycodes().empty();
    }
    // The last input gives the codes back as it lets the lender go; the keys typed on them must
    // have been read by then. A window that no longer reads them, should it read them after all,
    // finds a code given back carrying no symbol: the key is lost, never read as another.
    if (lastWithLoans) {
        const auto lock = m_lender->Lock();
        const auto giveUpAt = std::chrono::steady_clock::now() + kLastReadingWait;
        WaitUntilKeysRead(m_lender->LentSlots(), [giveUpAt] { return std::chrono::steady_clock::now() >= giveUpAt; });
    }
}

void XTestInput::RefreshKeymap()
{
    // Reading the map is a round trip to the server, paid before the first key of every batch
    // when done each time: it is read again only when the server said that it changed (or
    // each time when it cannot say).
    Display* display = m_connection->GetDisplay();
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        NoteEvent(event);
    }
    const bool changed = m_bKeymapChanged || m_nKeyboardEventBase < 0;
    m_bKeymapChanged = false;
    if (!changed)
        return;
    m_keymap.Reload();
    FindShiftKeycode();
    m_lender->KeyboardChanged();
    // A key of one group shows its levels in the core map's columns 0 and 1, and its third and
    // fourth level in columns 4 and 5 (2 and 3 repeat the first two for the second group).
    std::vector<int> swept;
    for (const KeySlot slot : m_lender->LentSlots()) {
        const std::uint32_t lent = m_lender->KeysymLentTo(slot);
        const int column = slot.level < 2 ? slot.level : slot.level + 2;
        if (lent != 0 && m_keymap.KeysymAt(slot.keycode, column) != lent &&
            (swept.empty() || swept.back() != slot.keycode))
            swept.push_back(slot.keycode);
    }
    m_lender->Forget(swept);
}

void XTestInput::NoteEvent(const XEvent& event)
{
    if (!m_ping.Note(event) && (event.type == MappingNotify || event.type == m_nKeyboardEventBase))
        m_bKeymapChanged = true;
}

void XTestInput::FindShiftKeycode()
{
    m_shiftKeycode = m_keymap.FindKeycode(XK_Shift_L, 0);
    if (m_shiftKeycode == 0)
        m_shiftKeycode = m_keymap.FindKeycode(XK_Shift_R, 0);
}

void XTestInput::SendKeys(std::span<const KeyRecord> records, const std::function<bool()>& stopRequested)
{
    if (m_connection->IsLost())
        return;
    // One batch is short: it keeps the lender to itself.
    const auto lock = m_lender->Lock();
    RefreshKeymap();
    m_ping.ForgetClosedWindows();

    std::vector<std::pair<int, bool>> events;
    LendingRound round;
    std::optional<std::vector<KeySlot>> spares;
    for (const KeyRecord& record : records) {
        int keycode = m_keymap.KeycodeForVirtualKey(record.virtualKey, record.extended);
        if (keycode == 0 || m_lender->IsLent(keycode)) {
            const std::vector<KeyChoice> choices = KeyChoicesForVirtualKey(record.virtualKey, record.extended);
            if (choices.empty())
                continue;
            if (!spares)
                spares = SpareSlots();
            // A key held down across batches must not need a modifier the macro did not send:
            // only plain levels.
            keycode = ClaimSlot(choices.front().keysym, 1, round, *spares).keycode;
            if (keycode == 0)
                continue;
        }
        events.emplace_back(keycode, record.direction == KeyDirection::Down);
    }
    if (!round.toLend.empty() && !KeysRead(Lend(round.toLend, stopRequested))) {
        // The slots still carry the symbols whose keys the window has not read: the keys that
        // needed them are left out rather than sent as those.
        std::erase_if(events, [&](const auto& event) {
            return std::any_of(round.toLend.begin(), round.toLend.end(),
                               [&](const auto& lent) { return lent.second.keycode == event.first; });
        });
    }

    for (const auto& [keycode, down] : events) {
        FakeKey(keycode, down);
        if (down && m_keysDown.insert(keycode).second)
            m_lender->Hold({keycode, 0});
        else if (!down && m_keysDown.erase(keycode) != 0)
            m_lender->Release({keycode, 0});
    }
    AskReader(1);
    XFlush(m_connection->GetDisplay());
}

std::vector<XTestInput::Stroke> XTestInput::PlanStrokes(std::wstring_view text) const
{
    Display* display = m_connection->GetDisplay();
    // The columns of the keyboard group in use (a second layout is the second group).
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    const int group = state.group;

    std::vector<Stroke> strokes;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char32_t character = static_cast<char32_t>(text[index]);
        // A CR LF line end is one line break.
        if (character == U'\r' && index + 1 < text.size() && text[index + 1] == L'\n')
            continue;
        Stroke stroke;
        stroke.keysym = CharacterKeysym(character);
        if (stroke.keysym == 0)
            continue;
        if (group <= 1) {
            if (const int plain = MappedKeycode(stroke.keysym, 2 * group)) {
                stroke.slot = {plain, 0};
            } else if (const int shifted = MappedKeycode(stroke.keysym, 2 * group + 1); shifted && m_shiftKeycode) {
                stroke.slot = {shifted, 1};
            }
        }
        strokes.push_back(stroke);
    }
    return strokes;
}

TypingEnd XTestInput::TypeText(std::wstring_view text, const std::function<bool()>& afterEachCharacter,
                               const std::function<bool()>& stopRequested)
{
    if (m_connection->IsLost())
        return TypingEnd::Typed;
    std::unique_lock lock = m_lender->Lock();
    RefreshKeymap();
    m_ping.ForgetClosedWindows();
    const std::vector<Stroke> strokes = PlanStrokes(text);
    lock.unlock();

    // Receivers turn every letter into a capital while Caps Lock is on, lent keys included:
    // it is off while the text is typed.
    Display* display = m_connection->GetDisplay();
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    const bool capsLocked = (state.locked_mods & LockMask) != 0;
    if (capsLocked)
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);

    // Characters the map lacks are typed in rounds: each round finds slots for as many of them
    // as it can (see ClaimSlot), lends those that need it, and types up to the first character
    // left without a slot. The slots stay lent after the text. Another input may lend slots
    // between the rounds, but not those a round holds while it types (with the caller's pauses,
    // without the lender). A round whose slots cannot be lent ends the typing.
    TypingEnd ending = TypingEnd::Typed;
    std::size_t next = 0;
    while (ending == TypingEnd::Typed && next < strokes.size()) {
        lock.lock();
        // What the keyboard has needs no slot: plain text asks the server nothing here.
        std::optional<std::vector<KeySlot>> spares;
        int levels = 1;
        LendingRound round;
        std::size_t end = next;
        for (; end < strokes.size(); ++end) {
            if (strokes[end].slot.keycode != 0)
                continue;
            if (!spares) {
                spares = SpareSlots();
                levels = m_shiftKeycode != 0 ? m_lender->Levels() : 1;
                m_levelThreeKeycode = m_lender->LevelThreeKeycode();
            }
            if (ClaimSlot(strokes[end].keysym, levels, round, *spares).keycode == 0)
                break;
        }
        if (end == next) {
            // No key code can be lent at all: this character cannot be typed.
            lock.unlock();
            ++next;
            continue;
        }
        if (!round.toLend.empty())
            ending = TypingEndOf(Lend(round.toLend, stopRequested));
        if (ending != TypingEnd::Typed) {
            lock.unlock();
            break;
        }
        for (const auto& [keysym, slot] : round.slots)
            m_lender->Hold(slot);
        lock.unlock();
        for (; ending == TypingEnd::Typed && next < end; ++next) {
            Stroke stroke = strokes[next];
            if (stroke.slot.keycode == 0)
                stroke.slot = round.slots.at(stroke.keysym);
            TypeStroke(stroke);
            AskReader(kLentStrokesPerPing);
            if (afterEachCharacter && !afterEachCharacter())
                ending = TypingEnd::Stopped;
        }
        lock.lock();
        for (const auto& [keysym, slot] : round.slots)
            m_lender->Release(slot);
        lock.unlock();
    }
    AskReader(1);
    XFlush(display);
    if (capsLocked) {
        m_connection->Sync();
        std::this_thread::sleep_for(kDecodeSettle);
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
        XFlush(display);
    }
    return ending;
}

std::vector<KeySlot> XTestInput::SpareSlots() const
{
    std::vector<KeySlot> spares;
    for (const KeySlot slot : m_lender->LentSlots()) {
        if (m_lender->KeysymLentTo(slot) == 0)
            spares.push_back(slot);
    }
    for (int keycode = m_keymap.MinKeycode(); keycode <= m_keymap.MaxKeycode(); ++keycode) {
        if (m_keymap.IsFree(keycode) && !m_lender->IsLent(keycode)) {
            for (int level = 0; level < m_lender->Levels(); ++level)
                spares.push_back({keycode, level});
        }
    }
    std::stable_sort(spares.begin(), spares.end(), [](KeySlot a, KeySlot b) { return a.level < b.level; });
    return spares;
}

int XTestInput::MappedKeycode(std::uint32_t keysym, int column) const
{
    const int keycode = m_keymap.FindKeycode(keysym, column);
    return m_lender->IsLent(keycode) ? 0 : keycode;
}

KeySlot XTestInput::ClaimSlot(std::uint32_t keysym, int levels, LendingRound& round, std::vector<KeySlot>& spares) const
{
    if (const auto claimed = round.slots.find(keysym); claimed != round.slots.end())
        return claimed->second;
    const auto inRound = [&](KeySlot slot) {
        return std::any_of(round.slots.begin(), round.slots.end(), [&](const auto& entry) { return entry.second == slot; });
    };
    const auto usable = [&](KeySlot slot) { return slot.keycode != 0 && slot.level < levels && !inRound(slot); };
    // A slot this round lends anew to another symbol no longer serves the one it carries.
    KeySlot slot = m_lender->SlotLentTo(keysym);
    if (!usable(slot)) {
        slot = {};
        if (const auto spare = std::find_if(spares.begin(), spares.end(), usable); spare != spares.end()) {
            slot = *spare;
            spares.erase(spare);
        }
    }
    if (slot.keycode == 0) {
        // Lent anew: what was typed on it longest ago has had the longest time to be decoded.
        std::uint64_t oldest = UINT64_MAX;
        for (const KeySlot lent : m_lender->LentSlots()) {
            const std::uint64_t when = m_lender->LastPress(lent).count;
            if (usable(lent) && !m_lender->IsHeld(lent) && when < oldest) {
                oldest = when;
                slot = lent;
            }
        }
    }
    if (slot.keycode == 0)
        return {};
    if (m_lender->KeysymLentTo(slot) != keysym)
        round.toLend[keysym] = slot;
    round.slots[keysym] = slot;
    return slot;
}

KeyReaderPing::Reading XTestInput::Lend(const std::map<std::uint32_t, KeySlot>& lent,
                                        const std::function<bool()>& stopRequested)
{
    std::map<KeySlot, std::uint32_t> keysymBySlot;
    std::vector<KeySlot> taken;
    for (const auto& [keysym, slot] : lent) {
        keysymBySlot[slot] = keysym;
        if (m_lender->KeysymLentTo(slot) != 0)
            taken.push_back(slot);
    }
    // A slot that carries a symbol is lent on directly rather than given back in between
    // (every change keeps the desktop busy). Whatever was typed on it must be decoded before:
    // a receiver fetches the map when it takes the change notice, and a key typed on a slot
    // that has since changed is read as the new symbol, or as nothing. Lending spare slots
    // changes no symbol a waiting key was typed with, other levels of the same key included.
    const KeyReaderPing::Reading reading =
        taken.empty() ? KeyReaderPing::Reading::Read : WaitUntilKeysRead(taken, stopRequested);
    if (!KeysRead(reading))
        return reading;
    m_lender->Lend(keysymBySlot);
    std::this_thread::sleep_for(kLendSettle);
    return reading;
}

void XTestInput::AskReader(int lentStrokes)
{
    if (m_nLentStrokesUnasked < lentStrokes)
        return;
    m_ping.Ask();
    m_nLentStrokesUnasked = 0;
}

KeyReaderPing::Reading XTestInput::WaitUntilKeysRead(const std::vector<KeySlot>& slots,
                                                     const std::function<bool()>& stopRequested)
{
    AskReader(1);
    m_connection->Sync();
    // The answer of the window the keys went to vouches for the keys this input typed; a window
    // that answers no ping, or keys another input typed, leave only the time since the last key.
    const KeyReaderPing::Reading reading =
        m_ping.WaitUntilRead([this](const XEvent& event) { NoteEvent(event); }, stopRequested);
    if (!KeysRead(reading))
        return reading;
    auto until = std::chrono::steady_clock::now();
    for (const KeySlot slot : slots) {
        const SlotPress press = m_lender->LastPress(slot);
        if (press.count != 0 && !(reading == KeyReaderPing::Reading::Read && press.typist == this))
            until = std::max(until, press.when + kUnansweredKeyAge);
    }
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        if (stopRequested && stopRequested())
            return KeyReaderPing::Reading::Stopped;
        std::this_thread::sleep_until(std::min(until, now + kStopCheck));
    }
    return reading;
}

void XTestInput::TypeStroke(const Stroke& stroke)
{
    if (stroke.slot.WithShift())
        FakeKey(m_shiftKeycode, true);
    if (stroke.slot.WithLevelThree())
        FakeKey(m_levelThreeKeycode, true);
    FakeKey(stroke.slot.keycode, true, stroke.slot.level);
    FakeKey(stroke.slot.keycode, false);
    if (stroke.slot.WithLevelThree())
        FakeKey(m_levelThreeKeycode, false);
    if (stroke.slot.WithShift())
        FakeKey(m_shiftKeycode, false);
    XFlush(m_connection->GetDisplay());
}

void XTestInput::FakeKey(int keycode, bool down, int level)
{
    if (down) {
        const auto lock = m_lender->Lock();
        if (m_lender->IsLent(keycode)) {
            m_lender->NotePress({keycode, level}, this);
            ++m_nLentStrokesUnasked;
        }
    }
    XTestFakeKeyEvent(m_connection->GetDisplay(), static_cast<unsigned>(keycode), down ? True : False, CurrentTime);
}

void XTestInput::MoveMouse(ScreenPoint point)
{
    Display* display = m_connection->GetDisplay();
    XTestFakeMotionEvent(display, DefaultScreen(display), point.x, point.y, CurrentTime);
    XFlush(display);
}

void XTestInput::SendMouseButton(MouseButton button, KeyDirection direction)
{
    unsigned number = 1;
    if (button == MouseButton::Middle)
        number = 2;
    else if (button == MouseButton::Right)
        number = 3;
    Display* display = m_connection->GetDisplay();
    XTestFakeButtonEvent(display, number, direction == KeyDirection::Down ? True : False, CurrentTime);
    XFlush(display);
}

ScreenPoint XTestInput::GetCursorPosition()
{
    Display* display = m_connection->GetDisplay();
    Window rootReturn = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &rootReturn, &child, &rootX, &rootY, &windowX, &windowY,
                       &mask))
        return {};
    return {rootX, rootY};
}

}  // namespace platform
