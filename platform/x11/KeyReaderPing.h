// Tells when the window our keys go to has read them. A GTK or Qt window decodes each key with
// the keyboard map it holds when it takes the key from its queue, and after a change notice it
// fetches the map the server has at that moment: a key code taken from its symbol while keys
// typed on it wait in a busy window's queue is read as nothing there, and so is every such key
// after it. The window manager's ping (_NET_WM_PING) answers that: a window answers it when it
// takes the ping from its queue, so after every event sent before it, keys included. A window
// that answers pings is waited for as long as it answers now and then, however late: on a busy
// machine a window that reads goes seconds without an answer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

struct _XDisplay;
union _XEvent;

namespace platform {

class KeyReaderPing {
public:
    // How a wait for the windows that got keys ended.
    enum class Reading {
        Read,        // every window pinged has answered since, or was closed after it answered
        CannotTell,  // as Read, but keys went to a window that answers no ping, or to none in particular
        Silent,      // a window that answers pings gave no answer for long: it hangs
        Closed,      // a window was closed before it answered: the keys that waited for it are gone
        Stopped,     // the caller asked to stop
    };

    explicit KeyReaderPing(_XDisplay* display);

    // Pings the top window that has the keyboard focus, when it answers pings; the answer
    // marks that it has read everything sent before this call. Costs a few round trips.
    void Ask();
    // True when the event answered one of our pings, or told that a window pinged was closed.
    bool Note(const _XEvent& event);
    // Waits until each window pinged and not answered yet has answered (asked once more), as long
    // as answers keep coming, or has been closed. Other events taken meanwhile go to otherEvent;
    // stopRequested (when given) is asked every few hundredths of a second. A wait that ends
    // with the keys unread keeps the pings for the next one.
    Reading WaitUntilRead(const std::function<void(const _XEvent&)>& otherEvent,
                          const std::function<bool()>& stopRequested);
    // Forgets the windows closed so far: what they had not read went with them, and counts
    // against no text typed later. Costs a round trip for each window pinged when a wait ended
    // with keys unread.
    void ForgetClosedWindows();

private:
    // A window pinged since every window last answered.
    struct PingedWindow {
        std::uint32_t sent = 0;      // the last cookie sent to it
        std::uint32_t answered = 0;  // the last cookie it answered
        bool closed = false;         // destroyed: it answers nothing more
        bool HasAnswered() const { return answered >= sent; }
    };

    unsigned long FocusedTopWindow();
    bool Exists(unsigned long window) const;
    void Send(unsigned long window);
    // Listens for the answers and for the destruction of the windows pinged, or stops.
    void Listen(bool listen);
    bool AllAnswered() const;
    // Some window pinged neither answered nor was closed.
    bool Waiting() const;
    // Stops listening for answers and drops the pings.
    void Forget();

    _XDisplay* m_display;
    unsigned long m_protocolsAtom;
    unsigned long m_pingAtom;
    bool m_cannotTell = false;  // the focus was on a window that does not answer pings
    // The answers sent to the root window reach us, and so does the destruction of the windows
    // pinged.
    bool m_listening = false;
    std::uint32_t m_nextCookie;
    std::map<unsigned long, PingedWindow> m_pinged;
    // Windows given up on for their silence that have not answered since: a later wait gives
    // them a moment only, so that a window that hangs for good holds up no more texts, nor
    // the end of the input.
    std::set<unsigned long> m_silent;
};

}  // namespace platform
