#include "tests/platform/x11/SlowKeyReader.h"

#include "platform/files/TextEncoding.h"
#include "tests/support/SeededRandom.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

// After the test framework: the X headers define None and Bool as macros.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <poll.h>
#include <sched.h>
#include <source_location>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace testsupport {

namespace {

using namespace std::chrono_literals;

// Pins the process, or the calling thread with 0.
void PinTo(int cpu, pid_t who)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(who, sizeof set, &set);
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds bound,
             const std::source_location& where = std::source_location::current())
{
    const WatchedWait watched(where, bound);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The character a key gives; U+FFFD for a key that gives no symbol at all; 0 for the modifier
// keys that go with a character.
wchar_t CharacterOf(KeySym keysym)
{
    if (keysym == XK_Return)
        return L'\n';
    if (keysym == XK_Tab)
        return L'\t';
    if (IsModifierKey(keysym))
        return 0;
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<wchar_t>(keysym);
    if ((keysym & 0xFF000000) == 0x01000000)
        return static_cast<wchar_t>(keysym & 0xFFFFFF);
    return L'\uFFFD';
}

}  // namespace

int FirstProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            return cpu;
    }
    return 0;
}

BusyLoops::BusyLoops(int count, int cpu)
{
    const pid_t parent = getpid();
    for (int loop = 0; loop < count; ++loop) {
        const pid_t child = fork();
        if (child == 0) {
            // Ends with the test program, should it die first.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(0);
            PinTo(cpu, 0);
            volatile unsigned long spin = 0;
            while (true)
                spin = spin + 1;
        }
        if (child > 0)
            m_children.push_back(child);
    }
}

BusyLoops::~BusyLoops()
{
    for (const pid_t child : m_children)
        kill(child, SIGKILL);
    for (const pid_t child : m_children)
        waitpid(child, nullptr, 0);
}

SlowKeyReader::SlowKeyReader(Kind kind, int cpu, Pace pace)
    : m_kind(kind), m_pace(pace), m_thread([this, cpu] { Run(cpu); })
{
}

SlowKeyReader::~SlowKeyReader()
{
    m_stop = true;
    m_thread.join();
}

bool SlowKeyReader::WaitUntilFocused()
{
    return WaitFor([&] { return m_focused.load(); }, 30s);
}

std::wstring SlowKeyReader::WaitForText(std::size_t length)
{
    WaitFor([&] {
        const std::lock_guard lock(m_mutex);
        return m_text.size() >= length;
    }, 180s);
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_text, {});
}

std::wstring SlowKeyReader::WaitForLast(wchar_t last)
{
    WaitFor([&] {
        const std::lock_guard lock(m_mutex);
        return !m_text.empty() && m_text.back() == last;
    }, 180s);
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_text, {});
}

std::wstring SlowKeyReader::Decode(Display* display, const XEvent& event)
{
    KeySym keysym = NoSymbol;
    if (m_kind == Kind::XlibWithoutPings) {
        char bytes[32];
        XKeyEvent key = event.xkey;
        XLookupString(&key, bytes, sizeof bytes, &keysym, nullptr);
    } else if (XkbDescPtr keyboard = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd)) {
        unsigned modifiersUsed = 0;
        XkbTranslateKeyCode(keyboard, static_cast<KeyCode>(event.xkey.keycode), event.xkey.state, &modifiersUsed,
                            &keysym);
        XkbFreeKeyboard(keyboard, 0, True);
    }
    const wchar_t character = CharacterOf(keysym);
    return character != 0 ? std::wstring(1, character) : std::wstring();
}

void SlowKeyReader::Run(int cpu)
{
    PinTo(cpu, 0);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0, 0, 0);
    m_window = window;
    XStoreName(display, window, "Slow key reader");
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window, &hints);
    Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    if (m_kind == Kind::ToolkitAnsweringPings)
        XSetWMProtocols(display, window, &ping, 1);
    XSelectInput(display, window, KeyPressMask | FocusChangeMask | StructureNotifyMask);
    XMapRaised(display, window);
    XFlush(display);
    // Xlib fetches the keyboard map at the first lookup and only then asks the server to tell
    // it of changes: a change in between is never seen. Programs that look keys up as they
    // start, as xterm does for its modifier keys, never meet that; this one does too.
    XkbKeycodeToKeysym(display, XKeysymToKeycode(display, XK_a), 0, 0);
    bool closed = false;
    while (!m_stop) {
        m_hanging = m_hangAfter >= 0 && m_keys >= m_hangAfter;
        if (m_hanging) {
            std::this_thread::sleep_for(5ms);
            continue;
        }
        // Reads what the server has sent, change notices included, before taking the next key.
        if (XPending(display) == 0) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 20);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !closed) {
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
        } else if (event.type == FocusIn) {
            m_focused = true;
        } else if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
        } else if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                   static_cast<Atom>(event.xclient.data.l[0]) == ping && !closed) {
            // Answered as the window manager asks: sent back to the root window.
            event.xclient.window = DefaultRootWindow(display);
            XSendEvent(display, event.xclient.window, False, SubstructureNotifyMask | SubstructureRedirectMask,
                       &event);
            XFlush(display);
        }
        if (event.type != KeyPress || closed)
            continue;
        const std::wstring character = Decode(display, event);
        {
            const std::lock_guard lock(m_mutex);
            m_text += character;
        }
        std::this_thread::sleep_for(m_pace.perKey);
        ++m_keys;
        if (++m_keysSinceStall >= m_pace.keysPerStall &&
            XEventsQueued(display, QueuedAfterReading) >= m_pace.behindForStall) {
            std::this_thread::sleep_for(m_pace.stall);
            m_keysSinceStall = 0;
        }
        if (m_focusAfter >= 0 && m_keys >= m_focusAfter) {
            XSetInputFocus(display, m_focusTo, RevertToParent, CurrentTime);
            XFlush(display);
            m_focusAfter = -1;
        }
        if (m_closeAfter >= 0 && m_keys >= m_closeAfter) {
            XDestroyWindow(display, window);
            XFlush(display);
            closed = true;
        }
    }
    if (!closed)
        XDestroyWindow(display, window);
    XCloseDisplay(display);
}

std::vector<unsigned long> ServerKeyboard()
{
    Display* display = XOpenDisplay(nullptr);
    std::vector<unsigned long> all;
    XkbDescPtr keyboard = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd);
    for (int keycode = keyboard->min_key_code; keycode <= keyboard->max_key_code; ++keycode) {
        all.push_back(XkbKeyGroupInfo(keyboard, keycode));
        for (int group = 0; group < XkbKeyNumGroups(keyboard, keycode); ++group)
            all.push_back(XkbKeyKeyTypeIndex(keyboard, keycode, group));
        const KeySym* keysyms = XkbKeySymsPtr(keyboard, keycode);
        all.insert(all.end(), keysyms, keysyms + XkbKeyNumSyms(keyboard, keycode));
        all.push_back(keyboard->map->modmap[keycode]);
    }
    XkbFreeKeyboard(keyboard, 0, True);
    XCloseDisplay(display);
    return all;
}

std::wstring MixedText(std::uint32_t seed, std::size_t length, std::size_t keylessCount)
{
    const std::wstring keyless =
        L"ΩμέγαλοςΣψЖизньщёЯфŁőžčĦğŷǅ中文字日本語漢한국어글자😀🙂👍🎉🎹αβδθΞЫЮЭъюçñÅøæĳ月火水木金土가나다라마바사🍕🚀🌍"
        L"ĀĒĪŌŪāēīōūŠšŽĆćĐđŒœŸŕĺľŤťŇňĎďŘřŮůŚśŹźŻż";
    const std::wstring ascii = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:!?-+=()[]{}<>/@#$%&*'\"\n";
    std::wstring pool;
    for (const wchar_t character : keyless) {
        if (pool.size() < keylessCount && pool.find(character) == std::wstring::npos)
            pool += character;
    }
    SeededRandom random{seed};
    std::wstring text;
    while (text.size() < length) {
        const std::wstring& from = random.Next() % 2 == 0 ? pool : ascii;
        text += from[random.Next() % from.size()];
    }
    return text;
}

std::size_t WrongCharacters(const std::wstring& expected, const std::wstring& arrived, bool lostAllowed)
{
    std::size_t wrong = 0;
    for (std::size_t at = 0; at < std::max(expected.size(), arrived.size()); ++at) {
        if (at >= arrived.size()) {
            wrong += lostAllowed ? 0 : 1;
        } else if (at >= expected.size() || arrived[at] != expected[at]) {
            wrong += lostAllowed && arrived[at] == L'\uFFFD' && at < expected.size() ? 0 : 1;
        }
    }
    return wrong;
}

void TypeIntoReader(SlowKeyReader& reader, const std::vector<std::wstring>& texts, const char* what)
{
    const std::vector<unsigned long> keyboardBefore = ServerKeyboard();
    std::size_t wrong = 0;
    std::size_t typed = 0;
    for (const std::wstring& expected : texts) {
        std::wstring arrived;
        {
            const std::unique_ptr<platform::KeyboardInput> input = platform::CreateKeyboardInput();
            ASSERT_TRUE(input);
            for (std::size_t at = 0; at < expected.size(); at += 97) {
                EXPECT_EQ(input->TypeText(std::wstring_view(expected).substr(at, 97), {}, {}),
                          platform::TypingEnd::Typed);
            }
            arrived = reader.WaitForText(expected.size());
        }
        typed += expected.size();
        const std::size_t wrongHere = WrongCharacters(expected, arrived);
        if (wrongHere != 0) {
            const auto first = static_cast<std::size_t>(
                std::mismatch(arrived.begin(), arrived.end(), expected.begin(), expected.end()).first - arrived.begin());
            ADD_FAILURE() << "text " << &expected - texts.data() << ": " << wrongHere
                          << " characters lost or changed, the first at " << first << ": \""
                          << platform::WideToNarrow(arrived.substr(first, 12)) << "\" arrived for \""
                          << platform::WideToNarrow(expected.substr(first, 12)) << "\"";
        }
        wrong += wrongHere;
        EXPECT_EQ(ServerKeyboard(), keyboardBefore) << "the key map is not as it was before the text";
    }
    std::printf("typed %zu texts, %zu characters, into %s: %zu lost or changed\n", texts.size(), typed, what, wrong);
}

}  // namespace testsupport
