// The rich text a copy of coloured script text carries, against hand-written RTF.
#include "editor/text/RichTextFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(RichTextFormat, RunsBecomeColouredRtf)
{
    const std::vector<RichTextRun> runs = {
        {L"print", 0xFF0000},
        {L" \"a{b}\\\"\n", 0x0000FF},
        {L"\tx\u00E4\U0001F600", 0x000000},
        {L"print", 0xFF0000},
    };
    EXPECT_EQ(RichTextOfRuns(runs, "Courier New", 10),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}"
              "{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}\n"
              "\\f0\\fs20 \\cf1 print\\cf2  \"a\\{b\\}\\\\\"\\par\n"
              "\\cf3 \\tab x\\u228?\\u-10179?\\u-8704?\\cf1 print}");
}

}  // namespace
