#include "platform/x11/XTestInput.h"

#include "platform/x11/VirtualKeyTable.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <optional>
#include <thread>

namespace platform {

namespace {

// A client that receives our keys decodes them with the keyboard map it holds when it reads
// them, and it reads the map anew only after the change notice. Lending waits for the server;
// changing a lent key code again (or giving it back) waits longer, so that receivers have
// decoded what was typed with it.
constexpr auto kLendSettle = std::chrono::milliseconds(10);
constexpr auto kDecodeSettle = std::chrono::milliseconds(50);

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
    return std::unique_ptr<XTestInput>(new XTestInput(std::move(connection)));
}

XTestInput::XTestInput(std::unique_ptr<X11Connection> connection)
    : m_connection(std::move(connection)), m_keymap(m_connection->GetDisplay()), m_lender(m_connection->GetDisplay())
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
    // No later input object can find a lent key code again, so a key still held on one is
    // released before the code goes back.
    for (const int keycode : m_keysDown) {
        if (m_lender.IsLent(keycode))
            FakeKey(keycode, false);
    }
    m_keysDown.clear();
    GiveBack();
}

void XTestInput::RefreshKeymap()
{
    // Reading the map is a round trip to the server, paid before the first key of every batch
    // when done each time: it is read again only when the server said that it changed (or
    // each time when it cannot say).
    Display* display = m_connection->GetDisplay();
    bool changed = m_nKeyboardEventBase < 0;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        changed = changed || event.type == MappingNotify || event.type == m_nKeyboardEventBase;
    }
    if (!changed)
        return;
    m_keymap.Reload();
    FindShiftKeycode();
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
    RefreshKeymap();

    std::vector<std::pair<int, bool>> events;
    std::map<std::uint32_t, int> toLend;
    std::optional<std::vector<int>> spares;
    for (const KeyRecord& record : records) {
        int keycode = m_keymap.KeycodeForVirtualKey(record.virtualKey, record.extended);
        if (keycode == 0) {
            const std::vector<KeyChoice> choices = KeyChoicesForVirtualKey(record.virtualKey, record.extended);
            if (choices.empty())
                continue;
            const std::uint32_t keysym = choices.front().keysym;
            if (!toLend.count(keysym)) {
                if (!spares)
                    spares = SpareKeycodes();
                if (toLend.size() >= spares->size())
                    continue;
                toLend[keysym] = (*spares)[toLend.size()];
            }
            keycode = toLend[keysym];
        }
        events.emplace_back(keycode, record.direction == KeyDirection::Down);
    }
    if (!toLend.empty())
        Lend(toLend);

    for (const auto& [keycode, down] : events) {
        FakeKey(keycode, down);
        if (down)
            m_keysDown.insert(keycode);
        else
            m_keysDown.erase(keycode);
    }
    XFlush(m_connection->GetDisplay());
    GiveBack();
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
            if (const int plain = m_keymap.FindKeycode(stroke.keysym, 2 * group)) {
                stroke.keycode = plain;
            } else if (const int shifted = m_keymap.FindKeycode(stroke.keysym, 2 * group + 1); shifted && m_shiftKeycode) {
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
    RefreshKeymap();
    const std::vector<Stroke> strokes = PlanStrokes(text);
    const std::vector<int> spares = SpareKeycodes();

    // Receivers turn every letter into a capital while Caps Lock is on, lent keys included:
    // it is off while the text is typed.
    Display* display = m_connection->GetDisplay();
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    const bool capsLocked = (state.locked_mods & LockMask) != 0;
    if (capsLocked)
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);

    // Characters the map lacks are typed in rounds: each round lends the spare key codes to
    // as many of them as there are codes and types up to the first character left over. The
    // codes go back once the text is typed.
    bool goOn = true;
    std::size_t next = 0;
    while (goOn && next < strokes.size()) {
        std::map<std::uint32_t, int> lent;
        std::size_t end = next;
        for (; end < strokes.size(); ++end) {
            const Stroke& stroke = strokes[end];
            if (stroke.keycode != 0 || lent.count(stroke.keysym))
                continue;
            if (lent.size() == spares.size())
                break;
            lent[stroke.keysym] = spares[lent.size()];
        }
        if (end == next) {
            // No key code can be lent at all: this character cannot be typed.
            ++next;
            continue;
        }
        if (!lent.empty())
            Lend(lent);
        for (; goOn && next < end; ++next) {
            Stroke stroke = strokes[next];
            if (stroke.keycode == 0)
                stroke.keycode = lent.at(stroke.keysym);
            TypeStroke(stroke);
            goOn = !afterEachCharacter || afterEachCharacter();
        }
    }
    GiveBack();
    if (capsLocked) {
        SettleBeforeChange();
        XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
        XFlush(display);
    }
}

std::vector<int> XTestInput::SpareKeycodes() const
{
    std::vector<int> spares;
    for (int keycode = m_keymap.MinKeycode(); keycode <= m_keymap.MaxKeycode(); ++keycode) {
        if (m_keymap.IsFree(keycode) && !m_lender.IsLent(keycode))
            spares.push_back(keycode);
    }
    return spares;
}

void XTestInput::Lend(const std::map<std::uint32_t, int>& lent)
{
    std::map<int, std::uint32_t> keysymByKeycode;
    bool relending = false;
    for (const auto& [keysym, keycode] : lent) {
        keysymByKeycode[keycode] = keysym;
        relending = relending || m_lender.IsLent(keycode);
    }
    // A key code that is lent already is lent on directly rather than given back in between
    // (every change keeps the desktop busy); what was typed with it must be decoded first.
    if (relending)
        SettleBeforeChange();
    m_lender.Lend(keysymByKeycode);
    m_connection->Sync();
    std::this_thread::sleep_for(kLendSettle);
}

void XTestInput::SettleBeforeChange()
{
    m_connection->Sync();
    std::this_thread::sleep_for(kDecodeSettle);
}

void XTestInput::GiveBack()
{
    std::vector<int> keycodes;
    for (const int keycode : m_lender.LentKeycodes()) {
        if (!m_keysDown.count(keycode))
            keycodes.push_back(keycode);
    }
    if (keycodes.empty())
        return;
    SettleBeforeChange();
    m_lender.GiveBack(keycodes);
    m_connection->Sync();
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
