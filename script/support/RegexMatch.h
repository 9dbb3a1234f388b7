// Regular expressions behind the script functions RegexMatch and RegexSearch: ECMAScript
// syntax over narrow text, case-sensitive, the whole text one sequence (not split into lines).
// A pattern that does not compile, or whose matching grows too costly for its text, gives -1
// and a message for the script error.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// 1 when the pattern matches the whole text, 0 when it does not, -1 with the message in error.
// Text and pattern end at their first zero byte.
int RegexMatchString(std::string_view text, std::string_view pattern, std::string& error);

// Replaces the matches with the text of every match of the pattern in the text, in order
// (empty matches included), and returns their number; -1 with the message in error and no
// matches. Text and pattern end at their first zero byte.
int RegexSearchStrings(std::string_view text, std::string_view pattern, std::vector<std::wstring>& matches,
                       std::string& error);

// Hands the text of every match to found as it is met, in order, and returns their number; -1
// with the message in error, after the matches met before the failure. An exception that found
// throws ends the search and passes on to the caller.
int RegexSearchEach(std::string_view text, std::string_view pattern,
                    const std::function<void(std::string_view)>& found, std::string& error);
