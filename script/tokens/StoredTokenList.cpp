#include "script/tokens/StoredTokenList.h"

#include "platform/files/Archive.h"

namespace {

// Most compiled lists are far shorter.
constexpr std::size_t kFirstLookBytes = 64 << 10;

}  // namespace

CBasicTokenizer& StoredTokenList::Tokenizer()
{
    if (!m_pTokenizer)
        m_pTokenizer = std::make_unique<CBasicTokenizer>();
    if (m_pPacked) {
        // The record was checked whole when it was packed, so this parse cannot run short.
        platform::Archive ar(m_pPacked->Record(), {});
        m_pPacked.reset();
        m_pTokenizer->SerializeTokens(ar);
    }
    return *m_pTokenizer;
}

void StoredTokenList::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        if (m_pPacked)
            ar.WriteInPlace(m_pPacked->RecordLength(), [this](std::uint8_t* record) { m_pPacked->WriteRecord(record); });
        else
            Tokenizer().SerializeTokens(ar);
        return;
    }
    // An archive reading a file holds only part of it: a record that runs past the bytes at hand
    // is tried again with twice as many.
    for (std::size_t wanted = kFirstLookBytes;;) {
        const std::span<const std::uint8_t> bytes = ar.BytesAtHand(wanted);
        bool cutShort = false;
        if (std::optional<PackedTokenList> packed = PackedTokenList::Pack(bytes, &cutShort)) {
            ar.Skip(packed->RecordLength());
            m_pPacked = std::make_shared<const PackedTokenList>(std::move(*packed));
            return;
        }
        if (!cutShort || bytes.size() == ar.Remaining())
            break;
        wanted = 2 * bytes.size();
    }
    m_pPacked.reset();
    Tokenizer().SerializeTokens(ar);
}

void StoredTokenList::CopyListFrom(const StoredTokenList& source)
{
    if (&source == this)
        return;
    if (source.m_pPacked) {
        m_pPacked = source.m_pPacked;
        return;
    }
    m_pPacked.reset();
    if (source.m_pTokenizer)
        Tokenizer().CopyTokenList(source.m_pTokenizer.get());
    else if (m_pTokenizer)
        m_pTokenizer->ClearTokens();  // what copying a list never made gives
}
