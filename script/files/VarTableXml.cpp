#include "script/files/VarTableXml.h"

#include "script/builtins/BasicBuiltins.h"


namespace {

constexpr char kLineEnd[] = "\r\n";

struct Reference {
    const char* character;
    const char* escaped;
};

// Escaping goes down this table and unescaping up it: "&" is escaped first, so that the
// references made after it are not escaped again, and unescaped last, so that text a decoding
// produced is never decoded again. A CR LF and a lone LF both become "&#13;&#10;"; a lone CR
// stays as it is.
constexpr Reference kReferences[] = {
    {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"'", "&apos;"}, {"\"", "&quot;"}, {"\r\n", "&#13;&#10;"},
    {"\n", "&#13;&#10;"},
};
constexpr Reference kDecodedReferences[] = {
    {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"'", "&apos;"}, {"\"", "&quot;"}, {"\r", "&#13;"}, {"\n", "&#10;"},
};

std::string Escaped(std::string text)
{
    UncountedPace pace;
    for (const Reference& reference : kReferences)
        text = ReplaceAll(std::move(text), reference.character, reference.escaped, pace);
    return text;
}

std::string Unescaped(std::string text, TextPace& pace)
{
    for (auto reference = std::rbegin(kDecodedReferences); reference != std::rend(kDecodedReferences); ++reference)
        text = ReplaceAll(std::move(text), reference->escaped, reference->character, pace);
    return text;
}

std::string TypeWord(int type)
{
    switch (type) {
    case VAR_INT:
        return "INTEGER";
    case VAR_FLOAT:
        return "FLOAT";
    case VAR_STRING:
        return "STRING";
    default:
        return "REFERENCE";
    }
}

std::string ValueText(const _Variable& value)
{
    return value.type == VAR_STRING ? Escaped(value.text) : value.Format();
}

std::string WithoutNameNoise(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        if (c != '=' && c != ' ' && c != '"' && c != '\'')
            out += c;
    }
    return out;
}

}  // namespace

std::string FormatVariableXml(const std::string& name, const _Variable& value)
{
    return "\t\t<var name=\"" + name + "\">" + kLineEnd + "\t\t\t<type>" + TypeWord(value.type) + "</type>" +
           kLineEnd + "\t\t\t<value>" + ValueText(value) + "</value>" + kLineEnd + "\t\t</var>" + kLineEnd;
}

std::string CBasic::BuildVarTableXml() const
{
    std::string xml = std::string("<?xml version=\"1.0\"?>") + kLineEnd + "<variables>" + kLineEnd;
    xml += std::string("\t<global>") + kLineEnd;
    for (const auto& [name, value] : m_Variables) {
        if (VariableTable::IsGlobalName(name))
            xml += FormatVariableXml(name, value);
    }
    xml += std::string("\t</global>") + kLineEnd + "\t<local>" + kLineEnd;
    for (const auto& [name, value] : m_Variables) {
        if (!VariableTable::IsGlobalName(name))
            xml += FormatVariableXml(name, value);
    }
    xml += std::string("\t</local>") + kLineEnd + "</variables>";
    return xml;
}

void CBasic::ParseVarTableXml(const std::string& text)
{
    // Views that move on through the text: every element is read once, nothing is cut off.
    std::string_view rest = text;
    std::string_view body = ExtractBetween(rest, "<variables>", "</variables>");
    LongWork longWork(*this);
    for (std::string_view element = ExtractBetween(body, "<var ", "</var>"); !element.empty();
         element = ExtractBetween(body, "<var ", "</var>")) {
        longWork.Step();
        const std::string name = WithoutNameNoise(ExtractBetween(element, "name", ">"));
        std::string_view forType = element;
        std::string_view forValue = element;
        const std::string typeWord = UpperCased(ExtractBetween(forType, "<type>", "</type>"));
        const std::string valueText(ExtractBetween(forValue, "<value>", "</value>"));
        if (name.empty())
            continue;

        _Variable value;
        value.type = typeWord == "REFERENCE" ? VAR_REFERENCE
                     : typeWord == "STRING"  ? VAR_STRING
                     : typeWord == "FLOAT"   ? VAR_FLOAT
                                             : VAR_INT;
        value.iValue = ParseLong(valueText);
        value.fValue = ParseFloat(valueText);
        if (value.type == VAR_REFERENCE)
            value.text = valueText;
        else if (value.type == VAR_STRING)
            value.text = Unescaped(valueText, longWork);
        value.bInitialised = 1;
        m_Variables.Set(name, std::move(value));
    }
}
