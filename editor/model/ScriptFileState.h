// What the script editor's file commands keep between them: the file name the Save chooser
// proposes, the form the next save writes (the form of the last file loaded), and the script
// parked while the User Library is edited. Opening a file that cannot be read changes none of
// it, so a later Save never writes over a file the user did not get to see.
#pragma once

#include "editor/model/ScriptFile.h"

#include <optional>
#include <string>
#include <string_view>

class CScriptFileState {
public:
    // The text of the file, remembering its name and form; nothing, and nothing changed, when
    // it cannot be read, and the error (when asked for) says why.
    std::optional<std::wstring> Open(const std::wstring& path, platform::FileReadError* error = nullptr);
    // Loads a text that is not the user's file (the start text): its form counts for the next
    // save, the proposed name stays.
    std::optional<std::wstring> Load(const std::wstring& path, platform::FileReadError* error = nullptr);
    // Writes the text in the form of the last load; the chosen name is proposed next time
    // either way. False when the file could not be written, which is then unchanged; the error
    // (when asked for) says why.
    bool Save(const std::wstring& path, std::wstring_view text, std::error_code* error = nullptr);
    // New: the chooser proposes no name; the form stays.
    void ForgetFileName() { m_strFileName.clear(); }

    // The script set aside while the User Library takes the editor: kept here, in memory, with
    // the form it was loaded in, and given back once.
    void Park(std::wstring text);
    bool HasParked() const { return m_Parked.has_value(); }
    std::optional<std::wstring> TakeParked();

    const std::wstring& FileName() const { return m_strFileName; }
    ScriptFileEncoding Encoding() const { return m_Encoding; }

private:
    struct Parked {
        std::wstring text;
        ScriptFileEncoding encoding;
    };

    std::wstring m_strFileName;  // without its folder
    ScriptFileEncoding m_Encoding = ScriptFileEncoding::Narrow;
    std::optional<Parked> m_Parked;
};
