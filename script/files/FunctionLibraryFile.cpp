// The user function library and its file "internal.func": the library's source text, its
// function table and its compiled token list, so that the library is ready without a compile.
//
//   narrow string   source text
//   int32           n, the number of function records
//   n records       narrow string name; int32 body position, line, parameter count;
//                   10 narrow strings, the parameter names; int32 mark 255
//   token list      int32 valid flag, int32 count, the token records
//   int32           end mark 255
//
// Marks are written as 255 and never checked when reading.
#include "script/interpreter/Basic.h"

#include "platform/files/Archive.h"
#include "platform/files/FileIo.h"
#include "platform/files/TextEncoding.h"
#include "platform/files/UserDiffData.h"

#include <new>

namespace {

constexpr wchar_t kLibraryFile[] = L"internal.func";
constexpr std::int32_t kMark = 255;

}  // namespace

bool CBasic::LoadFunctionLibrary(const std::wstring& app, const std::wstring& sub)
{
    m_strLibraryApp = app;
    m_strLibrarySub = sub;
    const std::wstring path = CUserDiffData(app, sub).FindFile(kLibraryFile);
    if (path.empty())
        return false;
    const std::string file = platform::WideToNarrow(path);
    auto bytes = platform::ReadWholeFile(file, kMaxLibraryFileBytes);
    if (!bytes)
        return false;

    // Read into temporaries: a damaged file leaves the library as it was.
    std::string source;
    std::unordered_map<std::string, _RecursiveFunction> functions;
    CBasicTokenizer tokens;
    try {
        platform::Archive ar(std::move(*bytes), file);
        source = ar.ReadNarrowString();
        const std::int32_t count = ar.ReadInt32();
        for (std::int32_t i = 0; i < count; ++i) {
            _RecursiveFunction entry;
            entry.name = ar.ReadNarrowString();
            entry.position = ar.ReadInt32();
            entry.line = ar.ReadInt32();
            entry.nParams = ar.ReadInt32();
            for (std::string& parameter : entry.paramNames)
                parameter = ar.ReadNarrowString();
            ar.ReadInt32();
            functions[entry.name] = std::move(entry);
        }
        tokens.SerializeTokens(ar);
        ar.ReadInt32();
    } catch (const platform::ArchiveException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }

    m_strLibrarySource = std::move(source);
    m_LibraryFunctions = std::move(functions);
    m_LibraryTokenizer = std::move(tokens);
    ForgetPlainWords();
    return true;
}

void CBasic::MakeFunctionLibrary(const std::string& source)
{
    m_strLibrarySource = source;
    m_LibraryFunctions = m_Functions;
    ForgetPlainWords();
}

bool CBasic::SaveFunctionLibrary()
{
    if (m_strLibraryApp.empty())
        return false;
    const std::wstring path = CUserDiffData(m_strLibraryApp, m_strLibrarySub).GetDataPath(kLibraryFile);
    if (path.empty())
        return false;

    platform::Archive ar;
    ar.WriteNarrowString(m_strLibrarySource);
    ar.WriteInt32(static_cast<std::int32_t>(m_LibraryFunctions.size()));
    for (const auto& [name, entry] : m_LibraryFunctions) {
        ar.WriteNarrowString(name);
        ar.WriteInt32(entry.position);
        ar.WriteInt32(entry.line);
        ar.WriteInt32(entry.nParams);
        for (const std::string& parameter : entry.paramNames)
            ar.WriteNarrowString(parameter);
        ar.WriteInt32(kMark);
    }
    m_LibraryTokenizer.SerializeTokens(ar);
    ar.WriteInt32(kMark);
    return platform::WriteFileAtomically(platform::WideToNarrow(path), ar.Bytes());
}
