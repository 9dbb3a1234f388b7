// What every action of a walk works with: the program (its main dialog and window, the
// controller's ports), the walk's input and model of the set, the answer waiting for the next file
// chooser, and the phases that most actions are made of: the pointer put over a control, a click,
// a key, each waiting until the program has seen it.
#pragma once

#include "platform/midi/VirtualMidiService.h"
#include "tests/ui/walk/WalkAction.h"
#include "tests/ui/walk/WalkInput.h"
#include "tests/ui/walk/WalkSetModel.h"

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/gdicmn.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CPadwrightDlg;
class MainDialogWindow;
class wxWindow;

// Counts the mouse releases and key releases the program has handled: a press before them has
// been handled too, whatever window it opened on the way. Keys are counted as the toolkit hands
// them to a window, before any window (or an event filter of the program's) can swallow them.
class WalkEventWatch final : public wxEventFilter {
public:
    WalkEventWatch();
    ~WalkEventWatch() override;
    WalkEventWatch(const WalkEventWatch&) = delete;
    WalkEventWatch& operator=(const WalkEventWatch&) = delete;

    int FilterEvent(wxEvent& event) override;

    int mouseUps = 0;
    int keyUps = 0;

private:
    unsigned m_snooper;
};

// The flow of the main window that the Key Input window serves.
enum class LearnFlow { Nothing, AddMacro, AddScript, Remap, Locate };

struct WalkSession {
    WalkSession(CPadwrightDlg& dlg, MainDialogWindow& window, platform::VirtualMidiService& midi,
                platform::VirtualMidiService::PortId port)
        : dlg(dlg), window(window), midi(midi), port(port)
    {
    }

    CPadwrightDlg& dlg;
    MainDialogWindow& window;
    platform::VirtualMidiService& midi;
    platform::VirtualMidiService::PortId port;
    WalkInput input;
    WalkEventWatch events;
    WalkSetModel model;
    LearnFlow flow = LearnFlow::Nothing;
    std::optional<int> remapFrom;  // the trigger of the macro a Remap moves
    // The macro editor of Add Script opens the script editor over itself a moment after it shows.
    bool awaitScriptEditor = false;
    // The next file chooser's answer: a path, or Cancel when empty. A chooser that comes with no
    // answer waiting is cancelled and noted.
    std::optional<std::wstring> chooserAnswer;
    bool chooserExpected = false;
    std::string unexpectedChooser;
    // Where the walk keeps its files: sets, macros and scripts it saves and opens.
    std::wstring folder;
    // A save that replaces a file waits for the answer to the question before it: what the walk
    // learns from Yes, and the file's bytes before, which any other answer leaves as they were.
    struct ReplaceQuestion {
        std::wstring path;
        std::vector<std::uint8_t> before;
        std::function<void()> learnOnYes;
    };
    std::optional<ReplaceQuestion> replaceQuestion;
    // What a save did against (g), told at the next check.
    std::string saveFault;
    // Exit was picked from the notification area's menu: the program ends once the windows above
    // the main window have closed.
    bool exitRequested = false;

    void ExpectChooser(std::optional<std::wstring> answer)
    {
        chooserAnswer = std::move(answer);
        chooserExpected = true;
    }
    // A Note On at velocity 100 from the controller, delivered as its reader thread delivers it.
    void StrikePad(int note);

    // The pointer over the window at the point (its client coordinates; the middle when none),
    // once the window is the one under it there.
    WalkPhase PointAt(wxWindow* window, std::optional<wxPoint> point = std::nullopt);
    // A click where the pointer is; done once the program has handled its release.
    WalkPhase Click(int button = 1);
    WalkPhase DoubleClick();
    // A key with modifiers ("ctrl", "alt+shift"); done once the program has handled its release.
    WalkPhase Key(const std::string& key, const std::string& modifiers = {});
    // Keys the program's own windows never see (a message box of the toolkit's); done at once.
    WalkPhase RawKey(const std::string& key, const std::string& modifiers = {});
    WalkPhase Type(const std::string& text);
    // An xdotool command line, as a capture window takes its input; done once the program has
    // handled the release it ends with.
    enum class XdotoolEnd { MouseUp, KeyUp };
    WalkPhase Xdotool(const std::string& arguments, XdotoolEnd end);
    // Waits for the condition alone.
    static WalkPhase Until(std::function<bool()> condition);
    // A click on the control: the pointer over it, then the click once it cannot join the last
    // click into a double click.
    std::vector<WalkPhase> ClickOn(wxWindow* control, std::optional<wxPoint> point = std::nullopt);
    bool ClickStandsAlone() const;

private:
    // Sends the input, then waits until the program has handled `count` more of the releases
    // that `releases` counts, or the window on top changed.
    WalkPhase Handled(std::function<void()> send, const int& releases, int count);

    wxPoint m_lastClickAt {-100, -100};
    std::chrono::steady_clock::time_point m_lastClickTime;
};
