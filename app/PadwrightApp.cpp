// The application object. It refuses to start without an X display, with a message that says
// so, before the toolkit would print its own; lets one instance run per user, a second start
// only waking the first; and runs the main dialog as the program's main loop.
#include "core/engine/PadwrightDlg.h"
#include "core/engine/WindowMessages.h"
#include "platform/system/MessageWindow.h"
#include "platform/midi/MidiService.h"
#include "platform/system/SingleInstance.h"
#include "platform/system/StartupId.h"
#include "platform/ui/ProfileValues.h"
#include "platform/ui/ThemeCheckMarks.h"
#include "platform/ui/WxUiDispatcher.h"
#include "editor/window/MacroScriptEditing.h"
#include "ui/main/MainDialogWindow.h"

#include <X11/Xlib.h>
#include <wx/app.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The main dialog while it exists: the single-instance listener posts the wake-up to it.
std::atomic<platform::MessageWindow*> g_pMainDialog = nullptr;

class CPadwrightApp : public wxApp {
public:
    bool OnInit() override;
    // The main dialog is the program's main loop; when it ends, the program ends.
    int OnRun() override;
    int OnExit() override;

private:
    std::unique_ptr<platform::WxUiDispatcher> m_dispatcher;
};

bool CPadwrightApp::OnInit()
{
    // The toolkit took the locale from the environment; numbers in files and scripts are
    // always written and read with a point.
    std::setlocale(LC_NUMERIC, "C");
    SetAppName("padwright");
    SetAppDisplayName("Padwright");
    if (const std::filesystem::path folder = platform::SingleInstance::PrivateFolder(); !folder.empty())
        platform::UseThemePixelCheckMarks(folder / "theme-marks");
    m_dispatcher = std::make_unique<platform::WxUiDispatcher>();
    platform::InstallUiDispatcher(m_dispatcher.get());
    SetScriptEditorRunner(RunScriptEditorForCommand);
    return true;
}

int CPadwrightApp::OnRun()
{
    platform::ProfileValues profile;  // "PadwrightDeck" in the user's configuration folder
    // Only this instance writes the profile: what lies beside it from a write killed half-way goes.
    platform::ProfileValues::RemoveLeftoverTemporaryFiles();
    // The ALSA sequencer unless PADWRIGHT_MIDI_BACKEND asks for ports inside the process.
    const std::unique_ptr<platform::MidiService> midi = platform::CreateMidiService(platform::MidiBackendFromEnvironment());
    CPadwrightDlg dlg(MainDialogServices {profile, *midi});
    g_pMainDialog = &dlg;
    MainDialogWindow::RunModal(dlg);
    g_pMainDialog = nullptr;
    // Threads that still send to a window get no answer from now on instead of waiting.
    platform::BeginShutDown();
    return 0;
}

int CPadwrightApp::OnExit()
{
    platform::InstallUiDispatcher(nullptr);
    m_dispatcher.reset();
    return wxApp::OnExit();
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(CPadwrightApp);

int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "Padwright needs an X display to show its window: DISPLAY is not set.\n");
        return 1;
    }

    // A second start wakes the running instance and ends before it touches the toolkit, the
    // profile or any file; it passes on the startup notification a launcher gave it, so that the
    // running instance comes forward with the time of the user's action. The wake-up arrives on
    // the listener's thread and is posted on.
    const char* startupId = std::getenv("DESKTOP_STARTUP_ID");
    platform::SingleInstance instance(
        [](const std::string& startupId) {
            platform::WindowMessage wakeup;
            wakeup.id = g_uWakeupMessage;
            wakeup.lParam = platform::StartupIdTime(startupId);
            // A startup id is plain ASCII.
            wakeup.text.assign(startupId.begin(), startupId.end());
            platform::PostWindowMessage(g_pMainDialog.load(), std::move(wakeup));
        },
        startupId ? startupId : "");
    if (instance.GetStart() == platform::SingleInstance::Start::Second)
        return 0;

    // Screen grabs and synthesized input run on connections of their own on the player thread
    // while the toolkit has its display on this one: Xlib is made safe for threads before any
    // display is opened.
    XInitThreads();
    // Every window draws without OpenGL: the toolkit need not load a GL driver (tens of
    // megabytes) at start. A GDK_GL the user has set is left as it is.
    ::setenv("GDK_GL", "disable", 0);
    return wxEntry(argc, argv);
}
