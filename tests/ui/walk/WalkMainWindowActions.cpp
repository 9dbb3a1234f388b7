// The main window's actions: a macro's row, Add Macro and Add Script, Edit, Delete, Remap and
// Locate, Rescan, and Save and Load of set files through the file chooser.
#include "tests/ui/walk/WalkActions.h"

#include "core/engine/PadwrightDlg.h"
#include "platform/ui/DialogTemplate.h"
#include "res/MainDialogIds.h"
#include "ui/controls/GridListBox.h"
#include "ui/main/MainDialogWindow.h"
#include "ui/nest/WindowNest.h"

#include <algorithm>

namespace {

// The main window takes the input back, or a window opened over it takes it.
bool MainDone(WalkSession& session)
{
    return WindowNest::Top() != nullptr || ShownMessageBox() || session.window.IsActive();
}

}  // namespace

WalkActions OfferMainWindow(WalkSession& session)
{
    WalkActions actions;
    MainDialogWindow& window = session.window;
    const auto control = [&](int id) -> wxWindow* {
        wxWindow* found = platform::FindTemplateControl(window, id);
        return found && found->IsShownOnScreen() && found->IsEnabled() ? found : nullptr;
    };
    const std::string name = "Main window: ";

    auto* list = dynamic_cast<CGridListBox*>(control(IDC_MACRO_LIST));
    if (list) {
        const int rowsShown = std::max(1, list->GetClientSize().y / std::max(1, list->rowHeight));
        const int first = static_cast<int>(list->GetVisibleRowsBegin());
        for (int row = first; row < std::min(list->GetCount(), first + rowsShown); ++row) {
            const wxPoint point(60, (row - first) * list->rowHeight + list->rowHeight / 2);
            actions.push_back({name + "select row " + std::to_string(row), session.ClickOn(list, point)});
        }
    }
    CMacro* selected = list && list->GetSelection() >= 0 ? session.dlg.m_MacroSet.GetMacroByGlobalIndex(list->GetSelection()) : nullptr;
    const auto button = [&](int id, const std::string& label, std::function<void()> before = {},
                            std::function<void()> done = {}) {
        wxWindow* found = control(id);
        if (!found)
            return;
        std::vector<WalkPhase> phases = session.ClickOn(found);
        if (before) {
            auto act = phases.back().act;
            phases.back().act = [before, act] {
                before();
                act();
            };
        }
        phases.push_back(WalkSession::Until([&session] { return MainDone(session); }));
        actions.push_back({name + label, phases, done});
    };

    button(IDC_ADD_MACRO, "Add Macro", [&session] { session.flow = LearnFlow::AddMacro; });
    button(IDC_ADD_SCRIPT, "Add Script", [&session] { session.flow = LearnFlow::AddScript; });
    button(IDC_RESCAN, "Rescan");
    button(IDC_LOCATE, "Locate", [&session] { session.flow = LearnFlow::Locate; });
    if (selected) {
        const int trigger = selected->trigger;
        button(IDC_EDIT, "Edit");
        button(IDC_DELETE, "Delete", {}, [&session, trigger] { session.model.set.erase(trigger); });
        button(IDC_REMAP_MACRO, "Remap", [&session, trigger] {
            session.flow = LearnFlow::Remap;
            session.remapFrom = trigger;
        });
    }

    // A set saved under a name of the walk's, typed whole or without its extension, also over a
    // set saved before, and each saved set loaded again.
    const std::wstring next = session.folder + L"/walk-" + std::to_wstring(session.model.savedSets.size() % 3) + L".kbset";
    std::vector<std::pair<std::wstring, bool>> saves {{next, true}, {next, false}};
    if (!session.model.savedSets.empty())
        saves.emplace_back(session.model.savedSets.begin()->first, false);
    for (const auto& [path, whole] : saves) {
        const std::wstring typed = whole ? path : path.substr(0, path.rfind(L'.'));
        const ChooserSave save = SaveThroughChooser(session, typed, path, [&session, path] {
            session.model.savedSets[path] = session.model.set;
        });
        button(IDC_SAVE_SET, "Save Set as " + FileName(typed), save.before, save.done);
    }
    button(IDC_SAVE_SET, "Save Set, chooser cancelled", [&session] { session.ExpectChooser(std::nullopt); });
    for (const auto& [saved, set] : session.model.savedSets) {
        const std::wstring file = saved;
        button(IDC_LOAD_SET, "Load Set " + FileName(file),
               [&session, file] { session.ExpectChooser(file); },
               [&session, file] { session.model.set = session.model.savedSets[file]; });
    }
    button(IDC_LOAD_SET, "Load Set, chooser cancelled", [&session] { session.ExpectChooser(std::nullopt); });
    return actions;
}
