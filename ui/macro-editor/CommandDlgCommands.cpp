// Adding, editing, deleting and moving the commands of the macro editor's list.
#include "ui/macro-editor/CommandDlg.h"

#include "core/engine/PadwrightDlg.h"
#include "res/CommandMenu.h"
#include "ui/controls/GridListBox.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <iterator>
#include <map>
#include <utility>

namespace {

// The names a macro takes with its internal function.
const wchar_t* InternalFunctionName(int kind)
{
    switch (kind) {
    case CMD_RECORD_QUICK_MACRO: return L"Record Quick Macro";
    case CMD_PLAY_QUICK_MACRO: return L"Play Quick Macro";
    default: return L"Show Interface";
    }
}

// The desktop hides menu images unless told otherwise; these are how a user matches an entry to
// a row of the command list, so they always show.
void AlwaysShowImage(const wxMenuItem& entry)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (GtkWidget* item = entry.GetMenuItem(); item && GTK_IS_IMAGE_MENU_ITEM(item))
        gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(item), TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

bool IsInternalFunction(int kind)
{
    return kind == CMD_RECORD_QUICK_MACRO || kind == CMD_PLAY_QUICK_MACRO || kind == CMD_SHOW_INTERFACE;
}

// The toolkit takes menu ids below 0x7FFF only: the items carry their place in the table.
constexpr int kFirstMenuItemId = 1;

const CommandMenuItem* MenuItemOfId(int id)
{
    const int index = id - kFirstMenuItemId;
    if (index < 0 || index >= static_cast<int>(std::size(CommandMenuItems)))
        return nullptr;
    return &CommandMenuItems[index];
}

}  // namespace

void CCommandDlg::OnBnClickedAddCommand(wxCommandEvent&)
{
    UpdateData(true);

    // Menu 137: the items in order, those of a popup gathered in it where the first one stands.
    wxMenu menu;
    std::map<std::wstring, wxMenu*> popups;
    for (std::size_t index = 0; index < std::size(CommandMenuItems); ++index) {
        const CommandMenuItem& item = CommandMenuItems[index];
        wxMenu* into = &menu;
        if (item.popup) {
            wxMenu*& popup = popups[item.popup];
            if (!popup) {
                popup = new wxMenu;
                menu.AppendSubMenu(popup, item.popup);
            }
            into = popup;
        }
        auto* entry = new wxMenuItem(into, kFirstMenuItemId + static_cast<int>(index), item.text);
        const wxBitmap bitmap = m_MenuBitmaps.FindMenuBitmap(item.command);
        if (bitmap.IsOk())
            entry->SetBitmap(bitmap);
        into->Append(entry);
        if (bitmap.IsOk())
            AlwaysShowImage(*entry);
    }
    const wxRect button = m_AddCommandButton->GetRect();
    const int chosen = GetPopupMenuSelectionFromUser(menu, button.GetTopRight());
    const CommandMenuItem* item = MenuItemOfId(chosen);
    if (!item)
        return;
    m_nNewCommandKind = item->kind;
    if (item->command == ID_ADD_SWAP_MACRO_SET && m_strName == L"My Macro") {
        m_strName = L"Swap Macro";
        UpdateData(false);
    }
    AddCommandOfKind(item->kind, item->command == ID_ADD_KEY_OFF_BLOCK);
    // An internal function leaves the button disabled, and a disabled button keeps no focus: the
    // keys, Esc included, go to the list instead of nowhere.
    if (!m_AddCommandButton->IsEnabled())
        m_CommandList->SetFocus();
}

void CCommandDlg::AddCommandOfKind(int kind, bool keyOffBlock)
{
    if (IsInternalFunction(kind)) {
        if (!m_pMacro->commands.empty()) {
            MessageBox(L"Internal functions must be the single and only one command defined in a macro",
                       wxOK | wxICON_EXCLAMATION);
            // The rows pointed at the commands deleted now.
            m_pSelectedCommand = nullptr;
            m_CommandRows.clear();
            m_pMacro->DeleteCommands();
            m_pMacro->ready = 1;
        }
        m_pMacro->name = InternalFunctionName(kind);
        m_strName = m_pMacro->name;
        UpdateData(false);
    }

    CMacroCommand* command = m_pMacro->AddCommand();
    command->kind = kind;
    switch (kind) {
    case CMD_TYPE_TEXT:
        command->delayMs = 5;
        EditTypeText(command);
        break;
    case CMD_KEYBOARD_SHORTCUT:
        EditKeyboardShortcut(command);
        break;
    case CMD_MACRO_BLOCK:
        if (keyOffBlock)
            command->text = kKeyOffLabel;
        else
            EditMacroBlockLabel(command);
        break;
    case CMD_ACTIVATE_WINDOW:
        command->delayMs = 100;
        command->x = 1;
        EditActivateWindow(command);
        break;
    case CMD_SCRIPT:
        command->text.clear();
        EditScript(command);
        break;
    default:
        break;
    }

    m_pMacro->UpdateKeyOffFlag();
    RefillAndSelect(static_cast<int>(m_pMacro->commands.size()) - 1);
}

void CCommandDlg::OnBnClickedEditCommand(wxCommandEvent&)
{
    EditSelectedCommand();
}

void CCommandDlg::EditSelectedCommand()
{
    if (!m_pMainDlg || !m_pSelectedCommand)
        return;
    CMacroCommand* command = m_pSelectedCommand;
    switch (m_nSelectedKind) {
    case CMD_KEYBOARD_SHORTCUT: EditKeyboardShortcut(command); break;
    case CMD_MOUSE_CLICK: EditMouseClick(command); break;
    case CMD_TYPE_TEXT: EditTypeText(command); break;
    case CMD_RUN_APPLICATION:
    case CMD_OPEN_PAGE_OR_FOLDER: EditRunOrOpen(this, command, m_nSelectedKind); break;
    case CMD_SWAP_MACRO_SET: EditSwapSet(this, command); break;
    case CMD_SCRIPT: EditScript(command); break;
    case CMD_MACRO_BLOCK: EditMacroBlockLabel(command); break;
    case CMD_ACTIVATE_WINDOW: EditActivateWindow(command); break;
    case CMD_MATCH_AND_CLICK: EditMatchAndClick(command); break;
    default: break;
    }
    const int row = m_CommandList->GetSelection();
    m_pMacro->UpdateKeyOffFlag();
    RefillAndSelect(row < 0 ? 0 : row);
    UpdateData(false);
}

void CCommandDlg::OnLbnDblclkCommandList(wxCommandEvent&)
{
    UpdateData(true);
    const int row = m_CommandList->GetSelection();
    if (row < 0 || row >= static_cast<int>(m_CommandRows.size()))
        return;
    m_nSelectedKind = m_CommandRows[static_cast<std::size_t>(row)]->kind;
    if (m_nSelectedKind == CMD_TYPE_TEXT || m_nSelectedKind == CMD_SCRIPT)
        EditSelectedCommand();
}

void CCommandDlg::OnBnClickedDeleteCommand(wxCommandEvent&)
{
    const int row = m_CommandList->GetSelection();
    if (row < 0 || row >= static_cast<int>(m_CommandRows.size()))
        return;
    CMacroCommand* command = m_CommandRows[static_cast<std::size_t>(row)];
    m_pSelectedCommand = nullptr;
    m_pMacro->RemoveCommand(command);
    m_pMacro->UpdateKeyOffFlag();
    RefillAndSelect(row);
    // A disabled button keeps no focus: the keys, Esc included, go to the list.
    if (!m_DeleteButton->IsEnabled())
        m_CommandList->SetFocus();
}

void CCommandDlg::OnBnClickedUp(wxCommandEvent&)
{
    MoveSelectedCommand(-1);
}

void CCommandDlg::OnBnClickedDown(wxCommandEvent&)
{
    MoveSelectedCommand(+1);
}

void CCommandDlg::MoveSelectedCommand(int offset)
{
    const int row = m_CommandList->GetSelection();
    const int other = row + offset;
    const int count = static_cast<int>(m_pMacro->commands.size());
    if (row < 0 || row >= count || other < 0 || other >= count)
        return;
    std::swap(m_pMacro->commands[static_cast<std::size_t>(row)], m_pMacro->commands[static_cast<std::size_t>(other)]);
    RefillAndSelect(other);
}
