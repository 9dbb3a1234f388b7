// The keyword and two-character operator tables of the script tokenizer, shared by its
// scanner and by the printable forms of tokens.
#pragma once

#include "script/tokens/BasicTokenizer.h"

#include <iterator>
#include <string_view>

namespace tokentables {

struct Keyword {
    std::string_view word;
    int code;
};

// In code order, -10 downwards; -14 is not used. Keep the count in the assert below.
inline constexpr Keyword kKeywords[] = {
    {"print", KW_PRINT},
    {"input", KW_INPUT},
    {"if", KW_IF},
    {"then", KW_THEN},
    {"endif", KW_ENDIF},
    {"for", KW_FOR},
    {"next", KW_NEXT},
    {"to", KW_TO},
    {"goto", KW_GOTO},
    {"gosub", KW_GOSUB},
    {"return", KW_RETURN},
    {"end", KW_END},
    {"else", KW_ELSE},
    {"trace", KW_TRACE},
    {"println", KW_PRINTLN},
    {"break", KW_BREAK},
    {"continue", KW_CONTINUE},
    {"declare", KW_DECLARE},
    {"bRkPtY", KW_BREAKPOINT_ON},
    {"bRkPtN", KW_BREAKPOINT_OFF},
    {"function", KW_FUNCTION},
    {"#const", KW_CONST},
    {"#define", KW_DEFINE},
};
static_assert(std::size(kKeywords) == 23, "one entry per keyword code from -10 to -33 but -14");

constexpr bool KeywordsInCodeOrder()
{
    for (std::size_t i = 1; i < std::size(kKeywords); ++i)
        if (kKeywords[i].code >= kKeywords[i - 1].code)
            return false;
    return kKeywords[0].code == KW_PRINT && kKeywords[std::size(kKeywords) - 1].code == KW_DEFINE;
}
static_assert(KeywordsInCodeOrder());

// The keyword code of a word (case-sensitive), 0 when it is none.
inline int FindKeyword(std::string_view word)
{
    for (const Keyword& keyword : kKeywords)
        if (keyword.word == word)
            return keyword.code;
    return 0;
}

// The word of a keyword code, empty when no keyword has it.
inline std::string_view KeywordWord(int code)
{
    for (const Keyword& keyword : kKeywords)
        if (keyword.code == code)
            return keyword.word;
    return {};
}

// Indexed by OP_GE - code. Both spellings of inequality read back as "<>".
inline constexpr std::string_view kOperatorTexts[] = {">=", "<=", "==", "<>", "<<", ">>"};
static_assert(std::size(kOperatorTexts) == OP_GE - OP_SHR + 1);

inline bool IsOperator(int code) { return code <= OP_GE && code >= OP_SHR; }
inline std::string_view OperatorText(int code) { return kOperatorTexts[OP_GE - code]; }

// The pairs of stream tokens that form an operator.
struct OperatorPair {
    int first;
    int second;
    int code;
};

inline constexpr OperatorPair kOperatorPairs[] = {
    {'<', '=', OP_LE}, {'<', '>', OP_NE}, {'<', '<', OP_SHL}, {'>', '=', OP_GE},
    {'>', '>', OP_SHR}, {'=', '=', OP_EQ}, {'!', '=', OP_NE},
};

}  // namespace tokentables
