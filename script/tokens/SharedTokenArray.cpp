#include "script/tokens/SharedTokenArray.h"

std::shared_ptr<SharedTokenArray::Tokens> SharedTokenArray::Clone(const std::shared_ptr<Tokens>& tokens)
{
    if (!tokens || tokens->empty())
        return nullptr;
    return std::make_shared<Tokens>(*tokens);  // a copied vector takes no more room than it needs
}

const SharedTokenArray::Tokens& SharedTokenArray::EmptyTokens()
{
    static const Tokens empty;
    return empty;
}

// Lent tokens belong to interpreters of one run, on one thread, so the count of holders is
// exact here.
SharedTokenArray::Tokens& SharedTokenArray::Write()
{
    if (m_pTokens && m_pTokens.use_count() > 1)
        m_pTokens = Clone(m_pTokens);
    if (!m_pTokens)
        m_pTokens = std::make_shared<Tokens>();
    return *m_pTokens;
}

void SharedTokenArray::EmptyForRebuild()
{
    if (m_pTokens && m_pTokens.use_count() == 1)
        m_pTokens->clear();
    else
        m_pTokens.reset();
}

// Lent tokens are left where they are: a borrower may be reading them.
void SharedTokenArray::shrink_to_fit()
{
    if (m_pTokens && m_pTokens.use_count() == 1)
        m_pTokens->shrink_to_fit();
}
