// Tokens as short readable texts, so that token streams and compiled lists can be compared
// with one expected line: "w:x" word, "i:10" integer, "r:1.5" real, "s:abc" string (bytes
// outside printable ASCII as \xHH), "EOL", "EOF", "'+'" a printable byte, "#233" another
// byte, keywords as their word and operators as their text.
#pragma once

#include "script/tokens/BasicTokenizer.h"

#include <charconv>
#include <map>
#include <string>

namespace tokentest {

inline std::string NumberText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

inline std::string EscapedBytes(const std::string& bytes)
{
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 32 && byte < 127) {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

inline std::string RenderToken(int code, const std::string& text, double value)
{
    // Written out here rather than taken from the tokenizer, so that a wrong table shows.
    static const std::map<int, std::string> kNames = {
        {-10, "print"}, {-11, "input"}, {-12, "if"}, {-13, "then"}, {-15, "endif"},
        {-16, "for"}, {-17, "next"}, {-18, "to"}, {-19, "goto"}, {-20, "gosub"},
        {-21, "return"}, {-22, "end"}, {-23, "else"}, {-24, "trace"}, {-25, "println"},
        {-26, "break"}, {-27, "continue"}, {-28, "declare"}, {-29, "bRkPtY"}, {-30, "bRkPtN"},
        {-31, "function"}, {-32, "#const"}, {-33, "#define"}, {-50, ">="}, {-51, "<="},
        {-52, "=="}, {-53, "<>"}, {-54, "<<"}, {-55, ">>"},
    };
    switch (code) {
    case TT_WORD: return "w:" + text;
    case TT_STRING: return "s:" + EscapedBytes(text);
    case TT_INTEGER: return "i:" + NumberText(value);
    case TT_REAL: return "r:" + NumberText(value);
    case TT_EOL: return "EOL";
    case TT_EOF: return "EOF";
    default: break;
    }
    if (code >= 32 && code < 127)
        return std::string{'\'', static_cast<char>(code), '\''};
    if (code >= 0)
        return "#" + std::to_string(code);
    const auto name = kNames.find(code);
    return name != kNames.end() ? name->second : "?" + std::to_string(code);
}

// Every token of a compiled list, separated by blanks; with lines, each followed by "@line".
inline std::string RenderList(const CBasicTokenizer& tokenizer, bool withLines = false)
{
    std::string out;
    for (const auto& token : tokenizer.m_Tokens) {
        if (!out.empty())
            out += ' ';
        out += RenderToken(token.type, token.text, token.value);
        if (withLines)
            out += "@" + std::to_string(token.line);
    }
    return out;
}

}  // namespace tokentest
