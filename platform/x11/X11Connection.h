// One connection to the X server, owned by the thread that opened it. Every connection is
// covered by the program's X error handler: a request that fails (a window that closed a
// moment ago, a focus change the server refuses) is counted on its connection instead of
// ending the process, and a lost server marks the connection lost instead of exiting.
#pragma once

#include <memory>
#include <string>

struct _XDisplay;

namespace platform {

class X11Connection {
public:
    // Opens the display named by DISPLAY (or the given name); null when there is none.
    static std::unique_ptr<X11Connection> Open(const std::string& displayName = {});

    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    _XDisplay* GetDisplay() const { return m_display; }

    // Errors the server reported on this connection since the last call. Sync first when the
    // requests in question may still be on their way.
    int TakeErrorCount();
    // The error code of the last error reported, 0 when none since it was last taken.
    int LastErrorCode() const;

    // Waits until the server has handled every request sent so far.
    void Sync();

    // True once the server went away; every later request is dropped by Xlib.
    bool IsLost() const;

private:
    explicit X11Connection(_XDisplay* display);

    _XDisplay* m_display;
};

}  // namespace platform
