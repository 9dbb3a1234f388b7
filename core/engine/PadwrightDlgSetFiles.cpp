// The macro set files: "settings.ini", read at start and written after every change, and the
// "*.kbset" files of Save, Load and the Swap Macro Set command. A file is read whole into a
// set of its own first, so that the set in memory changes only when the whole file was read;
// only a damaged "settings.ini" gives at start what it holds whole, once it has been kept aside.
// The user function library is checked at start the same way.
#include "core/engine/PadwrightDlg.h"

#include "core/model/RecordFile.h"
#include "platform/files/Archive.h"
#include "platform/files/FileIo.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/UserDiffData.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr wchar_t kSetFileFilter[] = L"Keyboard Macro Set (*.kbset)|*.kbset||";
constexpr wchar_t kSetFileExtension[] = L"*.kbset";
constexpr wchar_t kLibraryFileName[] = L"internal.func";

std::filesystem::path FileSystemPath(const std::wstring& path)
{
    return platform::WideToNarrow(path);
}

// The large-set benchmark's set of 2,048 macros with a compiled script in each is 21 MB: this
// leaves room for sets many times that size.
constexpr std::uint64_t kMaxMacroSetFileBytes = 512ull << 20;

// Reads the whole file into the set (see ReadRecordFile).
RecordFileRead ReadMacroSetFile(const std::wstring& path, CMacroSet& into, platform::FileReadError* error = nullptr)
{
    return ReadRecordFile(path, kMaxMacroSetFileBytes, [&](platform::Archive& ar) { into.Serialize(ar); }, error);
}

// Why a set file was refused, as the end of a sentence.
std::wstring RefusalText(platform::FileReadError error)
{
    return platform::FileReadErrorText(error, kMaxMacroSetFileBytes);
}

// The set goes to the file block by block as it is stored: a large set needs no buffer of its
// whole size, whose fresh pages would cost more than the storing itself.
bool WriteMacroSetFile(const std::wstring& path, CMacroSet& set, std::error_code* error = nullptr)
{
    return platform::WriteFileAtomically(
        FileSystemPath(path),
        [&set](const platform::FileByteSink& sink) {
            platform::Archive ar(sink);
            set.Serialize(ar);
            ar.Flush();
        },
        error);
}

std::size_t CountMacros(const CMacroSet& set)
{
    std::size_t count = 0;
    for (const auto& device : set.devices)
        count += device->macros.size();
    return count;
}

std::wstring MacrosBackText(std::size_t count)
{
    if (count == 0)
        return L"No macro could be read from it whole, so Padwright starts with an empty macro set.";
    if (count == 1)
        return L"The 1 macro read from it whole has been loaded.";
    return L"The " + std::to_wstring(count) + L" macros read from it whole have been loaded.";
}

FileDialogRequest SetFileDialog(FileDialogKind kind, const wchar_t* title, const wchar_t* fileName)
{
    return FileDialogRequest::InUserFolder(kind, title, L"Sets", fileName, kSetFileFilter, kSetFileExtension);
}

}  // namespace

std::wstring CPadwrightDlg::SettingsFilePath()
{
    return CUserDiffData(L"Padwright", L"Settings").GetDataPath(kSettingsFileName);
}

std::wstring CPadwrightDlg::WriteSettingsFile()
{
    if (!m_bMayWriteSettingsFile)
        return L"the file there could not be read, and is not written over";
    std::error_code error;
    if (WriteMacroSetFile(SettingsFilePath(), m_MacroSet, &error))
        return {};
    return platform::NarrowToWide(error.message());
}

bool CPadwrightDlg::SaveSettingsFile()
{
    const std::wstring failure = WriteSettingsFile();
    if (failure.empty()) {
        m_bSaveFailureTold = false;
        return true;
    }
    // Once per failing streak: a full disk must not bring a box with every change.
    if (!m_bSaveFailureTold) {
        m_bSaveFailureTold = true;
        TellUserLater(L"The macro set could not be saved to \"" + SettingsFilePath() + L"\" (" + failure
                      + L"). Your changes are kept while Padwright runs, but they are not in the file. Padwright "
                        L"tries again at every change, and tells you again only after a save has worked.");
    }
    return false;
}

bool CPadwrightDlg::LoadSettingsFile()
{
    const std::wstring path = SettingsFilePath();
    CMacroSet loaded;
    platform::FileReadError error = platform::FileReadError::Unreadable;
    const RecordFileRead read = ReadMacroSetFile(path, loaded, &error);
    if (read == RecordFileRead::Unreadable && error == platform::FileReadError::Missing)
        return false;
    if (read == RecordFileRead::Unreadable) {
        // The file is there but cannot be read now (no permission, an input/output error): it
        // may well be whole, so it stays where it is, and nothing is written in its place.
        m_bMayWriteSettingsFile = false;
        m_bSaveFailureTold = true;
        View().MessageBox(L"The macro set file \"" + path + L"\" could not be read: " + RefusalText(error)
                              + L". Padwright starts with an empty macro set and will not write over the file: changes "
                                L"to the macro set are not saved. Make the file readable (check its permissions) or "
                                L"move it away, then start Padwright again.",
                          MessageBoxButtons::Ok);
        return false;
    }
    m_MacroSet.devices = std::move(loaded.devices);
    if (read == RecordFileRead::Loaded)
        return true;

    // Whatever the next change writes must not take the place of the only copy of the
    // user's macros.
    const auto aside = platform::KeepFileAside(FileSystemPath(path));
    std::wstring message = L"The macro set file \"" + path + L"\" could not be read"
                           + (read == RecordFileRead::Refused ? L": " + RefusalText(error) : L" completely") + L".";
    if (aside) {
        message += L" It has been kept as \"" + platform::NarrowToWide(aside->string()) + L"\".";
    } else {
        m_bMayWriteSettingsFile = false;
        // The user hears of it now; a change that cannot be saved adds no second box.
        m_bSaveFailureTold = true;
        message += L" It could not be kept aside under a new name, so Padwright will not write over it: "
                   L"changes to the macro set are not saved until the file is moved away.";
    }
    View().MessageBox(message + L" " + MacrosBackText(CountMacros(m_MacroSet)), MessageBoxButtons::Ok);
    return true;
}

void CPadwrightDlg::RemoveLeftoversOfInterruptedSaves()
{
    // Every folder the program writes its files into with the safe writer.
    const std::wstring base = CUserDiffData(L"Padwright", L"").GetDataFolder();
    for (const wchar_t* folder : {L"Settings", L"Sets", L"Macros", L"Temp", L"Match", L"Scripts", L"Files"})
        platform::RemoveLeftoverTemporaryFiles(FileSystemPath(base + L"/" + folder));
}

void CPadwrightDlg::ReplaceMacroSet(CMacroSet& loaded, bool save)
{
    if (m_pEditedMacro) {
        // The macro editor works on a macro of the old set: the new one comes when it closes.
        m_pWaitingSet = std::make_unique<CMacroSet>();
        m_pWaitingSet->devices = std::move(loaded.devices);
        m_bWaitingSetSaves = m_bWaitingSetSaves || save;
        return;
    }
    AllLedsOff();
    // The macro waiting for a recording belongs to the old set.
    m_pRecordingTarget = nullptr;
    m_MacroSet.devices = std::move(loaded.devices);
    EnumerateMidiDevices(1);
    FillDeviceLists();
    FillMacroList();
    // The swapped set is the one the next start loads.
    if (save)
        SaveSettingsFile();
}

void CPadwrightDlg::OnBnClickedSaveSet()
{
    const auto path = View().RunFileDialog(SetFileDialog(FileDialogKind::Save, L"Save Set", L""));
    if (!path)
        return;
    if (!WriteMacroSetFile(*path, m_MacroSet))
        View().MessageBox(L"The macro set could not be saved to \"" + *path + L"\".", MessageBoxButtons::Ok);
}

void CPadwrightDlg::OnBnClickedLoadSet()
{
    const auto path = View().RunFileDialog(SetFileDialog(FileDialogKind::Open, L"Load Set", kSetFileExtension));
    if (!path)
        return;
    CMacroSet loaded;
    platform::FileReadError error = platform::FileReadError::Unreadable;
    switch (ReadMacroSetFile(*path, loaded, &error)) {
    case RecordFileRead::Loaded:
        // Only in memory: "settings.ini" takes the loaded set at the next change.
        ReplaceMacroSet(loaded, false);
        return;
    case RecordFileRead::Unreadable:
        return;
    case RecordFileRead::Refused:
        View().MessageBox(L"The macro set file \"" + *path + L"\" could not be read: " + RefusalText(error)
                              + L". The macro set stays as it was.",
                          MessageBoxButtons::Ok);
        return;
    case RecordFileRead::Damaged:
        View().MessageBox(L"The macro set file \"" + *path + L"\" could not be read completely; the macro set "
                          L"stays as it was.",
                          MessageBoxButtons::Ok);
        return;
    }
}

void CPadwrightDlg::LoadSwapSet(const std::wstring& path)
{
    CMacroSet loaded;
    platform::FileReadError error = platform::FileReadError::Unreadable;
    switch (ReadMacroSetFile(path, loaded, &error)) {
    case RecordFileRead::Loaded:
        break;
    case RecordFileRead::Unreadable:
        TellUserLater(L"The Swap Macro Set command could not open the macro set file \"" + path
                      + L"\"; the macro set stays as it was.");
        return;
    case RecordFileRead::Refused:
        TellUserLater(L"The Swap Macro Set command could not use the macro set file \"" + path + L"\": "
                      + RefusalText(error) + L". The macro set stays as it was.");
        return;
    case RecordFileRead::Damaged:
        TellUserLater(L"The Swap Macro Set command could not use the macro set file \"" + path
                      + L"\": it could not be read completely. The macro set stays as it was.");
        return;
    }
    ReplaceMacroSet(loaded, true);
}

int64_t CPadwrightDlg::OnLoadSwapSet(const platform::WindowMessage& message)
{
    // The player sends the swap path with the message; one that arrives after the window
    // went is dropped.
    if (m_pView)
        LoadSwapSet(message.text);
    return 0;
}

void CPadwrightDlg::CheckFunctionLibrary()
{
    // The interpreter reads the per-user library before the program's own copy; when that file
    // is there and the library did not load, the file is damaged or cannot be read.
    CUserDiffData scripts(L"Padwright", L"Scripts");
    const std::wstring path = scripts.GetDataPath(kLibraryFileName);
    if (m_bLibraryLoaded || !FileExists(path))
        return;
    std::error_code error;
    if (std::filesystem::is_directory(FileSystemPath(path), error))
        return;
    // A file refused for its kind or its size is told of as such.
    platform::FileReadError readError = platform::FileReadError::Unreadable;
    const bool refused = !platform::FileReader::Open(FileSystemPath(path), CBasic::kMaxLibraryFileBytes, &readError)
                         && platform::IsRefusedFile(readError);
    const std::wstring why =
        refused ? L": " + platform::FileReadErrorText(readError, CBasic::kMaxLibraryFileBytes) : L"";
    const auto aside = platform::KeepFileAside(FileSystemPath(path));
    std::wstring message = L"The user function library \"" + path + L"\" could not be read" + why
                           + L", so the macros and scripts that call its functions do nothing.";
    if (aside) {
        message += L" It has been kept as \"" + platform::NarrowToWide(aside->string())
                   + L"\"; the next library saved from the script editor takes its place.";
        // The program's own copy, when there is one, serves until then.
        m_Basic.LoadFunctionLibrary(L"Padwright", L"Scripts");
    } else {
        message += L" It could not be kept aside under a new name: move it away before the script editor saves "
                   L"a new library over it.";
    }
    View().MessageBox(message, MessageBoxButtons::Ok);
}
