// The macro set files: "settings.ini", read at start and written after every change, and the
// "*.kbset" files of Save, Load and the Swap Macro Set command. A file is read whole into a
// set of its own first, so that the set in memory changes only when the whole file was read.
#include "core/engine/PadwrightDlg.h"

#include "platform/files/Archive.h"
#include "platform/files/FileIo.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/UserDiffData.h"

#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr wchar_t kSetFileFilter[] = L"Keyboard Macro Set (*.kbset)|*.kbset||";
constexpr wchar_t kSetFileExtension[] = L"*.kbset";

std::filesystem::path FileSystemPath(const std::wstring& path)
{
    return platform::WideToNarrow(path);
}

enum class SetFileRead { Loaded, Unreadable, Damaged };

// Reads the whole file into the set; on anything but Loaded the set may hold part of it.
SetFileRead ReadMacroSetFile(const std::wstring& path, CMacroSet& into)
{
    auto bytes = platform::ReadWholeFile(FileSystemPath(path));
    if (!bytes)
        return SetFileRead::Unreadable;
    try {
        platform::Archive ar(std::move(*bytes), platform::WideToNarrow(path));
        into.Serialize(ar);
    } catch (const platform::ArchiveException&) {
        return SetFileRead::Damaged;
    }
    return SetFileRead::Loaded;
}

bool WriteMacroSetFile(const std::wstring& path, CMacroSet& set)
{
    platform::Archive ar;
    set.Serialize(ar);
    return platform::WriteFileAtomically(FileSystemPath(path), ar.Bytes());
}

// Moves a damaged file to the first free name of "<name>.damaged", "<name>.damaged-2", ...
// Renamed rather than copied: it cannot fail half-way, and the next start does not find the
// same damage again.
std::optional<std::wstring> KeepDamagedFileAside(const std::wstring& path)
{
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::wstring aside = path + L".damaged";
        if (attempt > 1)
            aside += L"-" + std::to_wstring(attempt);
        std::error_code error;
        if (std::filesystem::exists(FileSystemPath(aside), error) || error)
            continue;
        std::filesystem::rename(FileSystemPath(path), FileSystemPath(aside), error);
        return error ? std::nullopt : std::optional(aside);
    }
    return std::nullopt;
}

FileDialogRequest SetFileDialog(FileDialogKind kind, const wchar_t* title, const wchar_t* fileName)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    // The file name part only serves to form the path of the "Sets" folder.
    request.folder = GetFolderPart(CUserDiffData(L"Padwright", L"Sets").GetDataPath(L"test"));
    request.fileName = fileName;
    request.filter = kSetFileFilter;
    request.defaultExtension = kSetFileExtension;
    return request;
}

}  // namespace

std::wstring CPadwrightDlg::SettingsFilePath()
{
    return CUserDiffData(L"Padwright", L"Settings").GetDataPath(kSettingsFileName);
}

bool CPadwrightDlg::SaveSettingsFile()
{
    if (!m_bMayWriteSettingsFile)
        return false;
    return WriteMacroSetFile(SettingsFilePath(), m_MacroSet);
}

bool CPadwrightDlg::LoadSettingsFile()
{
    const std::wstring path = SettingsFilePath();
    CMacroSet loaded;
    switch (ReadMacroSetFile(path, loaded)) {
    case SetFileRead::Loaded:
        m_MacroSet.devices = std::move(loaded.devices);
        return true;
    case SetFileRead::Unreadable:
        return false;
    case SetFileRead::Damaged:
        break;
    }

    // Whatever the next change writes must not take the place of the only copy of the
    // user's macros.
    const std::optional<std::wstring> aside = KeepDamagedFileAside(path);
    std::wstring message = L"The macro set file \"" + path + L"\" could not be read completely.";
    if (aside) {
        message += L" It has been kept as \"" + *aside + L"\", and Padwright starts with an empty macro set.";
    } else {
        m_bMayWriteSettingsFile = false;
        message += L" It could not be kept aside under a new name, so Padwright will not write over it: "
                   L"changes to the macro set are not saved until the file is moved away.";
    }
    View().MessageBox(message, MessageBoxButtons::Ok);
    return false;
}

void CPadwrightDlg::ReplaceMacroSet(CMacroSet& loaded)
{
    AllLedsOff();
    // The macro waiting for a recording belongs to the old set.
    m_pRecordingTarget = nullptr;
    m_MacroSet.devices = std::move(loaded.devices);
    EnumerateMidiDevices(1);
    FillDeviceLists();
    FillMacroList();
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
    switch (ReadMacroSetFile(*path, loaded)) {
    case SetFileRead::Loaded:
        // Only in memory: "settings.ini" takes the loaded set at the next change.
        ReplaceMacroSet(loaded);
        return;
    case SetFileRead::Unreadable:
        return;
    case SetFileRead::Damaged:
        View().MessageBox(L"The macro set file \"" + *path + L"\" could not be read completely; the macro set "
                          L"stays as it was.",
                          MessageBoxButtons::Ok);
        return;
    }
}

void CPadwrightDlg::LoadSwapSet(const std::wstring& path)
{
    CMacroSet loaded;
    if (ReadMacroSetFile(path, loaded) != SetFileRead::Loaded)
        return;
    ReplaceMacroSet(loaded);
    // The swapped set is the one the next start loads.
    SaveSettingsFile();
}

int64_t CPadwrightDlg::OnLoadSwapSet(const platform::WindowMessage& message)
{
    // The player sends the swap path with the message; one that arrives after the window
    // went is dropped.
    if (m_pView)
        LoadSwapSet(message.text);
    return 0;
}
