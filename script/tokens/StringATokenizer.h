// A pull tokenizer over one narrow text: numbers, words, quoted strings, line ends and single
// bytes, with blanks and comments skipped. The base of the script tokenizer, and used on its
// own to read the user's System Exclusive byte list.
#pragma once

#include <cstdint>
#include <string>

// Token codes of the scanner. Any other token is a single byte, returned as its value 0 to 255.
constexpr int TT_EOF = -1;      // end of the text
constexpr int TT_INTEGER = -2;  // number without a decimal point (value in m_dValue)
constexpr int TT_REAL = -3;     // number with a decimal point
constexpr int TT_WORD = -4;     // word (text in m_strToken)
constexpr int TT_STRING = -5;   // quoted string (text without the quotes in m_strToken)
constexpr int TT_EOL = -6;      // end of line, only while m_bEolSignificant is set

class CStringATokenizer {
public:
    // Class bits of the character-class table, one entry per byte value.
    static constexpr std::uint8_t CT_BLANK = 1;
    static constexpr std::uint8_t CT_DIGIT = 2;
    static constexpr std::uint8_t CT_WORD = 4;
    static constexpr std::uint8_t CT_QUOTE = 8;

    CStringATokenizer() = default;
    CStringATokenizer(const CStringATokenizer&) = default;
    CStringATokenizer& operator=(const CStringATokenizer&) = default;
    CStringATokenizer(CStringATokenizer&&) = default;
    CStringATokenizer& operator=(CStringATokenizer&&) = default;
    virtual ~CStringATokenizer() = default;

    // A printable form of the current token: "EOF", "EOL", a word's or string's text, "%f" of a
    // number, else the low byte of the code between single quotes.
    virtual std::string GetTokenText();
    // The next NextToken returns the current token again, text and value unchanged.
    virtual void PushBack();
    // Scans the next token, stores its code in m_nToken and returns it.
    virtual int NextToken();

    std::string GetStringValue() const { return m_strToken; }
    // The next byte (0 to 255), advancing the read position; -1 at the end.
    int ReadChar();
    // The text from the read position to the next line feed, without CR and LF; the read
    // position does not move.
    std::string ReadRestOfLine() const;

    // Fields read and written directly by the users of the scanner. Every macro command holds
    // a script tokenizer, so the ints sit side by side, and the character classes, the same
    // for every tokenizer, are one table of the scanner's.
    int m_bRawString = 0;          // the next quoted string is taken without escapes
    int m_bEolSignificant = 0;     // line ends are TT_EOL tokens, else blanks
    std::string m_strText;         // the input text
    int m_bSlashSlashComments = 1; // "//" comments
    int m_bSlashStarComments = 1;  // "/* */" comments
    int m_bPushedBack = 0;         // the next NextToken returns m_nToken again
    // The byte the next scan starts with: 32 when a fresh byte is to be read, -1 once a scan
    // stopped at the end of the text.
    int m_nPeekChar = 32;
    int m_nToken = 0;              // code of the current token
    int m_nReadPos = 0;            // index of the next unread byte of m_strText
    // Read position at which the current token's scan began; every read reports the end of
    // the text while it is negative.
    int m_nTokenStart = 0;
    int m_nLine = 1;               // 1-based source line; set by the script tokenizer only
    std::string m_strToken;        // text of the current word or string
    double m_dValue = 0.0;         // value of the last number

private:
    // The scan itself, without push-back. Comments are skipped in a loop, so the token after a
    // comment reaches a derived NextToken like any other.
    int ScanToken();
    int ScanNumber(int first);
    int ScanString(int quote);
    // Skips a block comment after its "/*"; false when the text ends inside it.
    bool SkipBlockComment();
    // Skips a line comment after its "//" and leaves its line end as the look-ahead.
    void SkipLineComment();
};
