// The state of one player run, handed to every RunMacro of the run and on to the script host:
// the interpreter, the desktop the commands act on, the window search of the last Activate
// Window command, the set path of the last Swap Macro Set command, and the run's stop request,
// which every wait of the run honours.
#pragma once

#include "core/engine/Lock.h"
#include "core/engine/Thread.h"
#include "platform/system/MessageWindow.h"

#include <memory>
#include <string>

class CBasic;
class CMacroCommand;
class CPadwrightDlg;

namespace platform {
class KeyboardInput;
class Launcher;
class MidiService;
class ScreenGrab;
class WindowList;
}  // namespace platform

// The window search of an Activate Window command (and of the Activate Window dialog's test).
struct ActivateWindowSearch {
    // A name, or a name and a class name joined by "|"; the name "*" matches every window.
    std::wstring spec;
    // 0: the name is looked for in the window title; otherwise in the file name of the
    // window's program.
    int matchByProcess = 0;
    // Restore and maximise the window found; otherwise it is only restored when minimised.
    bool maximise = false;
};

// The desktop the runs act on. Each service is opened on first use and is used by one run at a
// time (the runs' threads follow one another); null when the desktop does not offer it (no
// display).
class MacroDesktop {
public:
    virtual ~MacroDesktop() = default;

    virtual platform::KeyboardInput* Input() = 0;
    virtual platform::WindowList* Windows() = 0;
    virtual platform::ScreenGrab* Screen() = 0;
    virtual platform::Launcher* Launcher() = 0;
};

// The X display's services, each on a connection of its own.
std::unique_ptr<MacroDesktop> CreateMacroDesktop();

// The window the player talks to: set by the dispatch before each run.
extern std::atomic<CPadwrightDlg*> g_pPlayerDlg;

class MacroRunContext {
public:
    MacroRunContext(MacroDesktop& runDesktop, const CStopEvent& runStop)
        : desktop(runDesktop), stop(runStop)
    {
    }
    MacroRunContext(const MacroRunContext&) = delete;
    MacroRunContext& operator=(const MacroRunContext&) = delete;

    // Runs one Script command in the interpreter; the label the script handed to
    // CallMacroBlock, or "" (also when the interpreter is busy with a run of the script
    // editor: the command is then skipped).
    std::wstring RunScriptCommand(CMacroCommand& command, int value, int trigger, int outputDevice);

    // A wait of the run; false when the run is to stop.
    bool Sleep(int milliseconds) const { return stop.Sleep(milliseconds); }
    bool IsStopRequested() const { return stop.IsRequested(); }

    // Sends the message to the host window and waits until the user-interface thread has
    // handled it. The wait is given up when the run is to stop or shut-down has begun, and
    // nothing is sent without a host window.
    void SendToHost(platform::WindowMessage message) const;

    CBasic* basic = nullptr;     // the main dialog's interpreter; null: Script commands do nothing
    CLock* basicLock = nullptr;  // held while a Script command runs in it
    platform::MidiService* midi = nullptr;  // SendMIDI's ports; null: nothing is sent
    // The window that shows DisplayText and loads swapped sets; null: nothing is sent.
    platform::MessageWindow* hostWindow = nullptr;
    ActivateWindowSearch activate;
    std::wstring swapSetPath;    // a Swap Macro Set command asks for this set; "" for none
    MacroDesktop& desktop;
    const CStopEvent& stop;
};

// The send of MacroRunContext::SendToHost, for any thread and stop event.
void SendMessageUnlessStopped(platform::MessageWindow* window, platform::WindowMessage message,
                              const CStopEvent& stop);
