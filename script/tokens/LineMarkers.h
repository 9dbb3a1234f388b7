// The line markers a script text carries while it is compiled: "bRkPtY" (a break point is set
// on the line) or "bRkPtN", a blank, the line's 0-based index and a blank at the start of every
// line. The tokenizer takes its line numbers from them; string literals that span lines lose
// them again.
#pragma once

#include <string>
#include <vector>

// The text with a marker at the start of every line; lines are separated by '\n' and counted
// from 0, a '\n' at the very end starts no further line, and an empty text becomes the lone
// marker of line 0. A line whose index is in breakLines gets "bRkPtY".
std::string InsertLineMarkers(const std::string& text, const std::vector<int>& breakLines);

// The text without every line feed that is directly followed by a marker ("bRkPtY" or
// "bRkPtN", a blank, the digits and at most one blank after them), marker included. Any other
// text stays as it is.
std::string StripBreakPointMarkers(const std::string& text);
