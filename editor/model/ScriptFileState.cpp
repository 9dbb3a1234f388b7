#include "editor/model/ScriptFileState.h"

#include "platform/files/UserDiffData.h"

std::optional<std::wstring> CScriptFileState::Load(const std::wstring& path, platform::FileReadError* error)
{
    std::optional<ScriptFileText> file = ReadScriptFile(path, error);
    if (!file)
        return std::nullopt;
    // An empty file says nothing about its form.
    if (file->encoding)
        m_Encoding = *file->encoding;
    return std::move(file->text);
}

std::optional<std::wstring> CScriptFileState::Open(const std::wstring& path, platform::FileReadError* error)
{
    std::optional<std::wstring> text = Load(path, error);
    if (text)
        m_strFileName = GetFileNamePart(path);
    return text;
}

bool CScriptFileState::Save(const std::wstring& path, std::wstring_view text, std::error_code* error)
{
    m_strFileName = GetFileNamePart(path);
    return WriteScriptFile(path, text, m_Encoding, error);
}

void CScriptFileState::Park(std::wstring text)
{
    m_Parked = Parked{std::move(text), m_Encoding};
}

std::optional<std::wstring> CScriptFileState::TakeParked()
{
    if (!m_Parked)
        return std::nullopt;
    m_Encoding = m_Parked->encoding;
    std::wstring text = std::move(m_Parked->text);
    m_Parked.reset();
    return text;
}
