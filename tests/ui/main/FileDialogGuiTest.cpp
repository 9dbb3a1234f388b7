// The file chooser of a save: the name it gives back, and who asks before a file is replaced.
// The chooser itself asks of the name typed; where the save adds the extension, the file
// written is another one, and the program asks of that one instead.
#include "tests/support/ExpectMessage.h"
#include "tests/support/TestFolders.h"
#include "tests/support/WxTestMain.h"
#include "ui/main/FileDialog.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/filedlg.h>
#include <wx/testing.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

// Answers the chooser with a name typed into it, and notes whether the chooser itself would ask
// before it replaces a file of that name.
class TypedIntoChooser : public wxExpectModalBase<wxFileDialog, TypedIntoChooser> {
public:
    TypedIntoChooser(std::filesystem::path typed, bool& chooserAsks) : m_typed(std::move(typed)), m_chooserAsks(chooserAsks) {}

protected:
    int OnInvoked(wxFileDialog* chooser) const override
    {
        chooser->SetPath(m_typed.string());
        // The chooser takes the folder in once it has read it.
        auto* widget = GTK_FILE_CHOOSER(chooser->GetHandle());
        EXPECT_TRUE(testsupport::PumpUntil([&] {
            gchar* name = gtk_file_chooser_get_filename(widget);
            g_free(name);
            return name != nullptr;
        }));
        // The toolkit asks of an existing file unless a handler of this signal accepts the name.
        GtkFileChooserConfirmation answer = GTK_FILE_CHOOSER_CONFIRMATION_CONFIRM;
        g_signal_emit_by_name(chooser->GetHandle(), "confirm-overwrite", &answer);
        m_chooserAsks = std::filesystem::exists(m_typed) && answer == GTK_FILE_CHOOSER_CONFIRMATION_CONFIRM;
        return wxID_OK;
    }

private:
    std::filesystem::path m_typed;
    bool& m_chooserAsks;
};

struct SaveCase {
    const char* typed;
    bool chooserAsks;
    std::optional<int> programAsks;  // the answer to the program's question, when it asks
    const char* written;             // the name given back; null when nothing is to be written
};

void PrintTo(const SaveCase& c, std::ostream* out)
{
    *out << c.typed << (c.programAsks ? *c.programAsks == wxID_YES ? ", Yes" : ", No" : "");
}

class SaveChooserTest : public testing::TestWithParam<SaveCase> {
protected:
    testsupport::TempFolder folder;
};

// In the folder: "mine.kbset", "plain" (a file without an extension) and "notes.txt".
TEST_P(SaveChooserTest, AsksOnceOfTheFileItWillWrite)
{
    const SaveCase& c = GetParam();
    for (const char* name : {"mine.kbset", "plain", "notes.txt"})
        std::ofstream(folder.Path() / name) << "old";
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = L"Save Set";
    request.folder = folder.Path().wstring();
    request.filter = L"Keyboard Macro Set (*.kbset)|*.kbset||";
    request.defaultExtension = L"*.kbset";

    bool chooserAsks = false;
    std::optional<std::wstring> chosen;
    const TypedIntoChooser typed(folder.Path() / c.typed, chooserAsks);
    if (c.programAsks) {
        wxTEST_DIALOG(chosen = RunFileDialog(nullptr, request), typed,
                      ExpectMessage(L"The file \"mine.kbset\" already exists in \"" + folder.Path().wstring() +
                                        L"\".\nDo you want to replace it?",
                                    *c.programAsks));
    } else {
        wxTEST_DIALOG(chosen = RunFileDialog(nullptr, request), typed);
    }
    EXPECT_EQ(chooserAsks, c.chooserAsks);
    if (c.written)
        EXPECT_EQ(chosen, (folder.Path() / c.written).wstring());
    else
        EXPECT_EQ(chosen, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(, SaveChooserTest,
                         testing::Values(SaveCase {"mine", false, wxID_NO, nullptr},
                                         SaveCase {"mine", false, wxID_YES, "mine.kbset"},
                                         SaveCase {"mine.kbset", true, std::nullopt, "mine.kbset"},
                                         SaveCase {"plain", false, std::nullopt, "plain.kbset"},
                                         SaveCase {"new", false, std::nullopt, "new.kbset"},
                                         SaveCase {"notes.txt", true, std::nullopt, "notes.txt"}));

}  // namespace
