// What the interpreter offers the windows around it: values typed into the variables view, the
// names the script editor colours, the token list a Script command keeps, and key names.
#include "script/interpreter/Basic.h"

#include "platform/files/NumberText.h"
#include "platform/files/TextEncoding.h"
#include "script/interpreter/BasicNumbers.h"
#include "script/builtins/KeyNames.h"

namespace {

std::string WithoutOuterQuotes(const std::string& text)
{
    const std::size_t first = text.find_first_not_of('"');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of('"') - first + 1);
}

float TextToFloat(const std::string& text)
{
    return scriptmath::DoubleToFloat(platform::ParseDouble(text).value_or(0.0));
}

template <typename Map>
void AppendNames(const Map& map, std::vector<std::wstring>* names)
{
    for (const auto& entry : map)
        names->push_back(platform::NarrowToWide(entry.first));
}

}  // namespace

bool CBasic::SetVariableFromText(std::string name, std::string text)
{
    if (name.empty() || text.empty())
        return false;

    // An existing variable keeps its type and its initialised mark.
    const auto found = m_Variables.find(name);
    if (found != m_Variables.end()) {
        _Variable& variable = found->second;
        switch (variable.type) {
        case VAR_INT:
            variable.iValue = platform::ParseIntSaturating(text);
            break;
        case VAR_FLOAT:
            variable.fValue = TextToFloat(text);
            break;
        case VAR_STRING:
            variable.text = WithoutOuterQuotes(text);
            break;
        default:
            break;
        }
        return true;
    }

    if (name == "MIDInote") {
        m_nMIDINote = platform::ParseIntSaturating(text);
    } else if (name == "MIDIvalue") {
        m_nMIDIValue = platform::ParseIntSaturating(text);
    } else if (name == "OUTPUT") {
        m_strOutput = WithoutOuterQuotes(text);
    } else if (name == "SETTIMEOUT_MS") {
        m_nTimeout = static_cast<std::uint32_t>(platform::ParseIntSaturating(text));
    } else {
        _Variable value;
        if (text[0] == '"') {
            value.type = VAR_STRING;
            value.text = WithoutOuterQuotes(text);
        } else {
            const int whole = platform::ParseIntSaturating(text);
            const float number = TextToFloat(text);
            if (static_cast<float>(whole) == number) {
                value.type = VAR_INT;
                value.iValue = whole;
            } else {
                value.type = VAR_FLOAT;
                value.fValue = number;
            }
        }
        value.bInitialised = 1;
        m_Variables.Set(name, std::move(value));
    }
    return true;
}

void CBasic::ListConstants(std::vector<std::wstring>* names) const { AppendNames(m_Constants, names); }

void CBasic::ListScriptFunctions(std::vector<std::wstring>* names) const { AppendNames(m_Functions, names); }

void CBasic::ListLibraryFunctions(std::vector<std::wstring>* names) const { AppendNames(m_LibraryFunctions, names); }

void CBasic::CopyCompiledTokens(CBasicTokenizer* dest)
{
    // Break points belong to the editor session, never to a stored Script command.
    m_Tokenizer.DisableBreakPoints();
    dest->ClearTokens();
    if (m_Tokenizer.IsListInUse())
        dest->CopyTokenList(&m_Tokenizer);
}

int CBasic::KeyNameToCode(std::string name) { return ::KeyNameToCode(std::move(name)); }

std::string CBasic::KeyCodeToName(std::uint16_t code) { return ::KeyCodeToName(code); }
