// The player: the main dialog's thread body. One run shows the macro's name on screen, runs
// the current slot, plays the quick macro or has a swapped set loaded when the run asks for
// it, and then runs the pending slot once. The player never touches a window object: it keeps
// its own desktop connections from run to run and talks to the user-interface thread only by
// message.
#include "core/engine/PadwrightDlg.h"

#include "core/engine/CommandExecutor.h"
#include "core/model/MacroLock.h"
#include "core/engine/WindowMessages.h"

#include <mutex>

namespace {

// The macro's name and whether it has commands, read under the macro lock: the user-interface
// thread may be refilling the slot.
std::wstring NameOf(const CMacro& slot)
{
    std::lock_guard lock(g_csMacroLock);
    return slot.name;
}

bool HasCommands(const CMacro& slot)
{
    std::lock_guard lock(g_csMacroLock);
    return !slot.commands.empty();
}

}  // namespace

MacroDesktop& CPadwrightDlg::PlayerDesktop()
{
    if (!m_pPlayerDesktop)
        m_pPlayerDesktop = m_services.createMacroDesktop ? m_services.createMacroDesktop() : CreateMacroDesktop();
    return *m_pPlayerDesktop;
}

void CPadwrightDlg::PrepareRun()
{
    // The keys of the first press go out on a connection opened now, not after the press.
    PlayerDesktop().Input();
}

void CPadwrightDlg::Run()
{
    MacroRunContext context(PlayerDesktop(), StopEvent());
    context.basic = &m_Basic;
    context.basicLock = &m_BasicLock;
    context.midi = &m_services.midi;
    context.hostWindow = g_pPlayerDlg.load();

    // Release runs and names beginning with "." show nothing.
    if (m_bShowOsd && !m_CurrentMacro.keyOff) {
        const std::wstring name = NameOf(m_CurrentMacro);
        if (!name.empty() && name.front() != L'.')
            context.SendToHost({WM_SHOW_OSD, 0, 0, name, {}});
    }
    FinishRun(context, RunMacro(context, m_CurrentMacro, m_CurrentMacro.keyOff != 0));

    // The pending slot is left as it is: the next start from idle clears it.
    if (m_PendingMacro.ready && HasCommands(m_PendingMacro) && !context.IsStopRequested())
        FinishRun(context, RunMacro(context, m_PendingMacro, m_PendingMacro.keyOff != 0));
}

void CPadwrightDlg::FinishRun(MacroRunContext& context, int result)
{
    if (context.IsStopRequested())
        return;
    if (result == CMD_PLAY_QUICK_MACRO)
        RunMacro(context, m_QuickMacro, false);
    // A set swap asked for during the run is loaded also when a macro block or an internal
    // function ended it, before anything runs after it.
    if (!context.swapSetPath.empty()) {
        context.SendToHost({WM_LOAD_SWAP_SET, 0, 0, context.swapSetPath, {}});
        context.swapSetPath.clear();
    }
}

void CPadwrightDlg::StopPlayer()
{
    Stop();
    // Nothing the run uses may go while it still runs: its waits have ended, so it ends soon.
    Join();
}
