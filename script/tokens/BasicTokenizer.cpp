// Scanning and compiling: operators and keywords on top of the stream tokenizer, line numbers
// from the line markers, "#define" substitution and raw strings.
#include "script/tokens/BasicTokenizer.h"

#include "platform/files/NumberText.h"
#include "script/tokens/BasicTokenTables.h"
#include "script/tokens/LineMarkers.h"

#include <climits>

namespace {

using TokenArray = SharedTokenArray::Tokens;

void AppendToken(TokenArray& tokens, int type, double value, std::string text)
{
    _Token& token = tokens.emplace_back();
    token.type = type;
    token.value = value;
    token.text = std::move(text);
}

// Appends a copy of every source token, numbered by its new position and given the line.
void CopyTokensToList(const TokenArray& source, TokenArray& dest, int line)
{
    if (&source == &dest)
        return;
    for (const _Token& token : source) {
        _Token& copy = dest.emplace_back(token);
        copy.index = static_cast<int>(dest.size() - 1);
        copy.line = line;
    }
}

}  // namespace

CBasicTokenizer::CBasicTokenizer() = default;

CBasicTokenizer::CBasicTokenizer(const CBasicTokenizer& other) : CStringATokenizer(other) { CopyFrom(other); }

CBasicTokenizer& CBasicTokenizer::operator=(const CBasicTokenizer& other)
{
    if (this != &other) {
        CStringATokenizer::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

void CBasicTokenizer::CopyFrom(const CBasicTokenizer& other)
{
    m_bListMode = other.m_bListMode;
    m_nListIndex = other.m_nListIndex;
    m_bTokenPushedBack = other.m_bTokenPushedBack;
    m_Defines = other.m_Defines ? std::make_unique<DefineMap>(*other.m_Defines) : nullptr;
    m_nCurrentToken = other.m_nCurrentToken;
    m_nTextIndex = -1;  // m_strToken was copied already
    CopyTokenList(&other);
    m_nTextIndex = other.m_nTextIndex;
}

void CBasicTokenizer::SetText(const std::string& text) { m_strText = text; }

int CBasicTokenizer::NextToken()
{
    TakeTokenText();
    if (m_bTokenPushedBack) {
        m_bTokenPushedBack = 0;
        return m_nCurrentToken;
    }
    int code = CStringATokenizer::NextToken();
    if (code == TT_WORD) {
        if (const int keyword = tokentables::FindKeyword(m_strToken))
            code = keyword;
    } else if (code == '<' || code == '>' || code == '=' || code == '!') {
        // The second character is the next stream token, so blanks between the two are
        // skipped ("< =" is "<="). When it forms no operator it is given back to the stream.
        const int second = CStringATokenizer::NextToken();
        int joined = 0;
        for (const auto& pair : tokentables::kOperatorPairs)
            if (pair.first == code && pair.second == second)
                joined = pair.code;
        if (joined)
            code = joined;
        else
            CStringATokenizer::PushBack();
    }
    m_nCurrentToken = code;
    return code;
}

// The line a marker starts: its number, read as an integer from the token's printable form,
// plus 1. An integer token's value is read directly; it is a whole number, so reading its
// "%f" form would give the same.
int CBasicTokenizer::MarkerLine(int numberCode)
{
    int number;
    if (numberCode == TT_INTEGER)
        number = m_dValue >= INT_MAX ? INT_MAX : static_cast<int>(m_dValue);
    else
        number = platform::ParseIntSaturating(GetTokenText());
    return number == INT_MAX ? INT_MAX : number + 1;
}

void CBasicTokenizer::ResetScanner(int pos)
{
    m_bPushedBack = 0;
    m_nLine = 1;
    m_nReadPos = pos;
    m_nTokenStart = pos;
    m_nPeekChar = 32;
}

void CBasicTokenizer::Compile(const std::string& text)
{
    // The current text stays in m_strToken.
    if (!m_bListMode) {
        ClearTokens();
        m_strText = text;
        return;
    }
    EmptyTokensForRebuild();
    m_strText = text;

    // A paused run is resumed after a recompile of the same text: everything it reads from
    // the scanner comes back as it was.
    const int line = m_nLine;
    const int token = m_nToken;
    std::string tokenText = std::move(m_strToken);
    const double value = m_dValue;
    const int readPos = m_nReadPos;
    const int tokenStart = m_nTokenStart;
    const int peekChar = m_nPeekChar;
    const int tokenPushedBack = m_bTokenPushedBack;

    BuildList();

    m_nLine = line;
    m_nToken = token;
    m_strToken = std::move(tokenText);
    m_dValue = value;
    m_nReadPos = readPos;
    m_nTokenStart = tokenStart;
    m_nPeekChar = peekChar;
    m_bTokenPushedBack = tokenPushedBack;
}

void CBasicTokenizer::BuildList()
{
    m_Defines.reset();
    DefineMap defines;
    std::vector<TokenArray> bodies;  // indexed by the numbers defines maps to
    ResetScanner(0);
    m_bTokenPushedBack = 0;
    m_nCurrentToken = 0;
    m_bEolSignificant = 1;
    m_bListValid = 0;
    // Tokens other than numbers carry whatever value the scanner holds; start from zero so
    // that the same text always compiles to the same list.
    m_dValue = 0.0;

    int a = NextToken();
    for (;;) {
        if (a == KW_BREAKPOINT_ON || a == KW_BREAKPOINT_OFF) {
            AddToken(a);  // still on the line before
            const int number = NextToken();
            m_nLine = MarkerLine(number);
            AddToken(number);
            a = NextToken();
        }
        if (a == KW_DEFINE) {
            AddToken(a);
            a = NextToken();
            if (a == TT_WORD) {
                AddToken(a);
                const std::string name = m_strToken;
                TokenArray body;
                a = CollectDefineBody(body, defines, bodies);
                defines[name] = static_cast<int>(bodies.size());
                bodies.push_back(std::move(body));
            } else {
                // No name: the rest of the line is dropped; "#define" alone stays.
                while (a != TT_EOL && a != TT_EOF)
                    a = NextToken();
            }
        }
        if (a == TT_WORD) {
            const auto define = defines.find(m_strToken);
            if (define != defines.end()) {
                CopyTokensToList(bodies[define->second], m_Tokens.Write(), m_nLine);
                a = NextToken();
                continue;
            }
            if (m_strToken == "_R") {
                // The string after "_R" is taken as written, backslashes included.
                m_bRawString = 1;
                AddToken(a);
                const int next = NextToken();
                if (next != TT_STRING)
                    m_bRawString = 0;
                AddToken(next);
                a = NextToken();
                continue;
            }
        }
        AddToken(a);
        if (a == TT_EOF)
            break;
        a = NextToken();
    }
    AddToken(TT_EOF);
    m_Tokens.shrink_to_fit();
    if (!defines.empty())
        m_Defines = std::make_unique<DefineMap>(std::move(defines));
    m_bEolSignificant = 0;
    m_bListValid = 1;
}

// A body ends at a line end, unless the token directly before it (substituted defines not
// counted) is a backslash: then the backslash becomes a line end of the body and the next
// line belongs to the body too, its line marker included.
int CBasicTokenizer::CollectDefineBody(TokenArray& body, const DefineMap& defines,
                                       const std::vector<TokenArray>& bodies)
{
    int lastDirect = 0;
    std::size_t backslashAt = 0;
    for (;;) {
        const int code = NextToken();
        if (code == TT_EOF)
            return code;
        if (code == TT_EOL) {
            if (lastDirect != '\\')
                return code;
            _Token& lineEnd = body[backslashAt];
            lineEnd.type = TT_EOL;
            lineEnd.value = m_dValue;
            lineEnd.text = GetTokenText();
            lastDirect = TT_EOL;
            continue;
        }
        if (code == TT_WORD) {
            const auto define = defines.find(m_strToken);
            if (define != defines.end()) {
                CopyTokensToList(bodies[define->second], body, m_nLine);
                continue;
            }
        }
        AppendToken(body, code, m_dValue, GetTokenText());
        lastDirect = code;
        if (code == '\\')
            backslashAt = body.size() - 1;
    }
}

void CBasicTokenizer::AddToken(int code)
{
    _Token& token = m_Tokens.Write().emplace_back();
    token.type = code;
    token.value = m_dValue;
    token.text = m_strToken;
    token.index = static_cast<int>(m_Tokens.size() - 1);
    token.line = m_nLine;
    // A literal continued over lines with backslashes holds the markers of those lines.
    if (code == TT_STRING && token.text.find("\nbRkPt") != std::string::npos)
        token.text = StripBreakPointMarkers(token.text);
}
