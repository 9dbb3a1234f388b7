// Wide text kept in one byte a character while every character is below 256, which nearly all
// text the program stores is: the source of a script takes a quarter of the room a
// std::wstring would give it. It is widened only for the readers that need a std::wstring, and
// every reader gets exactly the text that was put in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class CompactText {
public:
    CompactText() = default;
    explicit CompactText(std::wstring_view text) { Assign(text); }
    // Text given one byte a character (Latin-1): each byte is the character of that code.
    static CompactText FromLatin1(std::string latin1);

    CompactText& operator=(std::wstring_view text)
    {
        Assign(text);
        return *this;
    }
    CompactText& operator=(const std::wstring& text) { return *this = std::wstring_view(text); }
    CompactText& operator=(const wchar_t* text) { return *this = std::wstring_view(text); }

    std::wstring Wide() const;
    operator std::wstring() const { return Wide(); }
    // The first `count` characters (all of them when there are fewer).
    std::wstring WidePrefix(std::size_t count) const;

    bool empty() const { return size() == 0; }
    void clear() { m_text = std::string(); }
    std::size_t size() const;
    // The characters in one byte each, when every one is below 256; null otherwise.
    const std::string* Latin1() const { return std::get_if<std::string>(&m_text); }

    // Equal texts are kept the same way, so compact texts compare as they are.
    bool operator==(const CompactText& other) const = default;
    bool operator==(const std::wstring& other) const { return Equals(other); }
    bool operator==(const wchar_t* other) const { return Equals(other); }

private:
    void Assign(std::wstring_view text);
    bool Equals(std::wstring_view other) const;

    // Latin-1 while every character fits, else the wide text.
    std::variant<std::string, std::wstring> m_text;
};

}  // namespace platform
