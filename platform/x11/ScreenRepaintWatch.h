// Tells when the screen beneath windows that are being taken off it has been drawn again, so
// that a picture of it shows what lies there and not the windows that went. It follows the
// windows' unmapping and the drawing the X server reports on the whole screen (the Damage
// extension) on a connection of its own: once a window is gone, the part of the screen it
// showed counts as drawn again where the server reported drawing after that; repainted is when
// every part was, and nothing was drawn there for a short while since. Made before the windows
// are hidden, so that nothing they uncover is missed; it belongs to the thread that made it.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

struct _XRegion;

namespace platform {

class X11Connection;

class ScreenRepaintWatch {
public:
    // How long the uncovered part must stay undrawn after it was all drawn: a program that paints
    // its window's background first and its content right after is not caught in between.
    static constexpr std::chrono::milliseconds kSettle{50};

    // Watches the given windows (children of the root: the frames the window manager put around
    // them, or the windows themselves) as they are about to go. Null without a display or
    // without the Damage extension.
    static std::unique_ptr<ScreenRepaintWatch> Start(const std::vector<unsigned long>& leaving);

    ~ScreenRepaintWatch();
    ScreenRepaintWatch(const ScreenRepaintWatch&) = delete;
    ScreenRepaintWatch& operator=(const ScreenRepaintWatch&) = delete;

    // Reads what the server reported so far, without waiting. True once every watched window is
    // off the screen.
    bool AllGone();
    // Reads what the server reported so far, without waiting. True once every window is gone and
    // the screen they showed was drawn again.
    bool DrawnAgain();
    // Reads what the server reported so far, without waiting. True once every window is gone and
    // the screen they showed was drawn again and has been still for kSettle.
    bool Repainted();

private:
    ScreenRepaintWatch(std::unique_ptr<X11Connection> connection, int damageEventBase);
    void ReadEvents();
    void Gone(unsigned long window);
    void Drawn(int x, int y, int width, int height);

    std::unique_ptr<X11Connection> m_connection;
    int m_damageEventBase;
    unsigned long m_damage = 0;
    // Per watched window still on the screen: the part of the screen it shows, where no other
    // program's window lies above it.
    struct Leaving {
        unsigned long window;
        _XRegion* shown;
    };
    std::vector<Leaving> m_leaving;
    _XRegion* m_uncovered;  // what the windows gone so far showed
    _XRegion* m_open;       // of that, what no watched window still shows
    _XRegion* m_drawn;      // what of it was drawn since it was uncovered
    std::chrono::steady_clock::time_point m_lastDrawn;
};

}  // namespace platform
