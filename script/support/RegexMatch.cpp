#include "script/support/RegexMatch.h"

#include "platform/files/TextEncoding.h"

#include <boost/regex.hpp>

#include <stdexcept>

namespace {

// Boost's ECMAScript mode without Perl's s and m modifiers matches as the ECMAScript
// grammar does: "." stops at "\n" and "\r" (Boost adds "\f"), "^" and "$" only hold at the
// ends of the text. Unlike the standard library's engine it backtracks without recursion and
// gives up with an error when a match grows too costly for its text, instead of overflowing
// the stack or running for ever.
constexpr auto kSyntax = boost::regex_constants::ECMAScript | boost::regex_constants::no_mod_s |
                         boost::regex_constants::no_mod_m;

// Compile errors and the engine's complexity and stack limits all arrive as runtime_error.
std::string MessageOf(const std::runtime_error& failure)
{
    static constexpr std::string_view kTypeName = "regex_error";
    std::string message = failure.what();
    for (std::size_t at = message.find(kTypeName); at != std::string::npos; at = message.find(kTypeName, at))
        message.erase(at, kTypeName.size());
    return message;
}

boost::regex Compile(std::string_view pattern)
{
    return boost::regex(pattern.data(), pattern.data() + pattern.size(), kSyntax);
}

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

int RegexMatchString(std::string_view text, std::string_view pattern, std::string& error)
{
    text = UpToZero(text);
    try {
        const boost::regex expression = Compile(UpToZero(pattern));
        return boost::regex_match(text.data(), text.data() + text.size(), expression) ? 1 : 0;
    } catch (const std::runtime_error& failure) {
        error = MessageOf(failure);
        return -1;
    }
}

int RegexSearchStrings(std::string_view text, std::string_view pattern, std::vector<std::wstring>& matches,
                       std::string& error)
{
    matches.clear();
    const int count = RegexSearchEach(
        text, pattern, [&](std::string_view match) { matches.push_back(platform::NarrowToWide(match)); }, error);
    if (count < 0)
        matches.clear();
    return count;
}

int RegexSearchEach(std::string_view text, std::string_view pattern,
                    const std::function<void(std::string_view)>& found, std::string& error)
{
    text = UpToZero(text);
    try {
        const boost::regex expression = Compile(UpToZero(pattern));
        const char* const first = text.data();
        int count = 0;
        for (boost::cregex_iterator match(first, first + text.size(), expression), end; match != end; ++match) {
            const auto& whole = (*match)[0];
            found(std::string_view(whole.first, static_cast<std::size_t>(whole.second - whole.first)));
            ++count;
        }
        return count;
    } catch (const std::runtime_error& failure) {
        error = MessageOf(failure);
        return -1;
    }
}
