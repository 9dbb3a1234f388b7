// The compiled token list of a Script command as the macro files hold it. A set file holds one
// for every Script command, and the program reads those tokens only when an editor asks for
// them (a command runs what its text compiles to): a loaded list is kept as the bytes of its
// archive record and parsed on first use. Copies share the kept bytes. Storing writes the kept
// bytes back as they are, which is exactly what storing the parsed list writes: only a record
// in the form the writer itself gives is kept this way, any other is parsed at once.
#pragma once

#include "script/tokens/BasicTokenizer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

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
    // Takes the source's list and its valid flag as CBasicTokenizer::CopyTokenList does; a kept
    // record is shared rather than parsed.
    void CopyListFrom(const StoredTokenList& source);

private:
    using Record = std::vector<std::uint8_t>;

    // The tokenizer, made when first needed: most commands are no Script command.
    std::unique_ptr<CBasicTokenizer> m_pTokenizer;
    // The loaded list's record, until it is parsed into the tokenizer; null when the tokenizer
    // holds the list.
    std::shared_ptr<const Record> m_pRecord;
};

// The length of the token list record at the start of the bytes when it is complete and exactly
// in the form SerializeTokens writes (a count of 0 or more, narrow texts with the shortest
// length prefix, every record mark 255); nothing otherwise.
std::optional<std::size_t> WriterFormTokenListLength(std::span<const std::uint8_t> bytes);
