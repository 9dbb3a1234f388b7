// Per-user folders in a temporary home: where Documents is, which folders are made, and that a
// name handed in never leads out of its sub-folder.
#include "platform/files/UserDiffData.h"

#include "platform/files/TextEncoding.h"
#include "tests/support/RefusedFiles.h"
#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::wstring Wide(const fs::path& path) { return platform::NarrowToWide(path.string()); }

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

}  // namespace

TEST(UserDiffData, MakesBothFolderLevelsUnderDocuments)
{
    testsupport::TempHome home;
    const fs::path settings = home.Path() / "Documents/Padwright/Settings";

    CUserDiffData data(L"Padwright", L"Settings");
    EXPECT_TRUE(fs::is_directory(settings));
    EXPECT_EQ(data.GetDocumentsPath(), Wide(home.Path() / "Documents"));
    EXPECT_EQ(data.GetDataFolder(), Wide(settings));
    EXPECT_EQ(data.GetDataPath(L"settings.ini"), Wide(settings / "settings.ini"));

    // A second object finds the folders and leaves what is in them alone.
    WriteText(settings / "settings.ini", "kept");
    CUserDiffData again(L"Padwright", L"Settings");
    EXPECT_TRUE(fs::exists(settings / "settings.ini"));
}

TEST(UserDiffData, DocumentsFollowsTheUserDirsFile)
{
    struct Case {
        const char* dirs;    // content of user-dirs.dirs; "$ROOT" stands for the temporary home
        const char* folder;  // expected Documents, below the temporary home
    };
    const Case cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "Papers"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR = \"$HOME/My Docs\"\n",
         "My Docs"},
        {"XDG_DOCUMENTS_DIR=\"$ROOT/elsewhere/docs/\"\n", "elsewhere/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/First\"\nXDG_DOCUMENTS_DIR=\"$HOME/Second\"\n", "Second"},
        {"XDG_DOCUMENTS_DIR=\"relative/path\"\n", "Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK\"\n", "Documents"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", ""},
    };
    for (const Case& c : cases) {
        testsupport::TempHome home;
        std::string dirs = c.dirs;
        if (const auto at = dirs.find("$ROOT"); at != std::string::npos)
            dirs.replace(at, 5, home.Path().string());
        WriteText(home.Path() / ".config/user-dirs.dirs", dirs);

        CUserDiffData data(L"Padwright", L"Sets");
        const fs::path documents = *c.folder ? home.Path() / c.folder : home.Path();
        EXPECT_EQ(data.GetDocumentsPath(), Wide(documents)) << c.dirs;
        EXPECT_TRUE(fs::is_directory(documents / "Padwright/Sets")) << c.dirs;
    }
}

// The desktop's folder list is read like any file the user keeps: a pipe in its place is not
// waited on, and Documents is then the usual folder.
TEST(UserDiffData, AUserDirsFileThatIsNoRegularFileIsNotRead)
{
    testsupport::TempHome home;
    fs::create_directories(home.Path() / ".config");
    testsupport::NamedPipe pipe(home.Path() / ".config/user-dirs.dirs");
    ASSERT_TRUE(pipe.Made());
    EXPECT_EQ(CUserDiffData(L"Padwright", L"Sets").GetDocumentsPath(), Wide(home.Path() / "Documents"));
    EXPECT_FALSE(pipe.ReaderWasReleased()) << "the pipe was opened";
}

TEST(UserDiffData, EmptySubFolderNamesTheProductFolder)
{
    testsupport::TempHome home;
    CUserDiffData data(L"Padwright", L"");
    const std::wstring product = Wide(home.Path() / "Documents/Padwright");
    EXPECT_EQ(data.GetDataFolder(), product);
    EXPECT_EQ(data.CreateDataFolder(), product + L"/");
}

TEST(UserDiffData, NamesWithFolderPartsStayInTheSubFolder)
{
    testsupport::TempHome home;
    CUserDiffData data(L"Padwright", L"Files");
    const std::wstring folder = data.GetDataFolder();
    const std::wstring program = data.GetProgramSubFolder();
    EXPECT_EQ(program, Wide(ProgramFolder() / "Files"));

    struct Case {
        const wchar_t* name;
        const wchar_t* fileName;
    };
    const Case cases[] = {
        {L"../../.bashrc", L".bashrc"},
        {L"..\\..\\.bashrc", L".bashrc"},
        {L"/etc/passwd", L"passwd"},
        {L"C:\\Users\\me\\Documents\\a.kbset", L"a.kbset"},
        {L"sub/..", L""},
        {L"..", L""},
        {L".", L""},
        {L"plain.txt", L"plain.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data.GetDataPath(c.name), folder + L"/" + c.fileName) << c.name;
        EXPECT_EQ(data.GetProgramSubPath(c.name), program + L"/" + c.fileName) << c.name;
    }

    // The parent folder holds a file of that name, and the sub-folder itself exists: neither
    // is found through a name that climbs or names no file.
    WriteText(home.Path() / "Documents/Padwright/secret.txt", "x");
    EXPECT_EQ(data.FindFile(L"../secret.txt"), L"");
    EXPECT_EQ(data.FindFile(L"..\\secret.txt"), L"");
    EXPECT_EQ(data.FindFile(L".."), L"");
    EXPECT_EQ(data.FindFile(L""), L"");
}

TEST(UserDiffData, FindFilePrefersThePerUserFileOverTheProgramsOwn)
{
    testsupport::TempHome home;
    const std::string subFolder = "UserDiffDataTest-" + std::to_string(::getpid());
    const fs::path programSub = ProgramFolder() / subFolder;
    struct RemoveAfterwards {
        fs::path path;
        ~RemoveAfterwards() { fs::remove_all(path); }
    } cleanup{programSub};

    CUserDiffData data(L"Padwright", platform::NarrowToWide(subFolder));
    const fs::path userSub = home.Path() / "Documents/Padwright" / subFolder;
    WriteText(userSub / "both.func", "user");
    WriteText(programSub / "both.func", "program");
    WriteText(programSub / "shipped.script", "program");

    EXPECT_EQ(data.FindFile(L"both.func"), Wide(userSub / "both.func"));
    EXPECT_EQ(data.FindFile(L"/somewhere/else/both.func"), Wide(userSub / "both.func"));
    EXPECT_EQ(data.FindFile(L"shipped.script"), Wide(programSub / "shipped.script"));
    EXPECT_EQ(data.FindFile(L"missing.func"), L"");
}

TEST(UserDiffData, PathHelpersSplitAtEitherSeparator)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* fileName;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {L"", L"", L""},
        {L"name.txt", L"name.txt", L"name.txt"},
        {L"/home/me/Sets/a.kbset", L"a.kbset", L"/home/me/Sets"},
        {L"C:\\Sets\\a.kbset", L"a.kbset", L"C:\\Sets"},
        {L"mixed\\dir/a.kbset", L"a.kbset", L"mixed\\dir"},
        {L"/a.kbset", L"a.kbset", L"/"},
        {L"/home/me/", L"", L"/home/me"},
        {L"dir//a", L"a", L"dir"},
        {L"dir/..", L"", L"dir"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileNamePart(c.path), c.fileName) << c.path;
        EXPECT_EQ(GetFolderPart(c.path), c.folder) << c.path;
    }
    EXPECT_EQ(RemoveTrailingBackslash(L"a\\"), L"a");
    EXPECT_EQ(RemoveTrailingBackslash(L"a//"), L"a/");
    EXPECT_EQ(RemoveTrailingBackslash(L""), L"");

    testsupport::TempFolder folder;
    EXPECT_FALSE(FileExists(L""));
    EXPECT_TRUE(FileExists(Wide(folder.Path())));
    EXPECT_FALSE(FileExists(Wide(folder.Path() / "missing")));
}
