// A person's pointer and keys for the walk, sent through XTest on a connection of the walk's own:
// sending never runs the program's event loop, so a click that opens a window cannot run that
// window's loop inside the walk's own step.
#pragma once

#include <string>

class WalkInput {
public:
    WalkInput();
    ~WalkInput();
    WalkInput(const WalkInput&) = delete;
    WalkInput& operator=(const WalkInput&) = delete;

    void MoveTo(int x, int y);
    // Button 1 left, 3 right.
    void Click(int button = 1);
    void DoubleClick();
    // A key by its X name ("Escape", "F5", "a", "Return") with the modifiers held: any of
    // "ctrl", "shift", "alt" joined by '+', or empty.
    void Key(const std::string& keyName, const std::string& modifiers = {});
    // Text of the US key map's characters, '\n' as Return.
    void Type(const std::string& text);

private:
    void Tap(unsigned char code, bool shifted);

    struct _XDisplay* m_display;  // Xlib's Display, kept out of this header with its macros
};
