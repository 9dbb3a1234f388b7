#include "script/tokens/StoredTokenList.h"

#include "platform/files/Archive.h"

namespace {

// index, line, type and value: the fixed part of a token record, before its text.
constexpr std::size_t kFixedTokenBytes = 20;
constexpr std::uint32_t kRecordMark = 255;

std::uint32_t UInt32At(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
           | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

std::optional<std::size_t> WriterFormTokenListLength(std::span<const std::uint8_t> bytes)
{
    const std::size_t size = bytes.size();
    if (size < 8)
        return std::nullopt;
    const std::uint8_t* data = bytes.data();
    const auto count = static_cast<std::int32_t>(UInt32At(data + 4));
    if (count < 0)
        return std::nullopt;  // read as no tokens, stored again as a count of 0
    std::size_t position = 8;
    for (std::int32_t i = 0; i < count; ++i) {
        if (size - position < kFixedTokenBytes + 1)
            return std::nullopt;
        position += kFixedTokenBytes;
        std::size_t length = data[position];
        if (length < 0xFF) {
            position += 1;
        } else {
            if (size - position < 3)
                return std::nullopt;
            length = static_cast<std::size_t>(data[position + 1]) | (static_cast<std::size_t>(data[position + 2]) << 8);
            // A shorter text takes the one-byte prefix; 0xFFFE starts a wide record and 0xFFFF
            // a longer prefix, both left to the parser.
            if (length < 0xFF || length >= 0xFFFE)
                return std::nullopt;
            position += 3;
        }
        if (size - position < length + 4)
            return std::nullopt;
        position += length;
        if (UInt32At(data + position) != kRecordMark)
            return std::nullopt;
        position += 4;
    }
    return position;
}

CBasicTokenizer& StoredTokenList::Tokenizer()
{
    if (!m_pTokenizer)
        m_pTokenizer = std::make_unique<CBasicTokenizer>();
    if (m_pRecord) {
        // The record was checked whole when it was kept, so this parse cannot run short.
        platform::Archive ar(*m_pRecord, {});
        m_pRecord.reset();
        m_pTokenizer->SerializeTokens(ar);
    }
    return *m_pTokenizer;
}

void StoredTokenList::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        if (m_pRecord)
            ar.WriteBytes(*m_pRecord);
        else
            Tokenizer().SerializeTokens(ar);
        return;
    }
    const std::span<const std::uint8_t> rest = ar.RemainingBytes();
    if (const std::optional<std::size_t> length = WriterFormTokenListLength(rest)) {
        m_pRecord = std::make_shared<const Record>(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(*length));
        ar.Skip(*length);
        return;
    }
    m_pRecord.reset();
    Tokenizer().SerializeTokens(ar);
}

void StoredTokenList::CopyListFrom(const StoredTokenList& source)
{
    if (&source == this)
        return;
    if (source.m_pRecord) {
        m_pRecord = source.m_pRecord;
        return;
    }
    m_pRecord.reset();
    if (source.m_pTokenizer)
        Tokenizer().CopyTokenList(source.m_pTokenizer.get());
    else if (m_pTokenizer)
        m_pTokenizer->ClearTokens();  // what copying a list never made gives
}
