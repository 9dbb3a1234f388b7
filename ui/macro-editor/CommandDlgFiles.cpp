// Export and Import of single-macro files ("*.macro"): Export writes the macro as it is now;
// Import takes the name and the commands of a file and keeps the trigger and the trigger
// options of the macro being edited.
#include "ui/macro-editor/CommandDlg.h"

#include "core/model/MacroFile.h"
#include "ui/controls/GridListBox.h"
#include "ui/main/FileDialog.h"

namespace {

constexpr wchar_t kMacroFilter[] = L"Macro Sequence (*.macro)|*.macro||";
constexpr wchar_t kMacroExtension[] = L"*.macro";

FileDialogRequest MacroFileDialog(FileDialogKind kind, const wchar_t* title, const wchar_t* fileName)
{
    return FileDialogRequest::InUserFolder(kind, title, L"Macros", fileName, kMacroFilter, kMacroExtension);
}

}  // namespace

void CCommandDlg::OnBnClickedExport(wxCommandEvent&)
{
    const auto path = RunFileDialog(this, MacroFileDialog(FileDialogKind::Save, L"Export Sequence", L""));
    if (!path)
        return;
    if (!WriteMacroFile(*path, *m_pMacro))
        MessageBox(L"The macro could not be written to \"" + *path + L"\".", wxOK | wxICON_EXCLAMATION);
}

void CCommandDlg::OnBnClickedImport(wxCommandEvent&)
{
    const auto path = RunFileDialog(this, MacroFileDialog(FileDialogKind::Open, L"Import Macro", kMacroExtension));
    if (!path)
        return;
    // Read whole into a macro of its own first: a damaged file changes nothing.
    CMacro loaded;
    platform::FileReadError error = platform::FileReadError::Unreadable;
    switch (ReadMacroFile(*path, loaded, &error)) {
    case RecordFileRead::Loaded:
        break;
    case RecordFileRead::Unreadable:
        return;
    case RecordFileRead::Refused:
        MessageBox(L"The macro file \"" + *path + L"\" could not be read: "
                       + platform::FileReadErrorText(error, kMaxMacroFileBytes) + L". The macro stays as it was.",
                   wxOK | wxICON_EXCLAMATION);
        return;
    case RecordFileRead::Damaged:
        MessageBox(L"The macro file \"" + *path + L"\" could not be read completely; the macro stays as it was.",
                   wxOK | wxICON_EXCLAMATION);
        return;
    }

    // The old commands go: nothing may point at them any more.
    m_pSelectedCommand = nullptr;
    m_CommandRows.clear();
    m_pMacro->DeleteCommands();
    m_pMacro->name = loaded.name;
    m_pMacro->commands = std::move(loaded.commands);
    // Their anchor files still belong to the macro they were exported from, too.
    for (const auto& command : m_pMacro->commands)
        command->anchorCopied = command->kind == CMD_MATCH_AND_CLICK;
    m_pMacro->ready = 1;
    m_pMacro->UpdateKeyOffFlag();

    m_strName = m_pMacro->name;
    UpdateData(false);
    FillCommandList();
    if (m_CommandList->GetCount() > 0)
        m_CommandList->SetSelection(0);
    UpdateCommandPanel();
    SelectionChanged();
}
