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

// A client that receives our keys decodes them with the keyboard map it holds when it reads
// them, and it reads the map anew only after the change notice. Lending waits for the server;
// taking a lent code from its symbol (lending it anew, or giving it back) waits until the window
// that got the keys has read them, or this long when it cannot tell. Lent codes are kept while the
// input lives, so that wait matters only where a text needs more codes than there are spares,
// and when the input ends.
constexpr auto kLendSettle = std::chrono::milliseconds(10);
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
            m_lender->Release(keycode);
        }
        m_keysDown.clear();
        XFlush(m_connection->GetDisplay());
        lastWithLoans = m_lender.use_count() == 1 && !m_lender->LentKeycodes().empty();
    }
    // The last input gives the codes back as it lets the lender go; the keys typed on them must
    // have been read by then.
    if (lastWithLoans)
        WaitUntilKeysRead();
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
    std::vector<int> swept;
    for (const int keycode : m_lender->LentKeycodes()) {
        if (m_keymap.KeysymAt(keycode, 0) != m_lender->KeysymLentTo(keycode))
            swept.push_back(keycode);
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

void XTestInput::SendKeys(std::span<const KeyRecord> records)
{
    if (m_connection->IsLost())
        return;
    // One batch is short: it keeps the lender to itself.
    const auto lock = m_lender->Lock();
    RefreshKeymap();

    std::vector<std::pair<int, bool>> events;
    LendingRound round;
    std::optional<std::vector<int>> spares;
    for (const KeyRecord& record : records) {
        int keycode = m_keymap.KeycodeForVirtualKey(record.virtualKey, record.extended);
        if (keycode == 0 || m_lender->IsLent(keycode)) {
            const std::vector<KeyChoice> choices = KeyChoicesForVirtualKey(record.virtualKey, record.extended);
            if (choices.empty())
                continue;
            if (!spares)
                spares = SpareKeycodes();
            keycode = ClaimKeycode(choices.front().keysym, round, *spares);
            if (keycode == 0)
                continue;
        }
        events.emplace_back(keycode, record.direction == KeyDirection::Down);
    }
    if (!round.toLend.empty())
        Lend(round.toLend);

    for (const auto& [keycode, down] : events) {
        FakeKey(keycode, down);
        if (down && m_keysDown.insert(keycode).second)
            m_lender->Hold(keycode);
        else if (!down && m_keysDown.erase(keycode) != 0)
            m_lender->Release(keycode);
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
                stroke.keycode = plain;
            } else if (const int shifted = MappedKeycode(stroke.keysym, 2 * group + 1); shifted && m_shiftKeycode) {
                stroke.keycode = shifted;
                stroke.shifted = true;
            }
        }
        strokes.push_back(stroke);
    }
    return strokes;
}

void XTestInput::TypeText(std::wstring_view text, const std::function<bool()>& afterEachCharacter)
{
    if (m_connection->IsLost())
        return;
    std::unique_lock lock = m_lender->Lock();
    RefreshKeymap();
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

    // Characters the map lacks are typed in rounds: each round finds key codes for as many of
    // them as it can (see ClaimKeycode), lends those that need it, and types up to the first
    // character left without a code. The codes stay lent after the text. Another input may
    // lend codes between the rounds, but not those a round holds while it types (with the
    // caller's pauses, without the lender).
    bool goOn = true;
    std::size_t next = 0;
    while (goOn && next < strokes.size()) {
        lock.lock();
        std::vector<int> spares = SpareKeycodes();
        LendingRound round;
        std::size_t end = next;
        for (; end < strokes.size(); ++end) {
            if (strokes[end].keycode == 0 && ClaimKeycode(strokes[end].keysym, round, spares) == 0)
                break;
        }
        if (end == next) {
            // No key code can be lent at all: this character cannot be typed.
            lock.unlock();
            ++next;
            continue;
        }
        if (!round.toLend.empty())
            Lend(round.toLend);
        for (const auto& [keysym, keycode] : round.keycodes)
            m_lender->Hold(keycode);
        lock.unlock();
        for (; goOn && next < end; ++next) {
            Stroke stroke = strokes[next];
            if (stroke.keycode == 0)
                stroke.keycode = round.keycodes.at(stroke.keysym);
            TypeStroke(stroke);
            AskReader(kLentStrokesPerPing);
            goOn = !afterEachCharacter || afterEachCharacter();
        }
        lock.lock();
        for (const auto& [keysym, keycode] : round.keycodes)
            m_lender->Release(keycode);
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
}

std::vector<int> XTestInput::SpareKeycodes() const
{
    std::vector<int> spares;
    for (int keycode = m_keymap.MinKeycode(); keycode <= m_keymap.MaxKeycode(); ++keycode) {
        if (m_keymap.IsFree(keycode) && !m_lender->IsLent(keycode))
            spares.push_back(keycode);
    }
    return spares;
}

int XTestInput::MappedKeycode(std::uint32_t keysym, int column) const
{
    const int keycode = m_keymap.FindKeycode(keysym, column);
    return m_lender->IsLent(keycode) ? 0 : keycode;
}

int XTestInput::ClaimKeycode(std::uint32_t keysym, LendingRound& round, std::vector<int>& spares) const
{
    if (const auto claimed = round.keycodes.find(keysym); claimed != round.keycodes.end())
        return claimed->second;
    const auto inRound = [&](int keycode) {
        return std::any_of(round.keycodes.begin(), round.keycodes.end(),
                           [&](const auto& entry) { return entry.second == keycode; });
    };
    // A code this round lends anew to another symbol no longer serves the one it carries.
    int keycode = m_lender->KeycodeLentTo(keysym);
    if (inRound(keycode))
        keycode = 0;
    if (keycode == 0 && !spares.empty()) {
        keycode = spares.front();
        spares.erase(spares.begin());
    }
    if (keycode == 0) {
        // Lent anew: what was typed on it longest ago has had the longest time to be decoded.
        std::uint64_t oldest = UINT64_MAX;
        for (const int lent : m_lender->LentKeycodes()) {
            const bool busy = m_lender->IsHeld(lent) || inRound(lent);
            const std::uint64_t when = m_lender->LastPress(lent);
            if (!busy && when < oldest) {
                oldest = when;
                keycode = lent;
            }
        }
    }
    if (keycode == 0)
        return 0;
    if (m_lender->KeysymLentTo(keycode) != keysym)
        round.toLend[keysym] = keycode;
    round.keycodes[keysym] = keycode;
    return keycode;
}

void XTestInput::Lend(const std::map<std::uint32_t, int>& lent)
{
    std::map<int, std::uint32_t> keysymByKeycode;
    for (const auto& [keysym, keycode] : lent)
        keysymByKeycode[keycode] = keysym;
    // A key code that is lent already is lent on directly rather than given back in between
    // (every change keeps the desktop busy). Whatever was typed on it must be decoded before:
    // a receiver fetches the map when it takes the change notice, and a key typed on a code
    // that has since changed is read as the new symbol, or as nothing. Lending spare codes
    // changes no symbol a waiting key was typed with.
    if (std::any_of(keysymByKeycode.begin(), keysymByKeycode.end(),
                    [&](const auto& entry) { return m_lender->IsLent(entry.first); }))
        WaitUntilKeysRead();
    m_lender->Lend(keysymByKeycode);
    std::this_thread::sleep_for(kLendSettle);
}

void XTestInput::AskReader(int lentStrokes)
{
    if (m_nLentStrokesUnasked < lentStrokes)
        return;
    m_ping.Ask();
    m_nLentStrokesUnasked = 0;
}

void XTestInput::WaitUntilKeysRead()
{
    AskReader(1);
    m_connection->Sync();
    // Keys that another input typed, or that went to a window that cannot answer, are given a
    // pause to be read.
    if (m_ping.CannotTell() || !m_ping.Unanswered())
        std::this_thread::sleep_for(kDecodeSettle);
    m_ping.WaitUntilRead([this](const XEvent& event) { NoteEvent(event); });
}

void XTestInput::TypeStroke(const Stroke& stroke)
{
    if (stroke.shifted)
        FakeKey(m_shiftKeycode, true);
    FakeKey(stroke.keycode, true);
    FakeKey(stroke.keycode, false);
    if (stroke.shifted)
        FakeKey(m_shiftKeycode, false);
    XFlush(m_connection->GetDisplay());
}

void XTestInput::FakeKey(int keycode, bool down)
{
    if (down) {
        const auto lock = m_lender->Lock();
        if (m_lender->IsLent(keycode)) {
            m_lender->NotePress(keycode);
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
