// Folding depths with the shipped outline block types.
#include "editor/syntax/OutlineScanner.h"
#include "res/TextResources.h"

#include <gtest/gtest.h>

namespace {

TEST(OutlineScanner, DepthsOfAScript)
{
    SyntaxSettings settings;
    settings.LoadSettingsFromText(*FindTextResource(EDITOR_XML_SETTINGS, IDR_EDITOR_XML_SETTINGS));
    const OutlineScanner scanner(settings.m_Outline);
    const struct {
        const char* line;
        int depthEnd;
        int openedType;  // 1-based, as in the settings; 0 none
    } lines[] = {
        {"for i = 1 to 3", 1, 10},
        {"  If i == 2 Then", 2, 4},            // THEN continues the block IF opened
        {"    print \"if then for\" // for", 2, 0},
        {"    exit for", 2, 0},
        {"  ENDIF", 1, 0},
        {"  x = MIDIfy(endifx)", 1, 0},         // keywords inside longer names count for nothing
        {"  /* for", 2, 12},
        {"     if */", 1, 0},
        {"next", 0, 0},
        {"'{", 1, 11},
        {"'}", 0, 0},
        {"endif", 0, 0},                        // never below 0
    };
    int depth = 0;
    int state = 0;
    for (const auto& test : lines) {
        SCOPED_TRACE(test.line);
        const LineOutline outline = scanner.ScanLine(test.line, depth, state);
        EXPECT_EQ(outline.depthStart, depth);
        EXPECT_EQ(outline.depthEnd, test.depthEnd);
        EXPECT_EQ(outline.openedType + 1, test.openedType);
        depth = outline.depthEnd;
        state = outline.state;
    }
    EXPECT_EQ(state, 0);
}

}  // namespace
