#include "platform/x11/KeyReaderPing.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <poll.h>

namespace platform {

namespace {

// A window that reads its keys answers the pings among them as it goes, every 64 lent keys at
// least; one that gave no answer for this long hangs, and nothing tells when it will read its
// keys. A window given up on before has to answer within a moment.
constexpr auto kSilence = std::chrono::seconds(30);
constexpr auto kSilenceAgain = std::chrono::seconds(1);
// How often a wait looks at the stop request.
constexpr int kPollMs = 50;
// Windows nest only a few levels below the top window that takes the window manager's messages.
constexpr int kMaxDepth = 32;
// Our pings stand out from the window manager's among the answers every client may see.
constexpr std::uint32_t kFirstCookie = 0x5A000000;

bool AnswersPings(Display* display, Window window, Atom ping)
{
    Atom* protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count))
        return false;
    const bool answers = std::find(protocols, protocols + count, ping) != protocols + count;
    XFree(protocols);
    return answers;
}

}  // namespace

KeyReaderPing::KeyReaderPing(Display* display)
    : m_display(display),
      m_protocolsAtom(XInternAtom(display, "WM_PROTOCOLS", False)),
      m_pingAtom(XInternAtom(display, "_NET_WM_PING", False)),
      m_nextCookie(kFirstCookie)
{
}

unsigned long KeyReaderPing::FocusedTopWindow()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    // Focus on the pointer's window, or none: nobody in particular reads the keys.
    Window window = focus;
    for (int depth = 0; window > PointerRoot && depth < kMaxDepth; ++depth) {
        if (AnswersPings(m_display, window, m_pingAtom))
            return window;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root)
            return 0;
        window = parent;
    }
    return 0;
}

void KeyReaderPing::Listen(bool listen)
{
    if (listen == m_listening)
        return;
    m_listening = listen;
    // The answers go to the root window, to whoever listens there for the windows on it; a
    // window that is closed answers nothing more, and its destruction tells us so.
    XSelectInput(m_display, DefaultRootWindow(m_display), listen ? SubstructureNotifyMask : NoEventMask);
    for (const auto& [window, pinged] : m_pinged) {
        if (!pinged.closed)
            XSelectInput(m_display, window, listen ? StructureNotifyMask : NoEventMask);
    }
}

void KeyReaderPing::Send(unsigned long window)
{
    const auto [pinged, first] = m_pinged.try_emplace(window);
    if (first && m_listening)
        XSelectInput(m_display, window, StructureNotifyMask);
    Listen(true);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = m_protocolsAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(m_pingAtom);
    event.xclient.data.l[1] = static_cast<long>(m_nextCookie);
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(m_display, window, False, NoEventMask, &event);
    pinged->second.sent = m_nextCookie++;
}

void KeyReaderPing::Ask()
{
    if (const unsigned long window = FocusedTopWindow())
        Send(window);
    else
        m_cannotTell = true;
}

bool KeyReaderPing::AllAnswered() const
{
    return std::all_of(m_pinged.begin(), m_pinged.end(), [](const auto& entry) { return entry.second.HasAnswered(); });
}

bool KeyReaderPing::Waiting() const
{
    return std::any_of(m_pinged.begin(), m_pinged.end(),
                       [](const auto& entry) { return !entry.second.closed && !entry.second.HasAnswered(); });
}

void KeyReaderPing::Forget()
{
    Listen(false);
    m_pinged.clear();
    m_cannotTell = false;
}

bool KeyReaderPing::Exists(unsigned long window) const
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(m_display, window, &attributes) != 0;
}

void KeyReaderPing::ForgetClosedWindows()
{
    // While we do not listen, a window closed meanwhile is found gone.
    std::erase_if(m_pinged, [&](const auto& entry) {
        return entry.second.closed || (!m_listening && !Exists(entry.first));
    });
    if (m_pinged.empty() && !m_cannotTell)
        Forget();
}

bool KeyReaderPing::Note(const XEvent& event)
{
    if (event.type == DestroyNotify) {
        const auto pinged = m_pinged.find(event.xdestroywindow.window);
        if (pinged == m_pinged.end())
            return false;
        pinged->second.closed = true;
        return true;
    }
    if (event.type != ClientMessage || event.xclient.message_type != m_protocolsAtom || event.xclient.format != 32 ||
        static_cast<unsigned long>(event.xclient.data.l[0]) != m_pingAtom)
        return false;
    const unsigned long window = static_cast<unsigned long>(event.xclient.data.l[2]);
    const auto cookie = static_cast<std::uint32_t>(event.xclient.data.l[1]);
    const auto pinged = m_pinged.find(window);
    if (pinged == m_pinged.end() || cookie < kFirstCookie || cookie > pinged->second.sent)
        return false;
    pinged->second.answered = std::max(pinged->second.answered, cookie);
    m_silent.erase(window);
    // Everything sent so far has been read: nothing is left to wait for.
    if (AllAnswered() && !m_cannotTell)
        Forget();
    return true;
}

KeyReaderPing::Reading KeyReaderPing::WaitUntilRead(const std::function<void(const XEvent&)>& otherEvent,
                                                    const std::function<bool()>& stopRequested)
{
    const auto takeEvents = [&] {
        bool answered = false;
        while (m_listening && XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (Note(event))
                answered = answered || event.type == ClientMessage;
            else if (otherEvent)
                otherEvent(event);
        }
        return answered;
    };
    takeEvents();
    // Each window is asked once more, for the keys it got after its last ping before the focus
    // left it; the answers to the pings still on their way count as progress meanwhile. A
    // window closed before we listened for its destruction is found gone once we do.
    if (!m_pinged.empty())
        Listen(true);
    for (auto& [window, pinged] : m_pinged) {
        if (!pinged.closed && !Exists(window))
            pinged.closed = true;
        if (!pinged.closed)
            Send(window);
    }
    XFlush(m_display);
    auto lastAnswer = std::chrono::steady_clock::now();
    while (Waiting()) {
        // The pings are kept: the next wait is for the same keys.
        if (stopRequested && stopRequested()) {
            Listen(false);
            return Reading::Stopped;
        }
        const bool allSilentBefore = std::all_of(m_pinged.begin(), m_pinged.end(), [&](const auto& entry) {
            return entry.second.closed || entry.second.HasAnswered() || m_silent.count(entry.first) != 0;
        });
        if (std::chrono::steady_clock::now() - lastAnswer > (allSilentBefore ? kSilenceAgain : kSilence)) {
            for (const auto& [window, pinged] : m_pinged) {
                if (!pinged.closed && !pinged.HasAnswered())
                    m_silent.insert(window);
            }
            Listen(false);
            return Reading::Silent;
        }
        pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
        poll(&connection, 1, kPollMs);
        if (takeEvents())
            lastAnswer = std::chrono::steady_clock::now();
    }
    // Note() forgets the pings once every window has answered. A window closed before it
    // answered is forgotten with its keys; what went elsewhere stays to be waited for.
    if (std::any_of(m_pinged.begin(), m_pinged.end(),
                    [](const auto& entry) { return entry.second.closed && !entry.second.HasAnswered(); })) {
        ForgetClosedWindows();
        Listen(false);
        return Reading::Closed;
    }
    const Reading reading = m_cannotTell ? Reading::CannotTell : Reading::Read;
    Forget();
    return reading;
}

}  // namespace platform
