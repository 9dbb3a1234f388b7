#include "tests/ui/walk/WalkInput.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <sstream>
#include <vector>

WalkInput::WalkInput() : m_display(XOpenDisplay(nullptr)) {}

WalkInput::~WalkInput()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void WalkInput::MoveTo(int x, int y)
{
    if (!m_display)
        return;
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XFlush(m_display);
}

void WalkInput::Click(int button)
{
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), False, CurrentTime);
    XFlush(m_display);
}

void WalkInput::DoubleClick()
{
    Click();
    Click();
}

void WalkInput::Key(const std::string& keyName, const std::string& modifiers)
{
    if (!m_display)
        return;
    std::vector<KeyCode> held;
    std::istringstream words(modifiers);
    for (std::string word; std::getline(words, word, '+');) {
        const KeySym sym = word == "ctrl" ? XK_Control_L : word == "shift" ? XK_Shift_L : word == "alt" ? XK_Alt_L : 0;
        if (sym)
            held.push_back(XKeysymToKeycode(m_display, sym));
    }
    for (KeyCode code : held)
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keyName.c_str()));
    if (code) {
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    }
    for (auto code = held.rbegin(); code != held.rend(); ++code)
        XTestFakeKeyEvent(m_display, *code, False, CurrentTime);
    XFlush(m_display);
}

void WalkInput::Tap(unsigned char code, bool shifted)
{
    const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
    if (shifted)
        XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
}

void WalkInput::Type(const std::string& text)
{
    if (!m_display)
        return;
    for (const char c : text) {
        const KeySym sym = c == '\n' ? XK_Return : static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        if (!code)
            continue;
        // The character is on the key's shifted level when the unshifted one is another.
        const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != sym;
        Tap(code, shifted);
    }
    XFlush(m_display);
}
