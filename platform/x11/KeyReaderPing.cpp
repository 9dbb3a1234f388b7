#include "platform/x11/KeyReaderPing.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <poll.h>

namespace platform {

namespace {

// A window that reads its keys answers the pings among them as it goes; one that gave no answer
// for this long hangs, or has gone, and nothing tells when it will read its keys.
constexpr auto kSilence = std::chrono::seconds(3);
constexpr auto kAtMost = std::chrono::seconds(120);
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

void KeyReaderPing::Send(unsigned long window)
{
    // The answers go to the root window, to whoever listens there for the windows on it; we do
    // while an answer is due.
    if (!m_listening)
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    m_listening = true;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = m_protocolsAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(m_pingAtom);
    event.xclient.data.l[1] = static_cast<long>(m_nextCookie);
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(m_display, window, False, NoEventMask, &event);
    m_pinged[window] = m_nextCookie++;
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
    return std::all_of(m_pinged.begin(), m_pinged.end(), [&](const auto& entry) {
        const auto answered = m_answered.find(entry.first);
        return answered != m_answered.end() && answered->second >= entry.second;
    });
}

void KeyReaderPing::Forget()
{
    if (m_listening)
        XSelectInput(m_display, DefaultRootWindow(m_display), NoEventMask);
    m_listening = false;
    m_pinged.clear();
    m_answered.clear();
    m_cannotTell = false;
}

bool KeyReaderPing::Note(const XEvent& event)
{
    if (event.type != ClientMessage || event.xclient.message_type != m_protocolsAtom || event.xclient.format != 32 ||
        static_cast<unsigned long>(event.xclient.data.l[0]) != m_pingAtom)
        return false;
    const unsigned long window = static_cast<unsigned long>(event.xclient.data.l[2]);
    const auto cookie = static_cast<std::uint32_t>(event.xclient.data.l[1]);
    const auto pinged = m_pinged.find(window);
    if (pinged == m_pinged.end() || cookie < kFirstCookie || cookie > pinged->second)
        return false;
    m_answered[window] = std::max(m_answered[window], cookie);
    // Everything sent so far has been read: nothing is left to wait for.
    if (AllAnswered() && !m_cannotTell)
        Forget();
    return true;
}

bool KeyReaderPing::WaitUntilRead(const std::function<void(const XEvent&)>& otherEvent)
{
    const auto takeEvents = [&] {
        bool answered = false;
        while (m_listening && XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (Note(event))
                answered = true;
            else if (otherEvent)
                otherEvent(event);
        }
        return answered;
    };
    takeEvents();
    if (m_pinged.empty() || m_cannotTell) {
        const bool read = !m_cannotTell;
        Forget();
        return read;
    }
    // Answers to every ping still on its way count as progress; the last one asked now.
    for (const auto& [window, cookie] : std::map(m_pinged))
        Send(window);
    XFlush(m_display);
    const auto start = std::chrono::steady_clock::now();
    auto lastAnswer = start;
    while (!m_pinged.empty()) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastAnswer > kSilence || now - start > kAtMost)
            break;
        pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
        poll(&connection, 1, 50);
        if (takeEvents())
            lastAnswer = std::chrono::steady_clock::now();
    }
    // Note() forgets the pings once every window has answered.
    const bool read = m_pinged.empty();
    Forget();
    return read;
}

}  // namespace platform
