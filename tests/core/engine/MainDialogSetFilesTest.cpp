// Save, Load and swap of macro set files, and the macro list they fill.
#include "tests/core/engine/MainDialogFixture.h"

#include "core/engine/WindowMessages.h"
#include "platform/files/Archive.h"
#include "tests/support/RefusedFiles.h"

namespace {

// A set of one device with the given macro names.
std::vector<std::uint8_t> SetFile(std::initializer_list<const wchar_t*> names)
{
    ArchiveBytes file;
    file.Int(1).Text(L"Pads#000100020003").Text(L"Pads").Int(0).Int(0).Text(L"Pads").Int(-1);
    file.Int(static_cast<int>(names.size()));
    int trigger = 36;
    for (const wchar_t* name : names)
        file.Text(name).Int(trigger++).Int(30).Text(L"Note").Int(0).Int(254).Int(0).Int(0).Int(3).Int(0).Int(0);
    file.Int(0).Int(0);
    return file.bytes;
}

std::vector<std::wstring> MacroNames(const FakeGridList& list)
{
    std::vector<std::wstring> names;
    for (const auto& row : list.rows)
        names.push_back(row.text[0]);
    return names;
}

}  // namespace

TEST_F(MainDialogTest, SaveWritesTheSetToTheChosenFileOnly)
{
    WriteFile(SettingsFile(), SetFile({L"A", L"B"}));
    Start();
    const auto chosen = DataFolder("Sets") / "mine.kbset";
    view.fileDialogAnswers.push_back(chosen.wstring());
    dlg->OnBnClickedSaveSet();

    ASSERT_EQ(view.fileDialogRequests.size(), 1u);
    const FileDialogRequest& request = view.fileDialogRequests[0];
    EXPECT_EQ(request.kind, FileDialogKind::Save);
    EXPECT_EQ(request.title, L"Save Set");
    EXPECT_EQ(request.folder, DataFolder("Sets").wstring());
    EXPECT_EQ(request.fileName, L"");
    EXPECT_EQ(request.filter, L"Keyboard Macro Set (*.kbset)|*.kbset||");
    EXPECT_EQ(request.defaultExtension, L"*.kbset");
    EXPECT_EQ(ReadFile(chosen), SetFile({L"A", L"B"}));
    EXPECT_TRUE(view.messageBoxTexts.empty());
}

TEST_F(MainDialogTest, SaveThatCannotWriteSaysSo)
{
    Start();
    view.fileDialogAnswers.push_back((home.Path() / "missing-folder" / "x.kbset").wstring());
    dlg->OnBnClickedSaveSet();
    ASSERT_EQ(view.messageBoxTexts.size(), 1u);
    EXPECT_TRUE(view.messageBoxTexts[0].starts_with(L"The macro set could not be saved")) << view.messageBoxTexts[0];
}

TEST_F(MainDialogTest, LoadReplacesTheSetInMemoryOnly)
{
    WriteFile(SettingsFile(), SetFile({L"Old"}));
    const auto other = DataFolder("Sets") / "other.kbset";
    WriteFile(other, SetFile({L"New 1", L"New 2"}));
    Start();

    view.fileDialogAnswers.push_back(other.wstring());
    dlg->OnBnClickedLoadSet();
    const FileDialogRequest& request = view.fileDialogRequests.at(0);
    EXPECT_EQ(request.kind, FileDialogKind::Open);
    EXPECT_EQ(request.title, L"Load Set");
    EXPECT_EQ(request.fileName, L"*.kbset");
    EXPECT_EQ(MacroNames(MacroList()), (std::vector<std::wstring> {L"New 1", L"New 2"}));
    EXPECT_EQ(ReadFile(SettingsFile()), SetFile({L"Old"}));

    // The next saving action makes the loaded set the file's.
    dlg->SaveSettingsFile();
    EXPECT_EQ(ReadFile(SettingsFile()), SetFile({L"New 1", L"New 2"}));
}

TEST_F(MainDialogTest, LoadThatIsCancelledMissingOrDamagedChangesNothing)
{
    WriteFile(SettingsFile(), SetFile({L"Kept"}));
    auto damaged = SetFile({L"X", L"Y"});
    damaged.resize(damaged.size() - 12);
    const auto damagedPath = DataFolder("Sets") / "damaged.kbset";
    WriteFile(damagedPath, damaged);
    Start();
    dlg->m_pRecordingTarget = dlg->m_MacroSet.devices[0]->macros[0].get();

    view.fileDialogAnswers.push_back(std::nullopt);
    view.fileDialogAnswers.push_back((DataFolder("Sets") / "gone.kbset").wstring());
    view.fileDialogAnswers.push_back(damagedPath.wstring());
    for (int attempt = 0; attempt < 3; ++attempt)
        dlg->OnBnClickedLoadSet();

    EXPECT_EQ(MacroNames(MacroList()), std::vector<std::wstring> {L"Kept"});
    EXPECT_NE(dlg->m_pRecordingTarget, nullptr);
    ASSERT_EQ(view.messageBoxTexts.size(), 1u);  // only the damaged file is worth a word
    EXPECT_NE(view.messageBoxTexts[0].find(L"damaged.kbset"), std::wstring::npos);
    EXPECT_EQ(ReadFile(damagedPath), damaged);
}

TEST_F(MainDialogTest, SwapLoadsTheSetAndMakesItTheSettingsFile)
{
    WriteFile(SettingsFile(), SetFile({L"Before"}));
    const auto swap = DataFolder("Sets") / "swap.kbset";
    WriteFile(swap, SetFile({L"After"}));
    Start();
    dlg->m_pRecordingTarget = dlg->m_MacroSet.devices[0]->macros[0].get();

    // A swap naming a missing file changes nothing, and says so once the swap has returned.
    EXPECT_EQ(dlg->SendMessage(Message(WM_LOAD_SWAP_SET, (DataFolder("Sets") / "none.kbset").wstring())), 0);
    EXPECT_EQ(MacroNames(MacroList()), std::vector<std::wstring> {L"Before"});
    EXPECT_TRUE(view.messageBoxTexts.empty());
    ui.RunPending();
    ASSERT_EQ(view.messageBoxTexts.size(), 1u);
    EXPECT_EQ(view.messageBoxTexts[0], L"The Swap Macro Set command could not open the macro set file \""
                                           + (DataFolder("Sets") / "none.kbset").wstring()
                                           + L"\"; the macro set stays as it was.");

    // From the player thread, which waits for the answer.
    std::optional<int64_t> answer;
    std::thread player([&] { answer = dlg->SendMessage(Message(WM_LOAD_SWAP_SET, swap.wstring())); });
    while (!ui.RunPending())
        std::this_thread::yield();
    player.join();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(MacroNames(MacroList()), std::vector<std::wstring> {L"After"});
    EXPECT_EQ(ReadFile(SettingsFile()), SetFile({L"After"}));
    EXPECT_EQ(dlg->m_pRecordingTarget, nullptr);  // it belonged to the old set
}

TEST_F(MainDialogTest, ASetFileWithBytesAfterItsSetIsRefusedByLoadAndSwap)
{
    WriteFile(SettingsFile(), SetFile({L"Kept"}));
    std::vector<std::uint8_t> trailing = SetFile({L"X"});
    trailing.push_back(0);
    // Random bytes often begin with a count below zero, which reads no device at all.
    std::vector<std::uint8_t> garbage = {0x9C, 0xF1, 0xE3, 0xB7, 0x20, 0x41, 0x07, 0x00};
    for (int i = 0; i < 992; ++i)
        garbage.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    const auto trailingPath = DataFolder("Sets") / "trailing.kbset";
    const auto garbagePath = DataFolder("Sets") / "garbage.kbset";
    WriteFile(trailingPath, trailing);
    WriteFile(garbagePath, garbage);
    Start();

    view.fileDialogAnswers = {trailingPath.wstring(), garbagePath.wstring()};
    dlg->OnBnClickedLoadSet();
    dlg->OnBnClickedLoadSet();
    dlg->SendMessage(Message(WM_LOAD_SWAP_SET, trailingPath.wstring()));
    dlg->SendMessage(Message(WM_LOAD_SWAP_SET, garbagePath.wstring()));
    ui.RunPending();

    EXPECT_EQ(MacroNames(MacroList()), std::vector<std::wstring> {L"Kept"});
    EXPECT_EQ(ReadFile(SettingsFile()), SetFile({L"Kept"}));
    ASSERT_EQ(view.messageBoxTexts.size(), 4u);
    EXPECT_NE(view.messageBoxTexts[0].find(L"trailing.kbset\" could not be read completely"), std::wstring::npos);
    EXPECT_NE(view.messageBoxTexts[1].find(L"garbage.kbset\" could not be read completely"), std::wstring::npos);
    EXPECT_EQ(view.messageBoxTexts[3], L"The Swap Macro Set command could not use the macro set file \""
                                           + garbagePath.wstring()
                                           + L"\": it could not be read completely. The macro set stays as it was.");
}

// Neither a chosen file nor a swap path may block the window or fill the memory: pipes and
// devices are not read, nor are files larger than any set.
TEST_F(MainDialogTest, LoadAndSwapRefuseWhatIsNoRegularFileOrTooLarge)
{
    WriteFile(SettingsFile(), SetFile({L"Kept"}));
    std::filesystem::create_directories(DataFolder("Sets"));
    testsupport::NamedPipe pipe(DataFolder("Sets") / "pipe.kbset");
    ASSERT_TRUE(pipe.Made());
    const auto huge = testsupport::MakeSparseFile(DataFolder("Sets") / "huge.kbset", (512ull << 20) + 1);
    const std::wstring notAFile = L"it is not a regular file";
    const std::pair<std::filesystem::path, std::wstring> cases[] = {
        {pipe.Path(), notAFile},
        {testsupport::kEndlessDevice, notAFile},
        {huge, L"it is larger than 512 MB, far more than any such file holds"},
    };
    Start();
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path.string());
        view.messageBoxTexts.clear();
        view.fileDialogAnswers.push_back(path.wstring());
        dlg->OnBnClickedLoadSet();
        dlg->SendMessage(Message(WM_LOAD_SWAP_SET, path.wstring()));
        ui.RunPending();
        EXPECT_EQ(view.messageBoxTexts,
                  (std::vector<std::wstring> {
                      L"The macro set file \"" + path.wstring() + L"\" could not be read: " + why
                          + L". The macro set stays as it was.",
                      L"The Swap Macro Set command could not use the macro set file \"" + path.wstring() + L"\": "
                          + why + L". The macro set stays as it was."}));
        EXPECT_EQ(MacroNames(MacroList()), std::vector<std::wstring> {L"Kept"});
        EXPECT_EQ(ReadFile(SettingsFile()), SetFile({L"Kept"}));
    }
    EXPECT_FALSE(pipe.ReaderWasReleased()) << "the pipe was opened";
}

TEST_F(MainDialogTest, ASetFileOfACountBelowZeroAloneIsAnEmptySet)
{
    WriteFile(SettingsFile(), SetFile({L"Old"}));
    const auto path = DataFolder("Sets") / "negative.kbset";
    WriteFile(path, {0xFB, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    Start();
    view.fileDialogAnswers.push_back(path.wstring());
    dlg->OnBnClickedLoadSet();
    EXPECT_TRUE(MacroList().rows.empty());
    EXPECT_TRUE(view.messageBoxTexts.empty());
}
