#include "script/tokens/StoredTokenList.h"

#include "platform/files/Archive.h"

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
    if (std::optional<PackedTokenList> packed = PackedTokenList::Pack(ar.RemainingBytes())) {
        ar.Skip(packed->RecordLength());
        m_pPacked = std::make_shared<const PackedTokenList>(std::move(*packed));
        return;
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
