#include "ui/nest/ProgramFront.h"

#include "platform/ui/UserActivation.h"
#include "ui/nest/WindowNest.h"

#include <wx/app.h>
#include <wx/toplevel.h>

#include <vector>

namespace {

// The windows of the program that are shown but minimised, but `except`; not those going.
std::vector<wxTopLevelWindow*> MinimisedWindows(const wxTopLevelWindow* except)
{
    std::vector<wxTopLevelWindow*> minimised;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* topLevel = dynamic_cast<wxTopLevelWindow*>(window);
        if (topLevel && topLevel != except && topLevel->IsShown() && topLevel->IsIconized() &&
            !topLevel->IsBeingDeleted() && !(wxTheApp && wxTheApp->IsScheduledForDestruction(topLevel)))
            minimised.push_back(topLevel);
    }
    return minimised;
}

}  // namespace

namespace ProgramFront {

void Bring(wxTopLevelWindow& mainWindow, std::uint32_t userTime)
{
    wxTopLevelWindow* top = WindowNest::Top();
    wxTopLevelWindow& active = top ? *top : mainWindow;
    // The windows below the one that takes input first, so that it comes back over them.
    if (&active != &mainWindow && !mainWindow.IsShown())
        mainWindow.Show();
    for (wxTopLevelWindow* window : MinimisedWindows(&active))
        window->Iconize(false);
    platform::ActivateForUser(active, userTime);
}

bool OtherWindowMinimised(const wxTopLevelWindow& window)
{
    return !MinimisedWindows(&window).empty();
}

}  // namespace ProgramFront
