// Typing into a window that answers the window manager's pings, as GTK's and Qt's do, but reads
// its keys late on a loaded machine: it takes each key after a pause and now and then stops for
// seconds, and busy loops share its processor (see SlowKeyReader). A key code is lent anew only
// once such a window has answered for the keys typed on it, however late the answer comes.
#include "tests/platform/x11/SlowKeyReader.h"

#include <gtest/gtest.h>


namespace {

using namespace std::chrono_literals;
using testsupport::MixedText;
using testsupport::SlowKeyReader;

using XTestInputPingingReaderTest = testsupport::LoadedProcessorTest;

// A few more symbols than the spare key codes carry on all their levels (76 here): the typist is
// hundreds of keys ahead when it first needs a slot lent anew, the slot it takes was typed on
// among them, and the reader, that far behind, stops for seconds while it catches up.
TEST_F(XTestInputPingingReaderTest, LongMixedTextsReachAReaderThatAnswersSecondsLateExactly)
{
    SlowKeyReader reader(SlowKeyReader::Kind::ToolkitAnsweringPings, m_cpu, {300us, 500, 3500ms, 300});
    ASSERT_TRUE(reader.WaitUntilFocused());
    std::vector<std::wstring> texts;
    for (std::uint32_t seed = 11; seed <= 18; ++seed)
        texts.push_back(MixedText(seed, 1500, 80));
    testsupport::TypeIntoReader(reader, texts, "a slow reader that answers pings seconds late");
}

}  // namespace
