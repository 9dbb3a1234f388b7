#include "script/tokens/StringATokenizer.h"

#include "platform/files/NumberText.h"

#include <array>

namespace {

bool IsOctalDigit(int c) { return c >= '0' && c <= '7'; }

// The value of a hexadecimal digit, -1 for any other byte.
int HexDigitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The byte a backslash escape stands for, for the one-letter escapes; -1 for others.
int SimpleEscape(int c)
{
    switch (c) {
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: return -1;
    }
}

// Class bits per byte value: blanks are the bytes 0 to 32 and ';', digits '0' to '9', word
// characters the letters, '_' and '#', quotes '"' and '\''. Every other byte is a token alone.
constexpr std::array<std::uint8_t, 256> MakeCharClasses()
{
    std::array<std::uint8_t, 256> classes {};
    for (int c = 0; c <= 32; ++c)
        classes[c] = CStringATokenizer::CT_BLANK;
    classes[';'] = CStringATokenizer::CT_BLANK;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] = CStringATokenizer::CT_DIGIT;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] = CStringATokenizer::CT_WORD;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[c] = CStringATokenizer::CT_WORD;
    classes['_'] = CStringATokenizer::CT_WORD;
    classes['#'] = CStringATokenizer::CT_WORD;
    classes['"'] = CStringATokenizer::CT_QUOTE;
    classes['\''] = CStringATokenizer::CT_QUOTE;
    return classes;
}

constexpr std::array<std::uint8_t, 256> kCharClass = MakeCharClasses();

}  // namespace

std::string CStringATokenizer::GetTokenText()
{
    switch (m_nToken) {
    case TT_EOF: return "EOF";
    case TT_EOL: return "EOL";
    case TT_WORD:
    case TT_STRING: return m_strToken;
    case TT_INTEGER:
    case TT_REAL: return platform::FormatFixed(m_dValue);
    default: return std::string{'\'', static_cast<char>(m_nToken & 0xFF), '\''};
    }
}

void CStringATokenizer::PushBack() { m_bPushedBack = 1; }

int CStringATokenizer::NextToken()
{
    if (m_bPushedBack) {
        m_bPushedBack = 0;
        return m_nToken;
    }
    m_nToken = ScanToken();
    return m_nToken;
}

int CStringATokenizer::ReadChar()
{
    if (m_nTokenStart < 0 || m_nReadPos < 0 || m_nReadPos >= static_cast<int>(m_strText.size()))
        return -1;
    return static_cast<unsigned char>(m_strText[m_nReadPos++]);
}

std::string CStringATokenizer::ReadRestOfLine() const
{
    if (m_nTokenStart < 0 || m_nReadPos < 0 || m_nReadPos >= static_cast<int>(m_strText.size()))
        return {};
    const std::size_t end = m_strText.find('\n', m_nReadPos);
    std::string rest = m_strText.substr(m_nReadPos, end == std::string::npos ? std::string::npos : end - m_nReadPos);
    std::erase(rest, '\r');
    return rest;
}

int CStringATokenizer::ScanToken()
{
    for (;;) {  // once more after every comment
        m_nTokenStart = m_nReadPos;
        m_strToken.clear();
        int c = m_nPeekChar;
        for (;;) {
            if (c < 0) {
                m_nPeekChar = -1;
                return TT_EOF;
            }
            const std::uint8_t charClass = kCharClass[c];
            if (charClass & CT_BLANK) {
                if (c == '\r') {
                    // CR LF, a lone CR and a lone LF are one line end each.
                    c = ReadChar();
                    if (c == '\n')
                        c = ReadChar();
                    if (m_bEolSignificant) {
                        m_nPeekChar = c;
                        return TT_EOL;
                    }
                    continue;
                }
                if (c == '\n' && m_bEolSignificant) {
                    m_nPeekChar = 32;
                    return TT_EOL;
                }
                c = ReadChar();
                continue;
            }
            if (charClass & CT_DIGIT)
                return ScanNumber(c);
            if (charClass & CT_WORD) {
                do {
                    m_strToken.push_back(static_cast<char>(c));
                    c = ReadChar();
                } while (c >= 0 && (kCharClass[c] & (CT_WORD | CT_DIGIT)));
                m_nPeekChar = c;
                return TT_WORD;
            }
            if (charClass & CT_QUOTE)
                return ScanString(c);
            if (c == '/') {
                const int next = ReadChar();
                if (next == '*' && m_bSlashStarComments) {
                    if (!SkipBlockComment()) {
                        m_nPeekChar = -1;
                        return TT_EOF;
                    }
                    m_nPeekChar = 32;
                    break;
                }
                if (next == '/' && m_bSlashSlashComments) {
                    SkipLineComment();
                    break;
                }
                m_nPeekChar = next;
                return '/';
            }
            m_nPeekChar = 32;
            return c;
        }
    }
}

// Numbers are built digit by digit in one double; no sign belongs to a number.
int CStringATokenizer::ScanNumber(int c)
{
    double total = 0.0;
    if (c == '0') {
        c = ReadChar();
        if (c == 'x' || c == 'X') {
            for (c = ReadChar(); HexDigitValue(c) >= 0; c = ReadChar())
                total = total * 16 + HexDigitValue(c);
            m_nPeekChar = c;
            m_dValue = total;
            return TT_INTEGER;
        }
        if (c == 'b' || c == 'B') {
            for (c = ReadChar(); c == '0' || c == '1'; c = ReadChar())
                total = total * 2 + (c - '0');
            m_nPeekChar = c;
            m_dValue = total;
            return TT_INTEGER;
        }
    } else {
        total = c - '0';
        c = ReadChar();
    }

    bool sawPoint = false;
    int fractionDigits = 0;
    for (;; c = ReadChar()) {
        if (c >= '0' && c <= '9') {
            total = total * 10 + (c - '0');
            if (sawPoint)
                ++fractionDigits;
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else {
            break;
        }
    }
    if (fractionDigits > 0) {
        double divisor = 1.0;
        for (int i = 0; i < fractionDigits; ++i)
            divisor *= 10;
        total /= divisor;
    }
    m_nPeekChar = c;
    m_dValue = total;
    return sawPoint ? TT_REAL : TT_INTEGER;
}

// A string ends at the same quote, a line end or the end of the text, whichever comes first.
int CStringATokenizer::ScanString(int quote)
{
    bool havePending = false;  // an octal escape stopped at this byte; it is the next one
    int pending = 0;
    for (;;) {
        int c = havePending ? pending : ReadChar();
        havePending = false;
        if (c < 0 || c == quote || c == '\n' || c == '\r')
            break;
        if (c != '\\' || m_bRawString) {
            m_strToken.push_back(static_cast<char>(c));
            continue;
        }
        c = ReadChar();
        if (c < 0) {
            // Nothing left to escape: the backslash stays as it was written.
            m_strToken.push_back('\\');
            break;
        }
        if (IsOctalDigit(c)) {
            int value = c - '0';
            for (int digits = 1; digits < 3; ++digits) {
                const int next = ReadChar();
                if (!IsOctalDigit(next)) {
                    havePending = true;
                    pending = next;
                    break;
                }
                value = value * 8 + (next - '0');
            }
            m_strToken.push_back(static_cast<char>(value & 0xFF));
            continue;
        }
        const int escaped = SimpleEscape(c);
        m_strToken.push_back(static_cast<char>(escaped >= 0 ? escaped : c));
    }
    m_nPeekChar = 32;
    m_bRawString = 0;
    return TT_STRING;
}

bool CStringATokenizer::SkipBlockComment()
{
    int previous = 0;
    for (int c = ReadChar(); c >= 0; c = ReadChar()) {
        if (previous == '*' && c == '/')
            return true;
        previous = c;
    }
    return false;
}

void CStringATokenizer::SkipLineComment()
{
    int c = ReadChar();
    while (c >= 0 && c != '\r' && c != '\n')
        c = ReadChar();
    m_nPeekChar = c;
}
