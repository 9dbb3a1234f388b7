// The macro editor's actions: each of the fourteen command kinds added from the Add Command menu,
// a row selected or double-clicked, Edit, Up, Down, Delete, a new name, Export and Import through
// the file chooser, OK, Cancel, Esc and the close box. The walk's model of the edited macro
// follows each one.
#include "tests/ui/walk/WalkActions.h"

#include "core/model/MacroSet.h"
#include "platform/files/TextEncoding.h"
#include "platform/ui/DialogTemplate.h"
#include "res/CommandDialogTemplate.h"
#include "ui/controls/GridListBox.h"
#include "ui/macro-editor/CommandDlg.h"

#include <wx/textctrl.h>

#include <algorithm>

namespace {

struct MenuEntry {
    const char* label;
    int item;     // place in the menu, 1 the first
    int subItem;  // place in its popup, 0 for an item of the menu itself
    int kind;
};

// In menu order.
constexpr MenuEntry kMenu[] = {
    {"Keyboard Shortcut", 1, 0, CMD_KEYBOARD_SHORTCUT},
    {"Pause", 2, 0, CMD_PAUSE},
    {"Mouse Click", 3, 0, CMD_MOUSE_CLICK},
    {"Match and Click", 4, 0, CMD_MATCH_AND_CLICK},
    {"Type Text", 5, 0, CMD_TYPE_TEXT},
    {"Run Application", 6, 0, CMD_RUN_APPLICATION},
    {"Open Web Page/Folder", 7, 0, CMD_OPEN_PAGE_OR_FOLDER},
    {"Activate Window", 8, 0, CMD_ACTIVATE_WINDOW},
    {"Swap Macro Set", 9, 0, CMD_SWAP_MACRO_SET},
    {"Script", 10, 1, CMD_SCRIPT},
    {"Macro Block", 10, 2, CMD_MACRO_BLOCK},
    {"KEY_OFF Block", 10, 3, CMD_MACRO_BLOCK},
    {"Fn: Record Quick Macro", 11, 1, CMD_RECORD_QUICK_MACRO},
    {"Fn: Play Quick Macro", 11, 2, CMD_PLAY_QUICK_MACRO},
    {"Fn: Show Interface", 11, 3, CMD_SHOW_INTERFACE},
};

bool IsInternalFunction(int kind)
{
    return kind == CMD_RECORD_QUICK_MACRO || kind == CMD_PLAY_QUICK_MACRO || kind == CMD_SHOW_INTERFACE;
}

const wchar_t* InternalFunctionName(int kind)
{
    switch (kind) {
    case CMD_RECORD_QUICK_MACRO: return L"Record Quick Macro";
    case CMD_PLAY_QUICK_MACRO: return L"Play Quick Macro";
    default: return L"Show Interface";
    }
}

// What adding the kind does to the macro: an internal function takes the macro's place and name.
void Added(ModelMacro& macro, const MenuEntry& entry)
{
    if (IsInternalFunction(entry.kind)) {
        macro.kinds.clear();
        macro.name = InternalFunctionName(entry.kind);
    }
    if (entry.kind == CMD_SWAP_MACRO_SET && macro.name == L"My Macro")
        macro.name = L"Swap Macro";
    macro.kinds.push_back(entry.kind);
}

}  // namespace

WalkActions OfferMacroEditor(WalkSession& session, CCommandDlg& editor)
{
    WalkActions actions;
    if (!session.model.edit)
        return actions;
    const auto control = [&](int id) -> wxWindow* {
        wxWindow* found = platform::FindTemplateControl(editor, id);
        return found && found->IsShownOnScreen() && found->IsEnabled() ? found : nullptr;
    };
    const auto now = [&session]() -> ModelMacro& { return session.model.edit->now; };
    const std::string name = "Macro editor: ";

    if (wxWindow* add = control(IDC_ADD_COMMAND)) {
        for (const MenuEntry& entry : kMenu) {
            std::vector<WalkPhase> phases = session.ClickOn(add);
            phases.back().until = MenuHasGrab;
            for (int down = 0; down < entry.item; ++down)
                phases.push_back(session.RawKey("Down"));
            if (entry.subItem > 0) {
                phases.push_back(session.RawKey("Right"));
                for (int down = 1; down < entry.subItem; ++down)
                    phases.push_back(session.RawKey("Down"));
            }
            phases.push_back(session.RawKey("Return"));
            phases.push_back(WalkSession::Until([] { return !AMenuIsOpen(); }));
            actions.push_back({name + "add " + entry.label, phases, [now, &entry] { Added(now(), entry); }, false, 2});
        }
    }

    CGridListBox& list = *editor.m_CommandList;
    const int rowsShown = std::max(1, list.GetClientSize().y / std::max(1, list.rowHeight));
    const int first = static_cast<int>(list.GetVisibleRowsBegin());
    for (int row = first; row < std::min(list.GetCount(), first + rowsShown); ++row) {
        const wxPoint point(60, (row - first) * list.rowHeight + list.rowHeight / 2);
        actions.push_back({name + "select row " + std::to_string(row), session.ClickOn(&list, point)});
        actions.push_back({name + "double-click row " + std::to_string(row), {session.PointAt(&list, point), WalkSession::Until([&session] { return session.ClickStandsAlone(); }), session.DoubleClick()}});
    }

    const int row = list.GetSelection();
    const int count = static_cast<int>(now().kinds.size());
    const bool rowSelected = row >= 0 && row < count && editor.m_pSelectedCommand;
    if (rowSelected) {
        if (wxWindow* edit = control(IDC_EDIT_COMMAND)) {
            const int kind = editor.m_pSelectedCommand->kind;
            if (kind == CMD_RUN_APPLICATION || kind == CMD_SWAP_MACRO_SET) {
                std::vector<std::pair<std::string, std::optional<std::wstring>>> answers {{"chooser cancelled", std::nullopt}};
                if (kind == CMD_RUN_APPLICATION)
                    answers.push_back({"/bin/true chosen", L"/bin/true"});
                else if (!session.model.savedSets.empty())
                    answers.push_back({"a saved set chosen", session.model.savedSets.begin()->first});
                for (const auto& [what, answer] : answers) {
                    std::vector<WalkPhase> phases = session.ClickOn(edit);
                    auto click = phases.back().act;
                    phases.back().act = [&session, answer, click] {
                        session.ExpectChooser(answer);
                        click();
                    };
                    actions.push_back({name + "Edit, " + what, phases});
                }
            } else {
                actions.push_back({name + "Edit", session.ClickOn(edit), {}, false, 2});
            }
        }
        if (control(IDC_DELETE_COMMAND))
            actions.push_back({name + "Delete", session.ClickOn(control(IDC_DELETE_COMMAND)),
                               [now, row] { now().kinds.erase(now().kinds.begin() + row); }});
        if (control(IDC_UP) && row > 0)
            actions.push_back({name + "Up", session.ClickOn(control(IDC_UP)),
                               [now, row] { std::swap(now().kinds[row], now().kinds[row - 1]); }});
        if (control(IDC_DOWN) && row + 1 < count)
            actions.push_back({name + "Down", session.ClickOn(control(IDC_DOWN)),
                               [now, row] { std::swap(now().kinds[row], now().kinds[row + 1]); }});
    }

    if (auto* field = dynamic_cast<wxTextCtrl*>(control(IDC_MACRO_NAME))) {
        for (const char* typed : {"Walked", "Renamed Twice"}) {
            std::vector<WalkPhase> phases = session.ClickOn(field);
            phases.push_back(session.Key("a", "ctrl"));
            phases.push_back(session.Type(typed));
            const wxString expected = typed;
            phases.push_back(WalkSession::Until([field, expected] { return field->GetValue() == expected; }));
            const std::wstring wide = platform::NarrowToWide(typed);
            actions.push_back({name + "rename to \"" + typed + "\"", phases, [now, wide] { now().name = wide; }});
        }
    }

    if (wxWindow* exportButton = control(IDC_EXPORT)) {
        // Under a name of the walk's, typed whole or without its extension, also over a macro
        // exported before.
        const auto& exported = session.model.exportedMacros;
        const std::wstring next = session.folder + L"/walk-" + std::to_wstring(exported.size() % 3) + L".macro";
        std::vector<std::pair<std::wstring, bool>> exports {{next, true}, {next, false}};
        if (!exported.empty())
            exports.emplace_back(exported.begin()->first, false);
        for (const auto& [path, whole] : exports) {
            const std::wstring typed = whole ? path : path.substr(0, path.rfind(L'.'));
            const ChooserSave save = SaveThroughChooser(session, typed, path, [&session, &editor, now, path] {
                session.model.exportedMacros[path] = {editor.m_pMacro->name, now().kinds};
            });
            std::vector<WalkPhase> phases = session.ClickOn(exportButton);
            auto click = phases.back().act;
            phases.back().act = [before = save.before, click] {
                before();
                click();
            };
            actions.push_back({name + "Export as " + FileName(typed), phases, save.done});
        }
    }
    if (wxWindow* importButton = control(IDC_IMPORT)) {
        for (const auto& [saved, macro] : session.model.exportedMacros) {
            const std::wstring path = saved;
            std::vector<WalkPhase> phases = session.ClickOn(importButton);
            auto click = phases.back().act;
            phases.back().act = [&session, path, click] {
                session.ExpectChooser(path);
                click();
            };
            actions.push_back({name + "Import " + FileName(path), phases,
                               [&session, now, path] { now() = session.model.exportedMacros[path]; }});
        }
    }

    const auto ending = [&](int id, const std::string& label, EditEnd end, bool leaves) {
        wxWindow* button = control(id);
        if (!button)
            return;
        WalkAction action {name + label, session.ClickOn(button)};
        auto click = action.phases.back().act;
        action.phases.back().act = [&session, end, click] {
            session.model.edit->end = end;
            click();
        };
        action.leaves = leaves;
        actions.push_back(std::move(action));
    };
    ending(IDC_COMMAND_OK, "OK", EditEnd::Ok, false);
    ending(IDC_COMMAND_CANCEL, "Cancel", EditEnd::Cancel, true);
    actions.push_back(LeavingWindow(KeyAction(session, "Macro editor", "Escape"), editor));
    actions.push_back(CloseBoxAction(session, editor, "Macro editor"));
    return actions;
}
