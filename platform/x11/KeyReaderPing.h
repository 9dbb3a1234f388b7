// Tells when the window our keys go to has read them. A GTK or Qt window decodes each key with
// the keyboard map it holds when it takes the key from its queue, and after a change notice it
// fetches the map the server has at that moment: a key code taken from its symbol while keys
// typed on it wait in a busy window's queue is read as nothing there, and so is every such key
// after it. The window manager's ping (_NET_WM_PING) answers that: a window answers it when it
// takes the ping from its queue, so after every event sent before it, keys included.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

struct _XDisplay;
union _XEvent;

namespace platform {

class KeyReaderPing {
public:
    explicit KeyReaderPing(_XDisplay* display);

    // Pings the top window that has the keyboard focus, when it answers pings; the answer
    // marks that it has read everything sent before this call. Costs a few round trips.
    void Ask();
    // True when the event answered one of our pings.
    bool Note(const _XEvent& event);
    // Waits until each window pinged and not answered yet has answered (asked once more), while
    // answers keep coming: it gives up when none came for a while (a window that hangs or has
    // gone), and after a bound in all. Other events taken meanwhile go to otherEvent. True when
    // every key sent so far went to a window that has answered since.
    bool WaitUntilRead(const std::function<void(const _XEvent&)>& otherEvent);

private:
    unsigned long FocusedTopWindow();
    void Send(unsigned long window);
    bool AllAnswered() const;
    // Stops listening for answers and drops the pings.
    void Forget();

    _XDisplay* m_display;
    unsigned long m_protocolsAtom;
    unsigned long m_pingAtom;
    bool m_cannotTell = false;  // the focus was on a window that does not answer pings
    bool m_listening = false;  // answers to the root window reach us
    std::uint32_t m_nextCookie;
    std::map<unsigned long, std::uint32_t> m_pinged;  // window -> the last cookie sent to it
    std::map<unsigned long, std::uint32_t> m_answered;  // window -> the last cookie it answered
};

}  // namespace platform
