// The compiled token list and its records. A list can be lent to another list without copying
// (a function call's child interpreter runs on its caller's list): both read the same tokens
// until one of them is changed, and the change first gives that one tokens of its own.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Archive;
}

// One compiled token, held by value in the list that owns it. Readers use the text only of
// words, keywords and strings and the value only of numbers. Texts are mostly short enough
// for the string's own buffer, so a token usually needs no allocation of its own.
struct _Token {
    int type = 0;       // token code
    std::string text;   // word, keyword as written, or a string's bytes without quotes
    double value = 0.0; // a number's value
    int index = 0;      // position in its list
    int line = 1;       // 1-based source line

    // Stores or loads one token record: int32 index, line, type, double value, narrow string
    // record, int32 mark 255 (ignored when loading).
    void Serialize(platform::Archive& ar);
};

// A vector of tokens with copy-on-write sharing. Copying and assigning copy the tokens, as a
// vector would; only Share() lends them. Every access through a non-const member first makes
// the tokens this array's own, so nothing written through one array is ever seen through
// another. Read through const members to keep sharing. Tokens sit in the vector itself: a
// reference to one lasts until this array next grows, shrinks or is cleared.
class SharedTokenArray {
public:
    using Tokens = std::vector<_Token>;

    SharedTokenArray() = default;
    SharedTokenArray(const SharedTokenArray& other) : m_pTokens(Clone(other.m_pTokens)) {}
    SharedTokenArray& operator=(const SharedTokenArray& other)
    {
        if (this != &other)
            m_pTokens = Clone(other.m_pTokens);
        return *this;
    }
    SharedTokenArray(SharedTokenArray&&) noexcept = default;
    SharedTokenArray& operator=(SharedTokenArray&&) noexcept = default;

    // Makes this array read the other's tokens until either is changed.
    void Share(const SharedTokenArray& other) { m_pTokens = other.m_pTokens; }
    bool IsSharedWith(const SharedTokenArray& other) const { return m_pTokens && m_pTokens == other.m_pTokens; }

    std::size_t size() const { return m_pTokens ? m_pTokens->size() : 0; }
    bool empty() const { return size() == 0; }
    const Tokens& Read() const { return m_pTokens ? *m_pTokens : EmptyTokens(); }
    const _Token& operator[](std::size_t i) const { return (*m_pTokens)[i]; }
    const _Token& back() const { return m_pTokens->back(); }
    const _Token* data() const { return Read().data(); }
    Tokens::const_iterator begin() const { return Read().begin(); }
    Tokens::const_iterator end() const { return Read().end(); }

    // The tokens of this array alone, to change.
    Tokens& Write();
    _Token& operator[](std::size_t i) { return Write()[i]; }
    _Token& back() { return Write().back(); }
    _Token* data() { return Write().data(); }
    Tokens::iterator begin() { return Write().begin(); }
    Tokens::iterator end() { return Write().end(); }
    void push_back(_Token token) { Write().push_back(std::move(token)); }
    void resize(std::size_t count) { Write().resize(count); }
    // Drops this array's hold on the tokens; an array that shares them keeps them.
    void clear() { m_pTokens.reset(); }
    // Empties the array to be filled again: tokens of its own leave their room to the new
    // ones, lent tokens are let go.
    void EmptyForRebuild();
    // Gives back the room that growing the list left over, once it is built: a compiled list
    // is kept for as long as its macro.
    void shrink_to_fit();

private:
    static std::shared_ptr<Tokens> Clone(const std::shared_ptr<Tokens>& tokens);
    static const Tokens& EmptyTokens();

    std::shared_ptr<Tokens> m_pTokens;  // null while empty
};
