// Scripts in which one built-in (or one operator) makes a value grow without end, for the tests
// that stop such runs while they grow. Each lifts the time limit first and then doubles what it
// holds at every pass (BASE64 adds a third), so that it reaches any size within a few seconds.
// SaveVarTable writes its table to a data file: the tests run it in a temporary home.
#pragma once

#include <ostream>

namespace testsupport {

struct GrowingScript {
    const char* function;
    const char* script;
};

inline void PrintTo(const GrowingScript& growing, std::ostream* out) { *out << growing.function; }

inline constexpr GrowingScript kGrowingScripts[] = {
    {"Replace", "SETTIMEOUT_MS = -1\ns = 'aaaaaaaa'\nfor i = 1 to 100\n  s = Replace(s, 'a', 'aa')\nnext i\n"},
    {"ReplaceNoCase", "SETTIMEOUT_MS = -1\ns = 'aaaaaaaa'\nfor i = 1 to 100\n  s = ReplaceNoCase(s, 'A', 'aa')\nnext i\n"},
    {"Insert", "SETTIMEOUT_MS = -1\ns = 'abcdefgh'\nfor i = 1 to 100\n  s = Insert(s, 1, s)\nnext i\n"},
    {"BASE64", "SETTIMEOUT_MS = -1\ns = 'abcdefgh'\nfor i = 1 to 200\n  s = BASE64(s, ENCODE)\nnext i\n"},
    {"Tokenize", "SETTIMEOUT_MS = -1\ns = 'a,'\nfor i = 1 to 100\n  s = s + s\n  t[] = Tokenize(s, ',', -1)\nnext i\n"},
    {"RegexSearch", "SETTIMEOUT_MS = -1\ns = 'ab'\nfor i = 1 to 100\n  s = s + s\n  m[] = RegexSearch(s, 'a')\nnext i\n"},
    {"ARRAY", "SETTIMEOUT_MS = -1\ns = 'abcdefgh'\nfor i = 1 to 100\n  s = s + s\n  a[] = ARRAY(0, 2500, s)\nnext i\n"},
    {"Replace of an array",
     "SETTIMEOUT_MS = -1\na[] = ARRAY(0, 99, 'aaaa')\nfor i = 1 to 100\n  a[] = Replace(a[], 'a', 'aa')\nnext i\n"},
    {"Format of an array",
     "SETTIMEOUT_MS = -1\nfor i = 1 to 100\n  for j = 0 to 99\n    n = i * 100 + j\n    a[n] = n\n  next j\n"
     "  b[] = Format(a[], 65536)\nnext i\n"},
    {"SaveVarTable",
     "SETTIMEOUT_MS = -1\ns = '&<>&<>&<>'\nfor i = 1 to 100\n  s = s + s\n  n = SaveVarTable('growing.xml')\nnext i\n"},
    {"+ of texts", "SETTIMEOUT_MS = -1\ns = 'abcdefgh'\nfor i = 1 to 100\n  s = s + s\nnext i\n"},
    {"+ of arrays", "SETTIMEOUT_MS = -1\na[] = ARRAY(0, 99, 'abcd')\nfor i = 1 to 100\n  a[] = a[] + a[]\nnext i\n"},
};

}  // namespace testsupport
