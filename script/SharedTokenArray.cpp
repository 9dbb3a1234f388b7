#include "script/SharedTokenArray.h"

std::shared_ptr<SharedTokenArray::Tokens> SharedTokenArray::Clone(const std::shared_ptr<Tokens>& tokens)
{
    if (!tokens || tokens->empty())
        return nullptr;
    auto copy = std::make_shared<Tokens>();
    copy->reserve(tokens->size());
    for (const auto& token : *tokens)
        copy->push_back(token ? std::make_unique<_Token>(*token) : nullptr);
    return copy;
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
