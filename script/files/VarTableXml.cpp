#include "script/files/VarTableXml.h"

#include "script/builtins/BasicBuiltins.h"


namespace {

struct Reference {
    const char* character;
    const char* escaped;
};

// Reading decodes these references in the reverse order of the table, "&" last, so that text a
// decoding produced is never decoded again.
constexpr Reference kDecodedReferences[] = {
    {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"'", "&apos;"}, {"\"", "&quot;"}, {"\r", "&#13;"}, {"\n", "&#10;"},
};

// What the character of a text value at `at` is written as, when it is not written as itself.
// Each character is looked at once, so no reference is ever escaped again. A CR LF and a lone LF
// both become "&#13;&#10;"; a lone CR stays as it is.
std::string_view EscapeAt(std::string_view text, std::size_t at, std::size_t* used)
{
    *used = 1;
    switch (text[at]) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\'': return "&apos;";
    case '"': return "&quot;";
    case '\n': return "&#13;&#10;";
    case '\r':
        if (at + 1 < text.size() && text[at + 1] == '\n') {
            *used = 2;
            return "&#13;&#10;";
        }
        return {};
    default: return {};
    }
}

// A walk over a text for its escaped form: each run of plain characters and each reference goes
// to emit in order, and the walk counts its work a piece at a time, so that a long text can be
// ended while it is measured or written.
template <typename Emit>
void WalkEscaped(std::string_view text, TextPace& pace, Emit emit)
{
    std::size_t plainFrom = 0;
    std::size_t counted = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t used = 1;
        const std::string_view reference = EscapeAt(text, at, &used);
        if (!reference.empty()) {
            emit(text.substr(plainFrom, at - plainFrom));
            emit(reference);
            plainFrom = at + used;
        }
        at += used;
        if (at - counted >= TextPace::kPiece) {
            emit(text.substr(plainFrom, at - plainFrom));
            plainFrom = at;
            pace.Step(at - counted);
            counted = at;
        }
    }
    emit(text.substr(plainFrom));
    pace.Step(text.size() - counted);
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

// The four lines of one variable element, each ending in CR LF, handed to emit in pieces.
template <typename Emit>
void WalkVariableXml(const std::string& name, const _Variable& value, TextPace& pace, Emit emit)
{
    emit("\t\t<var name=\"");
    emit(name);
    emit("\">\r\n\t\t\t<type>");
    emit(TypeWord(value.type));
    emit("</type>\r\n\t\t\t<value>");
    if (value.type == VAR_STRING)
        WalkEscaped(value.text, pace, emit);
    else
        emit(value.Format());
    emit("</value>\r\n\t\t</var>\r\n");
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

std::string CBasic::BuildVarTableXml()
{
    LongWork work(*this);
    const auto walkTable = [&](auto emit) {
        emit("<?xml version=\"1.0\"?>\r\n<variables>\r\n\t<global>\r\n");
        for (const bool global : {true, false}) {
            if (!global)
                emit("\t</global>\r\n\t<local>\r\n");
            for (const auto& [name, value] : m_Variables) {
                work.Step();
                if (VariableTable::IsGlobalName(name) == global)
                    WalkVariableXml(name, value, work, emit);
            }
        }
        emit("\t</local>\r\n</variables>");
    };
    // Measured first and then written into its full room: a table of long texts never grows its
    // text by copying all of it again.
    std::uint64_t size = 0;
    walkTable([&](std::string_view piece) { size += piece.size(); });
    std::string xml;
    TextPace::Reserve(xml, size);
    walkTable([&](std::string_view piece) { xml.append(piece); });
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
