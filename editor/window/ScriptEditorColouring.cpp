// Names of the script coloured in the text: constants and defines, the script's functions, and
// the User Library's functions. A coloured name stays coloured until it is removed by name or
// by colour, also after its declaration is gone.
#include "editor/window/ScriptEditor.h"

#include "editor/text/ScriptTextCtrl.h"
#include "platform/files/TextEncoding.h"
#include "script/interpreter/Basic.h"

#include <string_view>

namespace {

constexpr std::uint32_t kConstantColour = 0xFF00EE;
constexpr std::uint32_t kScriptFunctionColour = 0x02378E;
constexpr std::uint32_t kLibraryFunctionColour = 0x0046DE;

std::wstring Trimmed(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

// Every name that follows the tag up to the next blank.
std::vector<std::wstring> NamesAfterTag(const std::wstring& text, std::wstring_view tag)
{
    std::vector<std::wstring> names;
    for (std::size_t hit = text.find(tag); hit != std::wstring::npos; hit = text.find(tag, hit + tag.size() + 2)) {
        const std::size_t start = hit + tag.size();
        const std::size_t blank = text.find(L' ', start);
        if (blank == std::wstring::npos)
            break;
        names.push_back(text.substr(start, blank - start));
    }
    return names;
}

}  // namespace

int CScriptEditor::ColourNamesInText(const std::wstring& text)
{
    int constants = 0;
    for (std::wstring_view tag : {std::wstring_view(L"#const "), std::wstring_view(L"#define ")}) {
        for (const std::wstring& name : NamesAfterTag(text, tag)) {
            m_pEditCtrl->SetWordColor(platform::WideToNarrow(name), kConstantColour);
            ++constants;
        }
    }
    if (m_bUserLibraryMode)
        return constants;
    // A function declared on the very first line is not found: the tag begins with a line feed.
    constexpr std::wstring_view kFunction = L"\nfunction ";
    int functions = 0;
    for (std::size_t hit = text.find(kFunction); hit != std::wstring::npos; hit = text.find(kFunction, hit + 1)) {
        const std::size_t start = hit + kFunction.size();
        const std::size_t open = text.find(L'(', start);
        if (open == std::wstring::npos)
            break;
        m_pEditCtrl->SetWordColor(platform::WideToNarrow(Trimmed(text.substr(start, open - start))), kScriptFunctionColour);
        ++functions;
    }
    return functions;
}

void CScriptEditor::ColourCompiledNames()
{
    std::vector<std::wstring> constants;
    m_pBasic->ListConstants(&constants);
    m_pBasic->m_Tokenizer.ListDefines(&constants);
    for (const std::wstring& name : constants)
        m_pEditCtrl->SetWordColor(platform::WideToNarrow(name), kConstantColour);
    if (!m_bUserLibraryMode) {
        std::vector<std::wstring> functions;
        m_pBasic->ListScriptFunctions(&functions);
        for (const std::wstring& name : functions)
            m_pEditCtrl->SetWordColor(platform::WideToNarrow(name), kScriptFunctionColour);
    }
    m_pEditCtrl->Refresh();
}

void CScriptEditor::ColourLibraryFunctions()
{
    std::vector<std::wstring> functions;
    m_pBasic->ListLibraryFunctions(&functions);
    for (const std::wstring& name : functions)
        m_pEditCtrl->SetWordColor(platform::WideToNarrow(name), kLibraryFunctionColour);
}
