// Regular expressions behind the script functions RegexMatch and RegexSearch: ECMAScript
// syntax over narrow text, case-sensitive, the whole text one sequence (not split into lines).
// A pattern that does not compile, or whose matching grows too costly for its text, gives -1
// and a message for the script error. The engine is a library of the program's own
// (script/regex/) opened the first time it is needed; when it cannot be opened, every match
// gives -1 with a message that says so.
#pragma once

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

// Opens the engine now rather than at the first match (the player does so as it prepares its
// runs), so that a script's first match does not wait for it.
void PrepareRegularExpressions();

// Why the library of that file name could not be opened as the engine; empty when it can be.
std::string RegexLibraryFailure(const char* fileName);
