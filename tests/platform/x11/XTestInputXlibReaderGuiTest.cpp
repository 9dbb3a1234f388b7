// Typing into a window that answers no ping and reads its keys late, as a terminal's does on a
// loaded machine. The receiver is a plain Xlib client of the test's own on a thread of its own:
// it reads whatever waits on its connection at once, as Xt programs do between events, but takes
// each key only after a pause and now and then stops for a while, and busy loops share its
// processor. It decodes each key as Xlib programs do (XLookupString): with the map Xlib fetched
// after the last change notice it read, which can be newer than the key. Nothing tells the typist
// how far behind it is.
#include "platform/files/TextEncoding.h"
#include "platform/x11/KeyboardInput.h"
#include "tests/support/SeededRandom.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

// After the test framework: the X headers define None and Bool as macros.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sched.h>
#include <source_location>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The first processor this program may run on: the receiver and the busy loops share it.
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

// Pins the process, or the calling thread with 0.
void PinTo(int cpu, pid_t who)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(who, sizeof set, &set);
}

// Child processes that spin on one processor until they are ended, by their process ids.
class BusyLoops {
public:
    BusyLoops(int count, int cpu)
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
    ~BusyLoops()
    {
        for (const pid_t child : m_children)
            kill(child, SIGKILL);
        for (const pid_t child : m_children)
            waitpid(child, nullptr, 0);
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::vector<pid_t> m_children;
};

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

// The receiver: a window of its own that takes the focus and keeps every character its keys
// give, pinned to one processor.
class SlowXlibReader {
public:
    SlowXlibReader(int cpu, std::chrono::microseconds perKey, int keysPerStall, std::chrono::milliseconds stall)
        : m_perKey(perKey), m_keysPerStall(keysPerStall), m_stall(stall), m_thread([this, cpu] { Run(cpu); })
    {
    }
    ~SlowXlibReader()
    {
        m_stop = true;
        m_thread.join();
    }
    SlowXlibReader(const SlowXlibReader&) = delete;
    SlowXlibReader& operator=(const SlowXlibReader&) = delete;

    bool WaitUntilFocused() { return WaitFor([&] { return m_focused.load(); }, 30s); }

    // Waits until it has taken as many characters, within a bound; what it took.
    std::wstring WaitForText(std::size_t length)
    {
        WaitFor([&] {
            const std::lock_guard lock(m_mutex);
            return m_text.size() >= length;
        }, 180s);
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_text, {});
    }

private:
    static bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds bound,
                        const std::source_location& where = std::source_location::current())
    {
        const testsupport::WatchedWait watched(where);
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    void Run(int cpu)
    {
        PinTo(cpu, 0);
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return;
        // No WM_PROTOCOLS at all: the window answers no ping.
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0, 0, 0);
        XStoreName(display, window, "Slow Xlib reader");
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(display, window, &hints);
        XSelectInput(display, window, KeyPressMask | FocusChangeMask | StructureNotifyMask);
        XMapRaised(display, window);
        XFlush(display);
        // Xlib fetches the keyboard map at the first lookup and only then asks the server to
        // tell it of changes: a change in between is never seen. Programs that look keys up as
        // they start, as xterm does for its modifier keys, never meet that; this one does too.
        XkbKeycodeToKeysym(display, XKeysymToKeycode(display, XK_a), 0, 0);
        int keys = 0;
        while (!m_stop) {
            // Reads what the server has sent, change notices included, before taking the next key.
            if (XPending(display) == 0) {
                pollfd connection{ConnectionNumber(display), POLLIN, 0};
                poll(&connection, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify)
                XSetInputFocus(display, window, RevertToParent, CurrentTime);
            else if (event.type == FocusIn)
                m_focused = true;
            else if (event.type == MappingNotify)
                XRefreshKeyboardMapping(&event.xmapping);
            if (event.type != KeyPress)
                continue;
            char bytes[32];
            KeySym keysym = NoSymbol;
            XLookupString(&event.xkey, bytes, sizeof bytes, &keysym, nullptr);
            if (const wchar_t character = CharacterOf(keysym)) {
                const std::lock_guard lock(m_mutex);
                m_text += character;
            }
            std::this_thread::sleep_for(m_perKey);
            if (++keys % m_keysPerStall == 0)
                std::this_thread::sleep_for(m_stall);
        }
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    const std::chrono::microseconds m_perKey;
    const int m_keysPerStall;
    const std::chrono::milliseconds m_stall;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_focused = false;
    std::mutex m_mutex;
    std::wstring m_text;
    std::thread m_thread;  // last: it uses the members above
};

// The server's keyboard as XKB describes it, each key's groups, types and symbols, and the
// modifier map: what lending must leave exactly as it was.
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

// A long text of ASCII and of characters the US keyboard lacks, drawn from the first
// keylessCount of these.
std::wstring MixedText(std::uint32_t seed, std::size_t length, std::size_t keylessCount)
{
    const std::wstring keyless = L"ΩμέγαλοςΣψЖизньщёЯфŁőžčĦğŷǅ中文字日本語漢한국어글자😀🙂👍🎉🎹αβδθΞЫЮЭъюçñÅøæĳ月火水木金土가나다라마바사🍕🚀🌍";
    const std::wstring ascii = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:!?-+=()[]{}<>/@#$%&*'\"\n";
    std::wstring pool;
    for (const wchar_t character : keyless) {
        if (pool.size() < keylessCount && pool.find(character) == std::wstring::npos)
            pool += character;
    }
    testsupport::SeededRandom random{seed};
    std::wstring text;
    while (text.size() < length) {
        const std::wstring& from = random.Next() % 2 == 0 ? pool : ascii;
        text += from[random.Next() % from.size()];
    }
    return text;
}

// Types each text into the reader in calls of 97 characters, as a script's SendText calls come,
// without waiting for it; the input lives until the reader has taken the whole text, as the
// player's does, and then gives its key codes back. Counts the characters lost or changed.
void TypeIntoReader(SlowXlibReader& reader, const std::vector<std::wstring>& texts)
{
    const std::vector<unsigned long> keyboardBefore = ServerKeyboard();
    std::size_t wrong = 0;
    std::size_t typed = 0;
    for (const std::wstring& expected : texts) {
        std::wstring arrived;
        {
            const std::unique_ptr<platform::KeyboardInput> input = platform::CreateKeyboardInput();
            ASSERT_TRUE(input);
            for (std::size_t at = 0; at < expected.size(); at += 97)
                input->TypeText(std::wstring_view(expected).substr(at, 97), {});
            arrived = reader.WaitForText(expected.size());
        }
        typed += expected.size();
        std::size_t wrongHere = expected.size() > arrived.size() ? expected.size() - arrived.size() : 0;
        for (std::size_t at = 0; at < std::min(arrived.size(), expected.size()); ++at)
            wrongHere += arrived[at] != expected[at] ? 1 : 0;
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
    std::printf("typed %zu texts, %zu characters, into a slow reader that answers no ping: %zu lost or changed\n",
                texts.size(), typed, wrong);
}

class XTestInputXlibReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_reader = std::make_unique<SlowXlibReader>(m_cpu, 300us, 400, 400ms);
        ASSERT_TRUE(m_reader->WaitUntilFocused());
    }

    const int m_cpu = FirstProcessor();
    // Two busy loops on the reader's processor leave it a third of it at most.
    BusyLoops m_load{2, m_cpu};
    std::unique_ptr<SlowXlibReader> m_reader;
};

// Each text needs more slots than the free key codes offer plain (19 on this server's US map),
// as many as their levels with Shift and AltGr offer: a slot that kept its symbol is read right
// however late.
TEST_F(XTestInputXlibReaderTest, LongMixedTextsReachAReaderFarBehindExactly)
{
    std::vector<std::wstring> texts;
    for (std::uint32_t seed = 1; seed <= 6; ++seed)
        texts.push_back(MixedText(seed, 1500, 72));
    TypeIntoReader(*m_reader, texts);
}

// Without a level-three modifier a lent key offers the plain and the shifted level.
TEST_F(XTestInputXlibReaderTest, UsesShiftedLevelsWhereTheKeyboardHasNoLevelThree)
{
    ASSERT_EQ(std::system("xmodmap -e 'clear mod5'"), 0);
    TypeIntoReader(*m_reader, {MixedText(7, 1500, 36), MixedText(8, 1500, 36)});
    ASSERT_EQ(std::system("xmodmap -e 'add mod5 = ISO_Level3_Shift Mode_switch'"), 0);
}

}  // namespace
