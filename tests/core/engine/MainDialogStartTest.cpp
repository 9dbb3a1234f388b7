// The main dialog's start-up: profile values, caption, the notification-area icon, the list
// layout, and the macro set file read at start, whole or damaged.
#include "tests/core/engine/MainDialogFixture.h"

#include "core/model/MacroSet.h"
#include "platform/files/Archive.h"
#include "tests/support/RefusedFiles.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// One device with three macros (a note macro with a pad colour, a controller macro, a release
// macro in the older record form without pad fields) and a switched-off device with one macro.
std::vector<std::uint8_t> HandWrittenSettingsFile()
{
    ArchiveBytes file;
    file.Int(2);  // devices
    file.Text(L"Pad Controller#003612350100").Text(L"Pad Controller").Int(0).Int(0).Text(L"Pads").Int(-1);
    file.Int(3);  // macros
    file.Text(L"Copy").Int(36).Int(30).Text(L"Note: 36").Int(1);
    file.Int(0).Int(100).Int(0x43).Int(0).Int(32768).Int(0).Int(0).Int(0).Int(0).Text(L"").Int(255).Int(0);
    file.Int(254).Int(0).Int(1).Int(5).Int(0).Int(0);
    file.Text(L"Volume").Int(1007).Int(0).Text(L"CTRL: 7").Int(0);
    file.Int(254).Int(0).Int(0).Int(3).Int(0).Int(0);
    file.Text(L"Release").Int(2036).Int(0).Text(L"OFF: 36").Int(0);
    file.Int(0);  // the older form: the record ends at its mark
    file.Int(0);  // end of the device
    file.Text(L"Knobs#000100020003").Text(L"Knobs").Int(1).Int(0).Text(L"Knobs 2").Int(-1);
    file.Int(1);
    file.Text(L"Sweep").Int(1001).Int(0).Text(L"CTRL: 1").Int(0);
    file.Int(254).Int(0).Int(0).Int(3).Int(0).Int(0);
    file.Int(0);  // end of the device
    file.Int(0);  // end of the set
    return file.bytes;
}

using Row = std::tuple<std::wstring, std::wstring, std::wstring, std::uint32_t>;

std::vector<Row> Rows(const FakeGridList& list)
{
    std::vector<Row> rows;
    for (const auto& row : list.rows)
        rows.emplace_back(row.text[0], row.text[1], row.text[2], row.colour);
    return rows;
}

}  // namespace

TEST_F(MainDialogTest, StartsWithProfileDefaultsCaptionIconAndAboutItem)
{
    Start();
    EXPECT_EQ(dlg->m_bStartHidden, 0);
    EXPECT_EQ(dlg->m_bShowOsd, 1);
    EXPECT_EQ(dlg->m_strSysex, L"");
    EXPECT_EQ(view.checks[IDC_START_MINIMIZED], 0);
    EXPECT_EQ(view.checks[IDC_SHOW_MACRO_NAME], 1);
    EXPECT_EQ(view.checks[IDC_RUN_AT_START], 0);
    EXPECT_EQ(view.caption, L"Padwright v2.30");
    ASSERT_EQ(view.trayIcons.size(), 1u);
    EXPECT_EQ(view.trayIcons[0].tooltip, L"Padwright");
    EXPECT_EQ(view.trayIcons[0].iconId, IDI_SMALL);
    EXPECT_EQ(view.trayIcons[0].menuId, IDR_TRAY_MENU);
    EXPECT_EQ(view.trayIcons[0].defaultItem, ID_TRAY_SHOW);
    EXPECT_EQ(view.systemMenu[IDM_ABOUTBOX], L"&About Padwright...");
    EXPECT_EQ(view.icons, std::make_pair(IDR_MAINFRAME, IDI_SMALL));
    EXPECT_EQ(dlg->m_bHideAtStart, 0);
    EXPECT_EQ(ui.RunningTimers(), 0);
}

TEST_F(MainDialogTest, TheInterpreterGetsTheUserFunctionLibrary)
{
    // "internal.func": the source as a narrow string record, no functions, an empty token list.
    std::vector<std::uint8_t> library = {5, 'x', ' ', '=', ' ', '1'};
    const std::vector<std::uint8_t> rest = ArchiveBytes().Int(0).Int(0).Int(0).Int(255).bytes;
    library.insert(library.end(), rest.begin(), rest.end());
    WriteFile(DataFolder("Scripts") / "internal.func", library);
    Start();
    EXPECT_EQ(dlg->m_Basic.GetLibrarySource(), "x = 1");
}

TEST_F(MainDialogTest, StartReadsTheProfileValues)
{
    profile.WriteProfileInt(L"Settings", L"ShowOSD", 0);
    profile.WriteProfileString(L"Settings", L"Sysex", L"0xF0,0x7E,0xF7");
    Start();
    EXPECT_EQ(dlg->m_bShowOsd, 0);
    EXPECT_EQ(view.checks[IDC_SHOW_MACRO_NAME], 0);
    EXPECT_EQ(dlg->m_strSysex, L"0xF0,0x7E,0xF7");
}

TEST_F(MainDialogTest, ListColumnsScaleWithTheMenuFont)
{
    struct Case {
        int menuFontHeight;
        std::array<int, 4> macroColumns;
        std::array<int, 3> deviceColumns;
    };
    const Case cases[] = {
        {12, {18, 100, 60, 140}, {18, 270, 100}},
        {-12, {18, 100, 60, 140}, {18, 270, 100}},  // a negative height counts by its size
        {13, {19, 108, 65, 151}, {19, 292, 108}},   // truncated, not rounded
        {18, {27, 150, 90, 210}, {27, 405, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuFontHeight);
        view = FakeMainDialogView {};
        view.menuFontHeight = c.menuFontHeight;
        Start();
        const GridListLayout& macros = view.List(IDC_MACRO_LIST).layout;
        EXPECT_EQ(macros.columnCount, 4);
        EXPECT_EQ((std::array {macros.columnWidth[0], macros.columnWidth[1], macros.columnWidth[2],
                               macros.columnWidth[3]}),
                  c.macroColumns);
        for (const int id : {IDC_CONNECTED_DEVICE_LIST, IDC_ACTIVE_DEVICE_LIST, IDC_CONNECTED_LIST_HEADER,
                             IDC_ACTIVE_LIST_HEADER}) {
            const GridListLayout& devices = view.List(id).layout;
            EXPECT_EQ(devices.columnCount, 3) << id;
            EXPECT_EQ((std::array {devices.columnWidth[0], devices.columnWidth[1], devices.columnWidth[2]}),
                      c.deviceColumns)
                << id;
        }
        dlg.reset();
    }
}

TEST_F(MainDialogTest, HeaderStripsAreGreyedCopiesWithTheirTitles)
{
    Start();
    const FakeGridList& macros = view.List(IDC_MACRO_LIST);
    const FakeGridList& macroHeader = view.List(IDC_MACRO_LIST_HEADER);
    EXPECT_EQ(macros.layout.rowNumbers, 1);
    EXPECT_EQ(macros.layout.greyed, 0);
    EXPECT_EQ(macroHeader.layout.greyed, 1);
    EXPECT_EQ(macroHeader.layout.rowNumbers, 0);
    EXPECT_EQ(macroHeader.layout.columnWidth, macros.layout.columnWidth);  // all ten, the unset ones too
    ASSERT_EQ(macroHeader.rows.size(), 1u);
    EXPECT_EQ(macroHeader.rows[0].image, -1);
    EXPECT_EQ(Rows(macroHeader), (std::vector<Row> {{L"Name", L"Trigger", L"Device", 0}}));

    EXPECT_EQ(view.List(IDC_ACTIVE_DEVICE_LIST).layout.rowNumbers, 1);
    EXPECT_EQ(view.List(IDC_CONNECTED_DEVICE_LIST).layout.rowNumbers, 0);
    for (const int id : {IDC_CONNECTED_LIST_HEADER, IDC_ACTIVE_LIST_HEADER}) {
        EXPECT_EQ(view.List(id).layout.greyed, 1) << id;
        EXPECT_EQ(Rows(view.List(id)), (std::vector<Row> {{L"Device", L"ID", L"", 0}})) << id;
    }
}

TEST_F(MainDialogTest, HandWrittenSettingsFileFillsTheMacroListAtStart)
{
    WriteFile(SettingsFile(), HandWrittenSettingsFile());
    Start();

    ASSERT_EQ(dlg->m_MacroSet.devices.size(), 2u);
    const CMacro& copy = *dlg->m_MacroSet.devices[0]->macros[0];
    EXPECT_EQ(copy.commands.size(), 1u);
    EXPECT_EQ(copy.commands[0]->virtualKey, 0x43);
    EXPECT_EQ(copy.setPadColour, 1);
    EXPECT_EQ(copy.padColourCode, 5);
    EXPECT_EQ(dlg->m_MacroSet.devices[0]->macros[2]->padColourCode, 3);  // the older record keeps its default
    EXPECT_EQ(Rows(MacroList()), (std::vector<Row> {
                                     {L"Copy", L"Note: 36", L"Pads", 0},
                                     {L"Volume", L"CTRL: 7", L"Pads", 0},
                                     {L"Release", L"OFF: 36", L"Pads", 0xFFDEDE},
                                     {L"Sweep", L"CTRL: 1", L"Knobs 2", 0xC0C0C0},
                                 }));
    for (const int id : {IDC_EDIT, IDC_DELETE, IDC_REMAP_MACRO})
        EXPECT_FALSE(view.controls[id].enabled) << id;
    // Reading the file does not write it.
    EXPECT_EQ(ReadFile(SettingsFile()), HandWrittenSettingsFile());
}

TEST_F(MainDialogTest, WithoutSettingsFileTheListsStayEmptyAndTheFirstSaveCreatesIt)
{
    Start();
    EXPECT_TRUE(MacroList().rows.empty());
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    EXPECT_TRUE(std::filesystem::is_directory(SettingsFile().parent_path()));

    ASSERT_TRUE(dlg->SaveSettingsFile());
    EXPECT_EQ(ReadFile(SettingsFile()), std::vector<std::uint8_t>(8, 0));  // an empty set
}

TEST_F(MainDialogTest, WithoutNotificationAreaTheSetIsStillLoaded)
{
    view.trayAvailable = false;
    WriteFile(SettingsFile(), HandWrittenSettingsFile());
    Start();
    EXPECT_EQ(MacroList().rows.size(), 4u);

    // So a Quit writes the same macros back, not an empty set over the user's file.
    view.messageBoxAnswers.push_back(MessageBoxAnswer::Yes);
    dlg->OnBnClickedQuit();
    CMacroSet written;
    platform::Archive ar(ReadFile(SettingsFile()), "settings.ini");
    written.Serialize(ar);
    ASSERT_EQ(written.devices.size(), 2u);
    EXPECT_EQ(written.devices[0]->macros.size(), 3u);
    EXPECT_EQ(written.devices[1]->macros.at(0)->name, L"Sweep");
}

// The hand-written file cut inside its third macro: the first device keeps its two macros
// read whole, the rest is lost.
std::vector<std::uint8_t> CutSettingsFile()
{
    std::vector<std::uint8_t> file = HandWrittenSettingsFile();
    const std::vector<std::uint8_t> release = ArchiveBytes().Text(L"Release").bytes;
    const auto at = std::search(file.begin(), file.end(), release.begin(), release.end());
    file.erase(at + 6, file.end());
    return file;
}

TEST_F(MainDialogTest, DamagedSettingsFileIsKeptAsideAndItsWholeMacrosAreLoaded)
{
    const std::vector<std::uint8_t> damaged = CutSettingsFile();
    WriteFile(SettingsFile(), damaged);
    WriteFile(DataFolder("Settings") / "settings.ini.damaged", {1, 2, 3});  // from an earlier start

    Start();
    EXPECT_EQ(Rows(MacroList()), (std::vector<Row> {{L"Copy", L"Note: 36", L"Pads", 0}, {L"Volume", L"CTRL: 7", L"Pads", 0}}));
    const auto aside = DataFolder("Settings") / "settings.ini.damaged-2";
    EXPECT_EQ(ReadFile(aside), damaged);
    EXPECT_EQ(ReadFile(DataFolder("Settings") / "settings.ini.damaged"), (std::vector<std::uint8_t> {1, 2, 3}));
    ASSERT_EQ(view.messageBoxTexts.size(), 1u);
    EXPECT_EQ(view.messageBoxTexts[0], L"The macro set file \"" + SettingsFile().wstring()
                                           + L"\" could not be read completely. It has been kept as \""
                                           + aside.wstring() + L"\". The 2 macros read from it whole have been loaded.");

    // The next change writes what came back; the damaged file stays as it was.
    ASSERT_TRUE(dlg->SaveSettingsFile());
    CMacroSet written;
    platform::Archive ar(ReadFile(SettingsFile()), "settings.ini");
    written.Serialize(ar);
    ASSERT_EQ(written.devices.size(), 1u);
    EXPECT_EQ(written.devices[0]->macros.size(), 2u);
    EXPECT_EQ(ReadFile(aside), damaged);
}

TEST_F(MainDialogTest, SettingsFileWithBytesAfterItsSetIsDamaged)
{
    std::vector<std::uint8_t> file = HandWrittenSettingsFile();
    file.push_back(0);
    WriteFile(SettingsFile(), file);
    Start();
    EXPECT_EQ(MacroList().rows.size(), 4u);
    EXPECT_EQ(ReadFile(DataFolder("Settings") / "settings.ini.damaged"), file);
    ASSERT_EQ(view.messageBoxTexts.size(), 1u);
    EXPECT_TRUE(view.messageBoxTexts[0].ends_with(L"The 4 macros read from it whole have been loaded."));

    // Nothing of it came back: said so, and the set starts empty.
    dlg.reset();
    view = FakeMainDialogView {};
    WriteFile(SettingsFile(), {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 'x'});
    Start();
    EXPECT_TRUE(dlg->m_MacroSet.devices.empty());
    ASSERT_EQ(view.messageBoxTexts.size(), 1u);
    EXPECT_TRUE(view.messageBoxTexts[0].ends_with(
        L"No macro could be read from it whole, so Padwright starts with an empty macro set."));
}

// A "settings.ini" that no reader takes is the user's to look into, like a damaged one: kept
// aside, said, and the program starts with an empty set instead of waiting on it.
TEST_F(MainDialogTest, ASettingsFileThatIsNoRegularFileOrTooLargeIsKeptAside)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        std::wstring why;
    };
    std::unique_ptr<testsupport::NamedPipe> pipe;
    const Case cases[] = {
        {"a named pipe",
         [&] {
             std::filesystem::create_directories(SettingsFile().parent_path());
             pipe = std::make_unique<testsupport::NamedPipe>(SettingsFile());
         },
         L"it is not a regular file"},
        {"a sparse file larger than any set",
         [&] { testsupport::MakeSparseFile(SettingsFile(), 5ull << 30); },
         L"it is larger than 512 MB, far more than any such file holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dlg.reset();
        view = FakeMainDialogView {};
        std::filesystem::remove_all(DataFolder("Settings"));
        std::filesystem::create_directories(DataFolder("Settings"));
        c.make();
        Start();
        EXPECT_TRUE(dlg->m_MacroSet.devices.empty());
        const auto aside = DataFolder("Settings") / "settings.ini.damaged";
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(aside)));
        EXPECT_EQ(view.messageBoxTexts,
                  std::vector<std::wstring> {L"The macro set file \"" + SettingsFile().wstring()
                                             + L"\" could not be read: " + c.why + L". It has been kept as \""
                                             + aside.wstring()
                                             + L"\". No macro could be read from it whole, so Padwright starts "
                                               L"with an empty macro set."});
    }
    EXPECT_FALSE(pipe->ReaderWasReleased()) << "the pipe was opened";
}

TEST_F(MainDialogTest, DamagedSettingsFileThatCannotBeKeptAsideIsNeverWrittenOver)
{
    const std::vector<std::uint8_t> damaged = {2, 0, 0, 0};
    WriteFile(SettingsFile(), damaged);
    // Every name the file could be kept under is taken.
    WriteFile(DataFolder("Settings") / "settings.ini.damaged", {});
    for (int n = 2; n <= 100; ++n)
        WriteFile(DataFolder("Settings") / ("settings.ini.damaged-" + std::to_string(n)), {});
    Start();

    ASSERT_EQ(view.messageBoxTexts.size(), 1u);
    EXPECT_NE(view.messageBoxTexts[0].find(L"will not write over it"), std::wstring::npos);
    // Said at start: a change that cannot be saved adds nothing.
    EXPECT_FALSE(dlg->SaveSettingsFile());
    ui.RunPending();
    EXPECT_EQ(view.messageBoxTexts.size(), 1u);

    // Quit does not end the program with the changes unsaved.
    view.messageBoxAnswers.push_back(MessageBoxAnswer::Yes);
    dlg->OnBnClickedQuit();
    EXPECT_FALSE(view.endResult);
    ASSERT_EQ(view.messageBoxTexts.size(), 3u);
    EXPECT_TRUE(view.messageBoxTexts[2].starts_with(L"The macro set could not be saved")) << view.messageBoxTexts[2];
    EXPECT_EQ(ReadFile(SettingsFile()), damaged);
}

// A file that is there but cannot be read may be whole: the user's only copy of the macros must
// not be replaced by the empty set the program starts with. A link that points at itself cannot
// be opened even by root, as a file without read permission cannot by its owner.
TEST_F(MainDialogTest, ASettingsFileThatCannotBeOpenedIsNeverWrittenOver)
{
    std::filesystem::create_directories(SettingsFile().parent_path());
    std::filesystem::create_symlink(SettingsFile().filename(), SettingsFile());
    Start();

    EXPECT_TRUE(dlg->m_MacroSet.devices.empty());
    EXPECT_EQ(view.messageBoxTexts,
              std::vector<std::wstring> {L"The macro set file \"" + SettingsFile().wstring()
                                         + L"\" could not be read: it could not be opened or read. Padwright "
                                           L"starts with an empty macro set and will not write over the file: "
                                           L"changes to the macro set are not saved. Make the file readable (check "
                                           L"its permissions) or move it away, then start Padwright again."});
    // Said at start: a change that cannot be saved adds nothing, and the file stays.
    EXPECT_FALSE(dlg->SaveSettingsFile());
    ui.RunPending();
    EXPECT_EQ(view.messageBoxTexts.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_symlink(SettingsFile()));
    EXPECT_FALSE(std::filesystem::exists(DataFolder("Settings") / "settings.ini.damaged"));
}

TEST_F(MainDialogTest, ASaveThatFailsIsToldOncePerFailingStreakAndQuitStays)
{
    WriteFile(SettingsFile(), HandWrittenSettingsFile());
    Start();
    // A folder in the file's place: every save fails, as on a full disk.
    std::filesystem::remove(SettingsFile());
    std::filesystem::create_directory(SettingsFile());

    for (int change = 0; change < 3; ++change)
        EXPECT_FALSE(dlg->SaveSettingsFile());
    EXPECT_TRUE(view.messageBoxTexts.empty());  // not while the change's handler runs
    ui.RunPending();
    ASSERT_EQ(view.messageBoxTexts.size(), 1u);
    EXPECT_TRUE(view.messageBoxTexts[0].starts_with(L"The macro set could not be saved to \"" + SettingsFile().wstring()
                                                    + L"\" (Is a directory)."))
        << view.messageBoxTexts[0];

    view.messageBoxAnswers.push_back(MessageBoxAnswer::Yes);
    dlg->OnBnClickedQuit();
    EXPECT_FALSE(view.endResult);
    ASSERT_EQ(view.messageBoxTexts.size(), 3u);
    EXPECT_NE(view.messageBoxTexts[2].find(L"Padwright keeps running"), std::wstring::npos);
    EXPECT_TRUE(view.messageBoxTexts[2].ends_with(L"Exit in the notification area's menu ends Padwright without saving."));

    // A save that works ends the streak: the next failure is told again.
    std::filesystem::remove(SettingsFile());
    EXPECT_TRUE(dlg->SaveSettingsFile());
    std::filesystem::remove(SettingsFile());
    std::filesystem::create_directory(SettingsFile());
    EXPECT_FALSE(dlg->SaveSettingsFile());
    ui.RunPending();
    EXPECT_EQ(view.messageBoxTexts.size(), 4u);

    std::filesystem::remove(SettingsFile());
    view.messageBoxAnswers.push_back(MessageBoxAnswer::Yes);
    dlg->OnBnClickedQuit();
    EXPECT_EQ(view.endResult, IDOK);
    CMacroSet written;
    platform::Archive ar(ReadFile(SettingsFile()), "settings.ini");
    written.Serialize(ar);
    ASSERT_EQ(written.devices.size(), 2u);
    EXPECT_EQ(written.devices[0]->macros.size(), 3u);
}

TEST_F(MainDialogTest, StartRemovesTheLeftoversOfInterruptedSavesOnly)
{
    const std::vector<std::string> leftovers = {"Settings/.padwright-a1B2c3", "Sets/.padwright-ZZZZZZ",
                                                "Files/.padwright-000000", "Match/.padwright-x9x9x9"};
    const std::vector<std::string> kept = {"Settings/.padwright-a1B2c",   "Settings/.padwright-a1B2c3d",
                                           "Settings/padwright-a1B2c3",   "Settings/.padwright-a1.2c3",
                                           "Settings/notes.txt",          "Other/.padwright-a1B2c3"};
    const auto padwright = home.Path() / "Documents" / "Padwright";
    for (const auto& name : leftovers)
        WriteFile(padwright / name, {1});
    for (const auto& name : kept)
        WriteFile(padwright / name, {1});
    WriteFile(home.Path() / "Documents" / ".padwright-a1B2c3", {1});
    std::filesystem::create_directories(padwright / "Scripts" / ".padwright-folder");

    Start();
    for (const auto& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(padwright / name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(std::filesystem::exists(padwright / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(home.Path() / "Documents" / ".padwright-a1B2c3"));
    EXPECT_TRUE(std::filesystem::is_directory(padwright / "Scripts" / ".padwright-folder"));
}

TEST_F(MainDialogTest, DamagedFunctionLibraryIsReportedAtStartAndKeptAside)
{
    const auto library = DataFolder("Scripts") / "internal.func";
    const std::vector<std::uint8_t> damaged = {5, 'x', ' ', '=', ' ', '1', 1, 0, 0};
    WriteFile(library, damaged);
    Start();
    EXPECT_EQ(dlg->m_Basic.GetLibrarySource(), "");
    EXPECT_EQ(ReadFile(DataFolder("Scripts") / "internal.func.damaged"), damaged);
    EXPECT_FALSE(std::filesystem::exists(library));
    ASSERT_EQ(view.messageBoxTexts.size(), 1u);
    EXPECT_TRUE(view.messageBoxTexts[0].starts_with(L"The user function library \"" + library.wstring()
                                                    + L"\" could not be read"))
        << view.messageBoxTexts[0];

    // The next start has no library and says nothing.
    dlg.reset();
    view = FakeMainDialogView {};
    Start();
    EXPECT_TRUE(view.messageBoxTexts.empty());
}

TEST_F(MainDialogTest, AFunctionLibraryLargerThanAnyIsReportedWithTheBound)
{
    const auto library = DataFolder("Scripts") / "internal.func";
    std::filesystem::create_directories(library.parent_path());
    testsupport::MakeSparseFile(library, CBasic::kMaxLibraryFileBytes + 1);
    Start();
    ASSERT_EQ(view.messageBoxTexts.size(), 1u);
    EXPECT_TRUE(view.messageBoxTexts[0].starts_with(
        L"The user function library \"" + library.wstring()
        + L"\" could not be read: it is larger than 64 MB, far more than any such file holds, so the macros"))
        << view.messageBoxTexts[0];
    EXPECT_TRUE(std::filesystem::exists(DataFolder("Scripts") / "internal.func.damaged"));
}
