// A window that reads the keys typed into it late, as windows do on a loaded machine, for the
// typing tests: a plain Xlib client of the test's own on a thread of its own, pinned to one
// processor that busy loops share with it. It takes the focus and keeps every character its keys
// give. It takes its events in order, each key after a pause, and now and then stops for a while;
// nothing tells the typist how far behind it is but the answers to pings, for a reader that gives
// them.
#pragma once

#include "platform/x11/KeyboardInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

struct _XDisplay;
union _XEvent;

namespace testsupport {

// The first processor this program may run on.
int FirstProcessor();

// Child processes that spin on one processor until they are ended, by their process ids.
class BusyLoops {
public:
    BusyLoops(int count, int cpu);
    ~BusyLoops();
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::vector<pid_t> m_children;
};

// A test whose reader shares its processor with two busy loops, which leave it a third of it at
// most.
class LoadedProcessorTest : public testing::Test {
protected:
    const int m_cpu = FirstProcessor();
    BusyLoops m_load{2, m_cpu};
};

class SlowKeyReader {
public:
    enum class Kind {
        // As a terminal's window: it answers no ping, and decodes each key as Xlib programs do
        // (XLookupString), with the map Xlib fetched after the last change notice it read, which
        // can be newer than the key.
        XlibWithoutPings,
        // As a GTK window: it answers the window manager's pings (_NET_WM_PING) in their turn
        // among its keys, and decodes each key with the map the server has when it takes the key.
        ToolkitAnsweringPings,
    };
    // It stops for a while after so many keys since it last did, once more events than
    // behindForStall wait in its queue (0: whatever waits).
    struct Pace {
        std::chrono::microseconds perKey;
        int keysPerStall;
        std::chrono::milliseconds stall;
        int behindForStall = 0;
    };

    SlowKeyReader(Kind kind, int cpu, Pace pace);
    ~SlowKeyReader();
    SlowKeyReader(const SlowKeyReader&) = delete;
    SlowKeyReader& operator=(const SlowKeyReader&) = delete;

    bool WaitUntilFocused();
    // Waits until it has taken as many characters, within a bound; what it took.
    std::wstring WaitForText(std::size_t length);
    // Waits until the text it took ends with the character, within a bound; what it took.
    std::wstring WaitForLast(wchar_t last);

    // After so many more keys the reader takes no event until Resume: a window that hangs.
    void HangAfter(int keys) { m_hangAfter = m_keys + keys; }
    bool IsHanging() const { return m_hanging; }
    void Resume() { m_hangAfter = -1; }
    // After so many more keys the reader destroys its window, and keeps no key and answers no
    // ping after it, as a toolkit drops the events of a window it no longer has.
    void CloseAfter(int keys) { m_closeAfter = m_keys + keys; }
    // After so many more keys the reader gives the focus to the other reader's window, and reads on.
    void GiveFocusAfter(int keys, const SlowKeyReader& other)
    {
        m_focusTo = other.m_window.load();
        m_focusAfter = m_keys + keys;
    }

private:
    void Run(int cpu);
    std::wstring Decode(_XDisplay* display, const _XEvent& event);

    const Kind m_kind;
    const Pace m_pace;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_focused = false;
    std::atomic<int> m_keys = 0;
    int m_keysSinceStall = 0;
    std::atomic<int> m_hangAfter = -1;
    std::atomic<bool> m_hanging = false;
    std::atomic<int> m_closeAfter = -1;
    std::atomic<int> m_focusAfter = -1;
    std::atomic<unsigned long> m_focusTo = 0;
    std::atomic<unsigned long> m_window = 0;  // made by the reader's thread
    std::mutex m_mutex;
    std::wstring m_text;
    std::thread m_thread;  // last: it uses the members above
};

// The server's keyboard as XKB describes it, each key's groups, types and symbols, and the
// modifier map: what lending must leave exactly as it was.
std::vector<unsigned long> ServerKeyboard();

// A long text of ASCII and of characters the US keyboard lacks, drawn from the first
// keylessCount of those it knows (114).
std::wstring MixedText(std::uint32_t seed, std::size_t length, std::size_t keylessCount);

// The characters of what arrived that differ from what was typed, and those that did not arrive.
// With lostAllowed, a character decoded as no symbol at all (U+FFFD) and the characters missing at
// the end count as lost, not as wrong.
std::size_t WrongCharacters(const std::wstring& expected, const std::wstring& arrived, bool lostAllowed = false);

// Types each text into the reader in calls of 97 characters, as a script's SendText calls come,
// without waiting for it; the input lives until the reader has taken the whole text, as the
// player's does, and then gives its key codes back. Every text must arrive exactly and leave the
// key map as it was; prints how many characters were lost or changed, saying into what.
void TypeIntoReader(SlowKeyReader& reader, const std::vector<std::wstring>& texts, const char* what);

}  // namespace testsupport
