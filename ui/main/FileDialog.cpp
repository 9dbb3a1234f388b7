#include "ui/main/FileDialog.h"

#include <gtk/gtk.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A regular file that the user may run.
gboolean IsProgramFile(const GtkFileFilterInfo* info, gpointer)
{
    struct stat status {};
    return info->filename && stat(info->filename, &status) == 0 && S_ISREG(status.st_mode) &&
           access(info->filename, X_OK) == 0;
}

// Makes the chooser's first filter show programs only, and chooses it: the toolkit's filters are
// patterns of names, and no pattern tells a program here.
void UseProgramFilter(wxFileDialog& dialog)
{
    auto* chooser = GTK_FILE_CHOOSER(dialog.GetHandle());
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    if (!filters)
        return;
    auto* first = GTK_FILE_FILTER(filters->data);
    GtkFileFilter* programs = gtk_file_filter_new();
    gtk_file_filter_set_name(programs, gtk_file_filter_get_name(first));
    gtk_file_filter_add_custom(programs, GTK_FILE_FILTER_FILENAME, IsProgramFile, nullptr, nullptr);
    for (GSList* item = filters; item; item = item->next) {
        g_object_ref(item->data);
        gtk_file_chooser_remove_filter(chooser, GTK_FILE_FILTER(item->data));
    }
    gtk_file_chooser_add_filter(chooser, programs);
    for (GSList* item = filters->next; item; item = item->next) {
        gtk_file_chooser_add_filter(chooser, GTK_FILE_FILTER(item->data));
    }
    for (GSList* item = filters; item; item = item->next)
        g_object_unref(item->data);
    g_slist_free(filters);
    gtk_file_chooser_set_filter(chooser, programs);
}

// The path a save writes for the path the chooser gives: a name typed without an extension takes
// the request's default one, as the files are found by it.
wxFileName SavedPath(const wxFileName& chosen, const FileDialogRequest& request)
{
    wxFileName path = chosen;
    const wxString extension = wxString(request.defaultExtension).AfterLast('.');
    if (request.kind == FileDialogKind::Save && !path.HasExt() && !extension.empty())
        path.SetExt(extension);
    return path;
}

// The chooser asks before it replaces the file of the name typed. Where the save adds the
// extension, that file is not the one written: the chooser does not ask, and the program asks
// of the file it will write once the chooser has closed.
GtkFileChooserConfirmation ConfirmOverwrite(GtkFileChooser* chooser, gpointer request)
{
    gchar* typed = gtk_file_chooser_get_filename(chooser);
    if (!typed)
        return GTK_FILE_CHOOSER_CONFIRMATION_CONFIRM;
    const wxFileName path(wxString::FromUTF8(typed));
    g_free(typed);
    return SavedPath(path, *static_cast<const FileDialogRequest*>(request)) == path
               ? GTK_FILE_CHOOSER_CONFIRMATION_CONFIRM
               : GTK_FILE_CHOOSER_CONFIRMATION_ACCEPT_FILENAME;
}

// Whether the save may replace the file it writes. The program asks only where that is not the
// file the chooser asked of.
bool MayReplace(wxWindow* parent, const wxFileName& chosen, const wxFileName& saved, const FileDialogRequest& request)
{
    if (saved == chosen || !saved.Exists())
        return true;
    wxMessageDialog question(parent,
                             L"The file \"" + saved.GetFullName() + L"\" already exists in \"" + saved.GetPath() +
                                 L"\".\nDo you want to replace it?",
                             request.title, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    return question.ShowModal() == wxID_YES;
}

}  // namespace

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
    if (request.firstFilterPrograms)
        UseProgramFilter(dialog);
    if (request.kind == FileDialogKind::Save)
        g_signal_connect(dialog.GetHandle(), "confirm-overwrite", G_CALLBACK(ConfirmOverwrite),
                         const_cast<FileDialogRequest*>(&request));
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    // The toolkit may leave the path empty when the dialog was answered without being shown;
    // the folder and the name give the same path.
    wxFileName chosen(dialog.GetPath());
    if (!chosen.IsOk())
        chosen.Assign(dialog.GetDirectory(), dialog.GetFilename());
    const wxFileName saved = SavedPath(chosen, request);
    if (request.kind == FileDialogKind::Save && !MayReplace(parent, chosen, saved, request))
        return std::nullopt;
    return saved.GetFullPath().ToStdWstring();
}
