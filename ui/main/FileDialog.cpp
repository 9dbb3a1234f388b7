#include "ui/main/FileDialog.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

std::optional<std::wstring> RunFileDialog(wxWindow* parent, const FileDialogRequest& request)
{
    // "Description (*.ext)|*.ext||": the toolkit takes the pairs without the closing bars.
    wxString filter = request.filter;
    while (filter.EndsWith("|"))
        filter.RemoveLast();
    // A name with a wildcard only repeats the filter; the dialog offers no such name.
    const wxString name = request.fileName.find(L'*') == std::wstring::npos ? wxString(request.fileName) : wxString();
    long style = wxFD_OPEN;
    if (request.kind == FileDialogKind::Save)
        style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    else if (request.mustExist)
        style |= wxFD_FILE_MUST_EXIST;
    wxFileDialog dialog(parent, request.title, request.folder, name, filter, style);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    // The toolkit may leave the path empty when the dialog was answered without being shown;
    // the folder and the name give the same path.
    wxFileName path(dialog.GetPath());
    if (!path.IsOk())
        path.Assign(dialog.GetDirectory(), dialog.GetFilename());
    // A name typed without an extension takes the default one, as the files are found by it.
    const wxString extension = wxString(request.defaultExtension).AfterLast('.');
    if (request.kind == FileDialogKind::Save && !path.HasExt() && !extension.empty())
        path.SetExt(extension);
    return path.GetFullPath().ToStdWstring();
}
