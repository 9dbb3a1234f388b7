// The per-user folder tree: <Documents>/<product folder>/<sub-folder>, and the path helpers every
// file operation of the program goes through. Names handed in lose their folder parts, so a file
// opened through these paths never leaves its sub-folder.
//
// Documents is the folder `xdg-user-dir DOCUMENTS` names: XDG_DOCUMENTS_DIR from
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset), else ~/Documents.
// A few files ("internal.func", "empty.script") may also ship with the program in a sub-folder
// of the folder that holds the executable (/proc/self/exe), e.g. build/app/Scripts; FindFile
// looks there when the per-user file is missing.
#pragma once

#include <string>

class CUserDiffData {
public:
    // Creates <Documents>/<appFolder> and <Documents>/<appFolder>/<subFolder> when missing, so
    // a caller may write into the folder at once.
    CUserDiffData(std::wstring appFolder, std::wstring subFolder);

    // The Documents folder, looked up once per object.
    std::wstring GetDocumentsPath();
    // <Documents>/<app>/<sub>, or <Documents>/<app> for an empty sub-folder; no trailing "/".
    std::wstring GetDataFolder();
    // Creates both folder levels when missing; returns <Documents>/<app>/<sub> (with a trailing
    // "/" for an empty sub-folder).
    std::wstring CreateDataFolder();
    // GetDataFolder() + "/" + the name's file part.
    std::wstring GetDataPath(const std::wstring& name);
    // <folder of the executable>/<sub>.
    std::wstring GetProgramSubFolder();
    std::wstring GetProgramSubPath(const std::wstring& name);
    // The per-user file when it exists, else the program's own copy when that exists, else "".
    std::wstring FindFile(const std::wstring& name);

private:
    // The Documents folder without a trailing separator: the start of every per-user path.
    std::wstring GetBaseFolder();

    std::wstring m_strAppFolder;
    std::wstring m_strSubFolder;
    std::wstring m_strDocumentsPath;
};

// True when something (a file or a folder) exists at the path; false for "".
bool FileExists(const std::wstring& path);
// The text after the last "/" or "\" (all of it when there is none). "." and ".." are not file
// names and give "".
std::wstring GetFileNamePart(const std::wstring& path);
// The text before the last "/" or "\" (all of it when there is none), without a trailing
// separator; "/" for a name directly under the root.
std::wstring GetFolderPart(const std::wstring& path);
// Removes one trailing "/" or "\".
std::wstring RemoveTrailingBackslash(const std::wstring& path);
