// Printable forms of tokens, for the interpreter's messages and the debugger.
#include "script/tokens/BasicTokenizer.h"

#include "platform/files/NumberText.h"
#include "script/tokens/BasicTokenTables.h"

#include <cmath>
#include <optional>

namespace {

std::string QuotedByte(int code) { return std::string{'\'', static_cast<char>(code & 0xFF), '\''}; }

// The forms the printable texts share: operators, line and text ends, words, strings and
// numbers.
std::optional<std::string> CommonForm(int code, const std::string& text, double value)
{
    if (tokentables::IsOperator(code))
        return std::string(tokentables::OperatorText(code));
    switch (code) {
    case TT_EOL: return "EOL";
    case TT_EOF: return "EOF";
    case TT_WORD:
    case TT_STRING: return text;
    case TT_INTEGER:
    case TT_REAL: return platform::FormatFixed(value);
    default: return std::nullopt;
    }
}

}  // namespace

std::string CBasicTokenizer::GetTokenText()
{
    return CommonForm(m_nCurrentToken, TokenText(), m_dValue).value_or(QuotedByte(m_nCurrentToken));
}

std::string CBasicTokenizer::DescribeToken() const
{
    const int code = m_nCurrentToken;
    if (code == KW_BREAKPOINT_ON || code == KW_BREAKPOINT_OFF)
        return "<newline>";
    if (auto form = CommonForm(code, TokenText(), m_dValue))
        return *form;
    if (code >= 0)
        return QuotedByte(code);
    const std::string_view keyword = tokentables::KeywordWord(code);
    if (keyword.empty())
        return platform::CFormat(" ( %d )", code);
    return " '" + std::string(keyword) + "'";
}

std::string TokenClassName(int code)
{
    if (tokentables::IsOperator(code))
        return std::string(tokentables::OperatorText(code));
    switch (code) {
    case TT_EOL: return "EOL";
    case TT_STRING: return "string";
    case TT_WORD: return "word";
    case TT_REAL:
    case TT_INTEGER: return "number";
    case TT_EOF: return "EOF";
    default: return QuotedByte(code);
    }
}

std::string TokenToSource(int code, const std::string& text, double value)
{
    if (tokentables::IsOperator(code))
        return std::string(tokentables::OperatorText(code));
    switch (code) {
    case TT_EOL: return "EOL";
    case TT_EOF: return "EOF";
    case TT_STRING: return '"' + text + '"';
    case TT_REAL: return platform::FormatFixed(value);
    // The value cut to a whole number; "%.0f" of it, as the values of integer literals
    // may lie beyond the int range.
    case TT_INTEGER: return platform::CFormat("%.0f", std::trunc(value) + 0.0);
    default: break;
    }
    if (code >= 0 && code <= 255)
        return std::string(1, static_cast<char>(code));
    return text;
}
