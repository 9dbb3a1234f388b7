// The script tokenizer: turns a script text into the compiled token list the interpreter walks,
// and serves that list token by token. Adds two-character operators, keywords, line markers,
// "#define" substitution and raw strings to the stream tokenizer. A Script command keeps its
// compiled list in one of these, and the macro files store it (SerializeTokens).
#pragma once

#include "script/tokens/SharedTokenArray.h"
#include "script/tokens/StringATokenizer.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Keyword codes. -14 is not used. "bRkPtY" and "bRkPtN" are the line markers written at the
// start of every line before a compile: a marker, then the line's 0-based index.
constexpr int KW_PRINT = -10;
constexpr int KW_INPUT = -11;
constexpr int KW_IF = -12;
constexpr int KW_THEN = -13;
constexpr int KW_ENDIF = -15;
constexpr int KW_FOR = -16;
constexpr int KW_NEXT = -17;
constexpr int KW_TO = -18;
constexpr int KW_GOTO = -19;
constexpr int KW_GOSUB = -20;
constexpr int KW_RETURN = -21;
constexpr int KW_END = -22;
constexpr int KW_ELSE = -23;
constexpr int KW_TRACE = -24;
constexpr int KW_PRINTLN = -25;
constexpr int KW_BREAK = -26;
constexpr int KW_CONTINUE = -27;
constexpr int KW_DECLARE = -28;
constexpr int KW_BREAKPOINT_ON = -29;   // "bRkPtY": the line has a break point
constexpr int KW_BREAKPOINT_OFF = -30;  // "bRkPtN"
constexpr int KW_FUNCTION = -31;
constexpr int KW_CONST = -32;
constexpr int KW_DEFINE = -33;

// Two-character operators.
constexpr int OP_GE = -50;   // ">="
constexpr int OP_LE = -51;   // "<="
constexpr int OP_EQ = -52;   // "=="
constexpr int OP_NE = -53;   // "!=" and "<>"
constexpr int OP_SHL = -54;  // "<<"
constexpr int OP_SHR = -55;  // ">>"

// A token kind for messages: an operator's text, "EOL", "string", "word", "number", "EOF",
// else the code's low byte between single quotes.
std::string TokenClassName(int code);

// A source-like form of one token: an operator's text, "EOL", a string between double quotes,
// "%f" of a real, the integer value of an integer, "EOF", a byte as itself, else the text.
std::string TokenToSource(int code, const std::string& text, double value);

class CBasicTokenizer : public CStringATokenizer {
public:
    CBasicTokenizer();
    // Copies carry the whole state: text, token list and its valid flag, position and defines.
    CBasicTokenizer(const CBasicTokenizer& other);
    CBasicTokenizer& operator=(const CBasicTokenizer& other);
    CBasicTokenizer(CBasicTokenizer&&) noexcept = default;
    CBasicTokenizer& operator=(CBasicTokenizer&&) noexcept = default;
    ~CBasicTokenizer() override = default;

    // Replaces the source text; the list stays as it is (a copied list is paired with its
    // text this way).
    void SetText(const std::string& text);
    // Replaces the list by the compile of the text. The list index, the current line and the
    // scanner's state stay as they were, so a paused run resumes at the same token index.
    void Compile(const std::string& text);

    // The next token, from the list when it is in use, else from the scanner; stored in
    // m_nCurrentToken and returned.
    int Next();
    // The next token from the list. Skips TT_EOL while line ends are not significant; past the
    // end of the list it returns TT_EOF and changes nothing.
    int NextListToken();
    // The next token as Next() gives it, for the interpreter's runs: a list token's text stays
    // in the list instead of being copied to m_strToken (TokenText() reads it), so a read from
    // the list copies nothing.
    int Read()
    {
        if (m_bTokenPushedBack) {
            m_bTokenPushedBack = 0;
            return m_nCurrentToken;
        }
        const SharedTokenArray& tokens = m_Tokens;
        const auto index = static_cast<std::size_t>(m_nListIndex);  // a negative index fails the test
        if (m_bListValid && m_bListMode && index < tokens.size()) {
            const _Token& token = tokens[index];
            if (token.type != TT_EOL || m_bEolSignificant) {
                ServeInPlace(token, m_nListIndex++);
                return m_nCurrentToken;
            }
        }
        return ReadSlowly();
    }
    // Whether the current text is kept in the list, where it stays put while further tokens
    // are read (m_strToken changes with every read from the scanner).
    bool TextStaysPut() const { return m_nTextIndex >= 0; }
    // The list index of the current token when it was served from the list, else -1.
    int CurrentListIndex() const { return m_nTextIndex; }
    // The text of the current token, wherever it is kept.
    const std::string& TokenText() const
    {
        if (m_nTextIndex >= 0 && static_cast<std::size_t>(m_nTextIndex) < m_Tokens.size())
            return std::as_const(m_Tokens)[m_nTextIndex].text;
        return m_strToken;
    }
    // The next token from the scanner, with operators and keywords.
    int NextToken() override;
    // The next read returns m_nCurrentToken again (one token deep).
    void PushBack() override;

    // Printable forms of the current token, for messages.
    std::string GetTokenText() override;
    std::string DescribeToken() const;
    // The rest of the current line as source text, each token followed by a blank; the
    // position does not move.
    std::string GetRestOfLine() const;

    // The index of the next token in the list (the scanner's token start without a list).
    int GetPosition() const;
    // Moves to a list index (and the scanner to that character offset); the line becomes 1
    // and the scanner's give-back is dropped. m_bTokenPushedBack is left alone.
    void SetPosition(int pos);
    // Moves on to a later list index as if every token before it had been read: the token
    // before it becomes the current token. For 0 < pos <= the list's size while the list is in
    // use and no token is given back.
    void SkipTo(int pos)
    {
        m_nListIndex = pos;
        ServeInPlace(std::as_const(m_Tokens)[pos - 1], pos - 1);
    }
    // Puts the tokenizer at its first token for a fresh run: list index 0, scanner at 0, line
    // 1, both give-back flags off, look-ahead a blank.
    void Rewind();
    // The list is served (valid, list mode on, not empty).
    bool IsListInUse() const { return m_bListValid && m_bListMode && !m_Tokens.empty(); }

    // Deletes every token; the list becomes invalid. m_nListIndex keeps its value.
    void ClearTokens();
    // Replaces the list by a copy of the source's tokens and takes over its valid flag.
    void CopyTokenList(const CBasicTokenizer* source);
    // The same without copying: both read the same tokens until either list is changed. Only
    // for tokenizers used on one thread.
    void ShareTokenList(const CBasicTokenizer& source);
    // Every "bRkPtY" marker token becomes "bRkPtN".
    void DisableBreakPoints();
    // Stores or loads the list: int32 valid flag, int32 count, then the token records.
    // Loading first empties the list; a short read throws platform::ArchiveException and
    // keeps the tokens read before it.
    void SerializeTokens(platform::Archive& ar);
    // Appends the "#define" names of the last compile (map order, no sorting).
    void ListDefines(std::vector<std::wstring>* names) const;

    // Every macro command holds a tokenizer, so its fields are kept small: the ints side by
    // side, and the "#define" names only where a compile found any.
    int m_bListMode = 1;    // compiling builds a list only while set
    int m_bListValid = 0;   // the list holds a finished compile, or a loaded or copied list
    int m_nListIndex = 0;   // index of the next token to serve; kept across compiles
    int m_bTokenPushedBack = 0;  // the next read returns m_nCurrentToken again
    int m_nCurrentToken = 0;     // code of the current token
    SharedTokenArray m_Tokens;
    // "#define" names of the last compile, each mapped to the number of its body; null when
    // it had none.
    using DefineMap = std::unordered_map<std::string, int>;
    std::unique_ptr<DefineMap> m_Defines;

private:
    using TokenArray = SharedTokenArray::Tokens;

    void BuildList();
    // Collects the body of "#define name" up to the line end that is not continued; returns
    // the token that ended it.
    int CollectDefineBody(TokenArray& body, const DefineMap& defines, const std::vector<TokenArray>& bodies);
    void AddToken(int code);
    int MarkerLine(int numberCode);
    void LoadListToken(const _Token& token);
    void ServeInPlace(const _Token& token, int index)
    {
        m_nCurrentToken = token.type;
        m_dValue = token.value;
        m_nLine = token.line;
        m_nTextIndex = index;
    }
    int ReadSlowly();
    // Copies a current text that is kept in the list to m_strToken, before the list changes
    // or for readers of m_strToken.
    void TakeTokenText();
    void EmptyTokensForRebuild();
    void ResetScanner(int pos);
    void CopyFrom(const CBasicTokenizer& other);

    // List index of the token whose text is the current text, or -1 when m_strToken holds it.
    int m_nTextIndex = -1;
};
