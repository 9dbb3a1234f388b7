// Finds the outline blocks of a script line by line with the outline block types of the syntax
// settings, for the text control's folding: how deep each line starts and ends, and which block
// type a line opens. Ignored block types (strings, comments, CONTINUE and EXIT lines) are
// recognised only so that the words inside them open nothing. A start or end made of word
// characters matches only a whole word, whether or not the settings ask for whole words: an
// outline keyword inside a longer name (IF in ENDIF, FOR in FORMAT) would open blocks that never
// close.
#pragma once

#include "editor/syntax/SyntaxSettings.h"

#include <string_view>
#include <vector>

struct LineOutline {
    int depthStart = 0;  // blocks open where the line starts
    int depthEnd = 0;    // and where it ends
    int openedType = -1; // the first block type the line opens, or -1
    int state = 0;       // handed to the next line: 0, or 1 + a block type whose text runs on
};

class OutlineScanner {
public:
    explicit OutlineScanner(const OutlineSettings& settings);

    // line: without its line end. depth and state: what the line before handed on.
    LineOutline ScanLine(std::string_view line, int depth, int state) const;

private:
    struct Match {
        int type = -1;
        size_t length = 0;
    };
    Match MatchStart(std::string_view line, size_t at) const;
    bool MatchesAt(std::string_view line, size_t at, std::string_view pattern) const;
    // The offset after the type's end from `from`, or npos when the line has none.
    size_t FindEnd(std::string_view line, size_t from, const OutlineBlockType& type) const;
    bool IsWordChar(char c) const;

    const OutlineSettings& m_Settings;
    std::vector<int> m_TypesByStartLength;  // longest start first
};
