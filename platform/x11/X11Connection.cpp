#include "platform/x11/X11Connection.h"

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

struct ConnectionState {
    int errorCount = 0;
    int lastErrorCode = 0;
    bool lost = false;
};

// The error handler is one per process while connections are per thread, so the state of
// each of our connections lives here, found by its display.
std::mutex g_registryMutex;
std::unordered_map<Display*, ConnectionState> g_connections;
std::atomic<XErrorHandler> g_previousHandler = nullptr;

// Another handler may hand an error back to us (the toolkit's error traps pass errors of
// displays they do not know to the handler they replaced): never loop.
thread_local bool t_inHandler = false;

int OnXError(Display* display, XErrorEvent* error)
{
    {
        std::lock_guard lock(g_registryMutex);
        const auto found = g_connections.find(display);
        if (found != g_connections.end()) {
            ++found->second.errorCount;
            found->second.lastErrorCode = error->error_code;
            return 0;
        }
    }
    const XErrorHandler previous = g_previousHandler.load();
    if (t_inHandler || !previous)
        return 0;
    t_inHandler = true;
    const int result = previous(display, error);
    t_inHandler = false;
    return result;
}

// Called by Xlib instead of exit() when the server of this display went away.
void OnXConnectionLost(Display* display, void*)
{
    std::lock_guard lock(g_registryMutex);
    const auto found = g_connections.find(display);
    if (found != g_connections.end())
        found->second.lost = true;
}

// Puts our handler in front again if someone replaced it; what it replaces gets the errors
// of every display that is not ours.
void InstallErrorHandler()
{
    const XErrorHandler previous = XSetErrorHandler(OnXError);
    if (previous != OnXError)
        g_previousHandler = previous;
}

// Installed once before the toolkit starts as well: the toolkit's error traps put back the
// handler they found, and that is then ours.
const bool g_installedAtStart = (InstallErrorHandler(), true);

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Open(const std::string& displayName)
{
    InstallErrorHandler();
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display)
        return nullptr;
    {
        std::lock_guard lock(g_registryMutex);
        g_connections[display] = ConnectionState{};
    }
    XSetIOErrorExitHandler(display, OnXConnectionLost, nullptr);
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display) : m_display(display) {}

X11Connection::~X11Connection()
{
    XCloseDisplay(m_display);
    std::lock_guard lock(g_registryMutex);
    g_connections.erase(m_display);
}

int X11Connection::TakeErrorCount()
{
    std::lock_guard lock(g_registryMutex);
    ConnectionState& state = g_connections[m_display];
    const int count = state.errorCount;
    state.errorCount = 0;
    state.lastErrorCode = 0;
    return count;
}

int X11Connection::LastErrorCode() const
{
    std::lock_guard lock(g_registryMutex);
    return g_connections[m_display].lastErrorCode;
}

void X11Connection::Sync()
{
    if (!IsLost())
        XSync(m_display, False);
}

bool X11Connection::IsLost() const
{
    std::lock_guard lock(g_registryMutex);
    return g_connections[m_display].lost;
}

}  // namespace platform
