// Built-ins of script data files (SaveString, LoadString, SaveVarTable, LoadVarTable) and the
// file access they share, which also records the last written file's folder for the editor.
#include "script/builtins/BasicBuiltins.h"

#include "platform/files/TextEncoding.h"
#include "platform/files/UserDiffData.h"
#include "script/files/ScriptTextFile.h"

namespace {

// Names longer than this are refused before any file is touched.
constexpr std::size_t kMaxFileNameLength = 260;

constexpr char kSaveNameTooLong[] =
    "SaveString: check the file name, it is too long. Syntax: SaveString(string, FILENAME)";
constexpr char kLoadNameTooLong[] = "LoadString: check the file name, it is too long. Syntax: LoadString(FILENAME)";

const std::string& CheckedFileName(CBasic& basic, const _Variable& name, const char* tooLong)
{
    if (name.text.size() > kMaxFileNameLength)
        basic.RaiseError(BASIC_ERR_SCRIPT, tooLong);
    return name.text;
}

}  // namespace

int CBasic::AccessUserFile(std::string* text, const std::string& name, bool write)
{
    const ScriptFileTarget target = ResolveScriptFile(name, write, m_strFileFolderApp, m_strFileFolderSub);
    if (!target.error.empty())
        RaiseError(BASIC_ERR_SCRIPT, target.error);
    if (write) {
        // Recorded before the write, so that a failed write still names its folder.
        m_strLastFileFolder = target.folder;
        if (!WriteScriptTextFile(target.path, *text))
            return 0;
        m_bFileWritten = true;
        return 1;
    }
    std::string refusal;
    std::optional<std::string> read = ReadScriptTextFile(target.path, &refusal);
    // A file the script cannot have is no error of the script, but the console says why.
    if (!refusal.empty())
        Warning("The file " + platform::WideToNarrow(target.path) + " is not read: " + refusal);
    if (!read)
        return 0;
    *text = std::move(*read);
    return 1;
}

std::wstring CBasic::GetFileFolderPath()
{
    return CUserDiffData(m_strFileFolderApp, m_strFileFolderSub).GetDataFolder();
}

void BuiltInSaveString(CBasic& basic, BuiltInCall& call)
{
    const std::string& name = CheckedFileName(basic, call.args[1], kSaveNameTooLong);
    std::string text = call.args[0].text;
    SetInt(call.out, basic.AccessUserFile(&text, name, true));
}

void BuiltInLoadString(CBasic& basic, BuiltInCall& call)
{
    const std::string& name = CheckedFileName(basic, call.args[0], kLoadNameTooLong);
    std::string text;
    if (basic.AccessUserFile(&text, name, false) == 0)
        text.clear();
    SetString(call.out, std::move(text));
}

void BuiltInSaveVarTable(CBasic& basic, BuiltInCall& call)
{
    const std::string& name = CheckedFileName(basic, call.args[0], kSaveNameTooLong);
    std::string text = basic.BuildVarTableXml();
    SetInt(call.out, basic.AccessUserFile(&text, name, true));
}

void BuiltInLoadVarTable(CBasic& basic, BuiltInCall& call)
{
    const std::string& name = CheckedFileName(basic, call.args[0], kLoadNameTooLong);
    std::string text;
    const int read = basic.AccessUserFile(&text, name, false);
    if (read == 0)
        text.clear();
    basic.ParseVarTableXml(text);
    SetInt(call.out, read);
}
