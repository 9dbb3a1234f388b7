// The compiled token list of a Script command as the macro files hold it. A set file holds one
// for every Script command, and the program reads those tokens only when an editor asks for
// them (a command runs what its text compiles to): a loaded list is kept packed
// (PackedTokenList.h) and parsed on first use. Copies share the packed list. Storing writes the
// record's bytes back as they were, which is exactly what storing the parsed list writes: only a
// record in the form the writer itself gives is kept this way, any other is parsed at once.
#pragma once

#include "script/tokens/BasicTokenizer.h"
#include "script/tokens/PackedTokenList.h"

#include <memory>

namespace platform {
class Archive;
}

class StoredTokenList {
public:
    StoredTokenList() = default;
    // Copies go through CopyListFrom, which takes the list alone, as CopyTokenList does.
    StoredTokenList(const StoredTokenList&) = delete;
    StoredTokenList& operator=(const StoredTokenList&) = delete;

    // The tokenizer that holds the list, with a kept record parsed into it first.
    CBasicTokenizer& Tokenizer();
    // Stores or loads the list as CBasicTokenizer::SerializeTokens does, with the same bytes,
    // the same tokens and the same end-of-data exception.
    void Serialize(platform::Archive& ar);
    // Takes the source's list and its valid flag as CBasicTokenizer::CopyTokenList does; a
    // packed list is shared rather than parsed.
    void CopyListFrom(const StoredTokenList& source);

private:
    // The tokenizer, made when first needed: most commands are no Script command.
    std::unique_ptr<CBasicTokenizer> m_pTokenizer;
    // The loaded list, packed, until it is parsed into the tokenizer; null when the tokenizer
    // holds the list.
    std::shared_ptr<const PackedTokenList> m_pPacked;
};
