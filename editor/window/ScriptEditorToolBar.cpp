// The script editor's toolbar: the buttons of its command table, each raising the same command
// as its menu item, so one handler and one enable or check rule serve both.
#include "editor/window/ScriptEditor.h"

#include "res/ScriptEditorTemplate.h"

#include <wx/artprov.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/toolbar.h>

namespace {

// The desktop's own pictures for the commands; the toolbar's buttons are 16 by 15 pixels.
wxArtID ToolPicture(int command)
{
    switch (command) {
    case ID_FILE_NEW: return wxART_NEW;
    case ID_FILE_OPEN: return wxART_FILE_OPEN;
    case ID_FILE_SAVE: return wxART_FILE_SAVE_AS;
    case ID_EDIT_UNDO: return wxART_UNDO;
    case ID_EDIT_REDO: return wxART_REDO;
    case ID_BUILD_RUN_SCRIPT: return wxART_GO_FORWARD;
    case ID_BUILD_DEBUG_MODE: return wxART_FIND;
    case ID_BUILD_STEP: return wxART_GO_DOWN;
    case ID_BUILD_CONTINUE: return wxART_GOTO_LAST;
    case ID_BUILD_TERMINATE: return wxART_CLOSE;
    case ID_BUILD_TOGGLE_BREAKPOINT: return wxART_ADD_BOOKMARK;
    case ID_TOOLS_EDIT_USER_LIBRARY: return wxART_HELP_BOOK;
    default: return wxART_LIST_VIEW;
    }
}

wxBitmap ToolBitmap(int command)
{
    const wxSize size(16, 15);
    wxBitmap picture = wxArtProvider::GetBitmap(ToolPicture(command), wxART_TOOLBAR, size);
    if (picture.IsOk())
        return picture;
    // A desktop without an icon theme still gets a button to click.
    wxBitmap plain(size);
    wxMemoryDC dc(plain);
    dc.SetBackground(*wxLIGHT_GREY_BRUSH);
    dc.Clear();
    return plain;
}

bool IsCheckCommand(int command)
{
    return command == ID_BUILD_DEBUG_MODE || command == ID_TOOLS_EDIT_USER_LIBRARY;
}

}  // namespace

void CScriptEditor::CreateEditorToolBar()
{
    wxToolBar* toolBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
    toolBar->SetToolBitmapSize(wxSize(16, 15));
    for (const ScriptEditorToolButton& button : ScriptEditorToolButtons) {
        if (button.separatorBefore)
            toolBar->AddSeparator();
        toolBar->AddTool(CommandWindowId(button.id), wxEmptyString, ToolBitmap(button.id), button.tip,
                         IsCheckCommand(button.id) ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    toolBar->Realize();
}
