// Serving, moving in, copying and storing the compiled token list.
#include "script/tokens/BasicTokenizer.h"

#include "platform/files/Archive.h"
#include "platform/files/TextEncoding.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::int32_t kRecordMark = 255;
// The shortest token record: four numbers, an empty text's one-byte length and the mark.
constexpr std::uint64_t kShortestTokenRecord = 4 + 4 + 4 + 8 + 1 + 4;

// Storing reads the token only, so a list's tokens are stored where they are.
void StoreToken(const _Token& token, platform::Archive& ar)
{
    ar.WriteInt32(token.index);
    ar.WriteInt32(token.line);
    ar.WriteInt32(token.type);
    ar.WriteDouble(token.value);
    ar.WriteNarrowString(token.text);
    ar.WriteInt32(kRecordMark);
}

}  // namespace

void _Token::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        StoreToken(*this, ar);
        return;
    }
    index = ar.ReadInt32();
    line = ar.ReadInt32();
    type = ar.ReadInt32();
    value = ar.ReadDouble();
    text = ar.ReadNarrowString();
    ar.ReadInt32();  // the mark; lists written elsewhere may hold another value
}

void CBasicTokenizer::SerializeTokens(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(m_bListValid);
        ar.WriteInt32(static_cast<std::int32_t>(m_Tokens.size()));
        for (const _Token& token : std::as_const(m_Tokens))
            StoreToken(token, ar);
        return;
    }
    EmptyTokensForRebuild();
    m_bListValid = ar.ReadInt32();
    const std::int32_t count = ar.ReadInt32();
    // Room for the count read, but never for more records than the data can hold: a count
    // larger than the data runs into the end of the data, keeping the records read before it.
    if (count > 0) {
        SharedTokenArray::Tokens& tokens = m_Tokens.Write();
        tokens.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, ar.Remaining() / kShortestTokenRecord)));
        for (std::int32_t i = 0; i < count; ++i) {
            _Token token;
            token.Serialize(ar);
            tokens.push_back(std::move(token));
        }
    }
    m_Tokens.shrink_to_fit();
}

void CBasicTokenizer::ClearTokens()
{
    TakeTokenText();
    m_Tokens.clear();
    m_bListValid = 0;
}

// As ClearTokens, except that the list keeps its room for the tokens that replace it: compiling
// or loading the same list again allocates nothing for it.
void CBasicTokenizer::EmptyTokensForRebuild()
{
    TakeTokenText();
    m_Tokens.EmptyForRebuild();
    m_bListValid = 0;
}

void CBasicTokenizer::CopyTokenList(const CBasicTokenizer* source)
{
    if (source == this)
        return;
    TakeTokenText();
    m_Tokens = source->m_Tokens;
    m_bListValid = source->m_bListValid;
}

void CBasicTokenizer::ShareTokenList(const CBasicTokenizer& source)
{
    if (&source == this)
        return;
    TakeTokenText();
    m_Tokens.Share(source.m_Tokens);
    m_bListValid = source.m_bListValid;
}

void CBasicTokenizer::DisableBreakPoints()
{
    // A lent list stays shared unless it has a break point to switch off.
    const auto& tokens = std::as_const(m_Tokens);
    const auto isOn = [](const _Token& token) { return token.type == KW_BREAKPOINT_ON; };
    if (std::none_of(tokens.begin(), tokens.end(), isOn))
        return;
    for (_Token& token : m_Tokens)
        if (isOn(token))
            token.type = KW_BREAKPOINT_OFF;
}

void CBasicTokenizer::ListDefines(std::vector<std::wstring>* names) const
{
    if (!m_Defines)
        return;
    for (const auto& define : *m_Defines)
        names->push_back(platform::NarrowToWide(define.first));
}

int CBasicTokenizer::Next()
{
    if (IsListInUse()) {
        m_nCurrentToken = NextListToken();
        return m_nCurrentToken;
    }
    return NextToken();
}

void CBasicTokenizer::LoadListToken(const _Token& token)
{
    m_nCurrentToken = token.type;
    m_dValue = token.value;
    m_strToken = token.text;  // reuses the buffer: no allocation once it has grown
    m_nLine = token.line;
    m_nTextIndex = -1;
}

void CBasicTokenizer::TakeTokenText()
{
    if (m_nTextIndex < 0)
        return;
    m_strToken = TokenText();
    m_nTextIndex = -1;
}

int CBasicTokenizer::NextListToken()
{
    // Whatever this read serves, m_strToken holds its text afterwards.
    TakeTokenText();
    if (m_bTokenPushedBack) {
        m_bTokenPushedBack = 0;
        return m_nCurrentToken;
    }
    if (m_nListIndex < 0)
        m_nListIndex = 0;
    const SharedTokenArray& tokens = m_Tokens;
    const int size = static_cast<int>(tokens.size());
    if (m_nListIndex >= size)
        return TT_EOF;
    LoadListToken(tokens[m_nListIndex++]);
    if (m_bEolSignificant)
        return m_nCurrentToken;
    while (m_nCurrentToken == TT_EOL) {
        if (m_nListIndex >= size)
            return TT_EOF;
        LoadListToken(tokens[m_nListIndex++]);
    }
    return m_nCurrentToken;
}

// Read() for all that its inline part leaves: the scanner, a negative index, the end of the
// list and line ends that are skipped. Past the end the current token becomes TT_EOF and
// nothing else changes, as with Next().
int CBasicTokenizer::ReadSlowly()
{
    if (!IsListInUse())
        return Next();
    if (m_nListIndex < 0)
        m_nListIndex = 0;
    const SharedTokenArray& tokens = m_Tokens;
    const int size = static_cast<int>(tokens.size());
    do {
        if (m_nListIndex >= size) {
            m_nCurrentToken = TT_EOF;
            return TT_EOF;
        }
        ServeInPlace(tokens[m_nListIndex], m_nListIndex);
        ++m_nListIndex;
    } while (m_nCurrentToken == TT_EOL && !m_bEolSignificant);
    return m_nCurrentToken;
}

void CBasicTokenizer::PushBack() { m_bTokenPushedBack = 1; }

int CBasicTokenizer::GetPosition() const { return IsListInUse() ? m_nListIndex : m_nTokenStart; }

void CBasicTokenizer::SetPosition(int pos)
{
    if (IsListInUse())
        m_nListIndex = pos;
    ResetScanner(pos);
}

void CBasicTokenizer::Rewind()
{
    m_nListIndex = 0;
    ResetScanner(0);
    m_bTokenPushedBack = 0;
}

std::string CBasicTokenizer::GetRestOfLine() const
{
    if (!IsListInUse())
        return ReadRestOfLine();
    std::string rest;
    for (std::size_t i = m_nListIndex < 0 ? 0 : m_nListIndex; i < m_Tokens.size(); ++i) {
        const _Token& token = std::as_const(m_Tokens)[i];
        if (token.type == TT_EOL || token.type == TT_EOF)
            break;
        rest += TokenToSource(token.type, token.text, token.value);
        rest += ' ';
    }
    return rest;
}
