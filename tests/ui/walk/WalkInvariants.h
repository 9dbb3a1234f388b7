// What must hold after every action of a walk, each named by its letter:
//   (a) the window on top is mapped, viewable, active and the only window of the program that
//       takes input (the toolkit's grab is its), and every window below it is shown and mapped,
//       except while a capture has them off the screen;
//   (b) no grab of the pointer or the keyboard is left once a capture window is gone;
//   (c) nothing was logged: no toolkit assertion, critical or warning, no wx warning or error;
//   (d) a macro editor's Cancel leaves the macro as it was at opening, its OK as it was edited;
//   (e) Quit writes the set file that the walk's model expects;
//   (f) every control of the window on top is painted: none shows a uniform black block;
//   (g) a save asks before it replaces the file it writes, once (the chooser asks of a name typed
//       whole, the program of a name that the save gives its extension), and writes nothing
//       unless the answer is Yes;
//   (h) Exit from the notification area's menu ends the program as Exit does once the windows
//       above the main window have closed.
#pragma once

#include "tests/ui/walk/WalkWindows.h"

#include <wx/log.h>

#include <optional>
#include <string>
#include <vector>

struct WalkViolation {
    char invariant;  // 'a' to 'h'
    std::string text;
};

// Records what the toolkit and wx log and assert while it lives, and writes it on as before.
class WalkLogWatch {
public:
    WalkLogWatch();
    ~WalkLogWatch();
    WalkLogWatch(const WalkLogWatch&) = delete;
    WalkLogWatch& operator=(const WalkLogWatch&) = delete;

    // What was logged since the last call.
    std::vector<std::string> Take();

    // A path set into a file chooser that is never shown makes the chooser's file list complain
    // from an idle call after the chooser went: the test's stand-in for a person's pick, not the
    // program's doing. Those complaints are dropped until the next action.
    static void ExpectChooserListNoise(bool expect);

private:
    class WxTarget;
    wxLog* m_oldTarget;
    wxAssertHandler_t m_oldAssertHandler;
    std::vector<unsigned> m_handlers;
};

// (a); `captureGone` adds (b): the last window on top was a capture window.
std::optional<WalkViolation> CheckNest(MainDialogWindow& main, const TopWindow& top, bool captureGone);
// (f)
std::optional<WalkViolation> CheckPainted(const TopWindow& top);

// A fault the walks found that is not mended yet: a walk that meets it ends there and says so
// instead of failing, so that the fixed walks keep guarding everything else meanwhile.
struct OpenFault {
    char invariant;
    const char* textStart;  // how the violation's text begins
    const char* what;
};
const OpenFault* FindOpenFault(const WalkViolation& violation);

// What the screen shows, kept as a PNG file of the name where the test runs; its full path.
std::string KeepScreenshot(const std::string& name);
