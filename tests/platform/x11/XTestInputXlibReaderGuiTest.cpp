// Typing into a window that answers no ping and reads its keys late, as a terminal's does on a
// loaded machine: it takes each key only after a pause and now and then stops for a while, and
// busy loops share its processor (see SlowKeyReader). Nothing tells the typist how far behind it
// is.
#include "tests/platform/x11/SlowKeyReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace std::chrono_literals;
using testsupport::MixedText;
using testsupport::SlowKeyReader;

class XTestInputXlibReaderTest : public testsupport::LoadedProcessorTest {
protected:
    void SetUp() override
    {
        m_reader = std::make_unique<SlowKeyReader>(SlowKeyReader::Kind::XlibWithoutPings, m_cpu,
                                                   SlowKeyReader::Pace{300us, 400, 400ms});
        ASSERT_TRUE(m_reader->WaitUntilFocused());
    }

    void TypeIntoReader(const std::vector<std::wstring>& texts)
    {
        testsupport::TypeIntoReader(*m_reader, texts, "a slow reader that answers no ping");
    }

    std::unique_ptr<SlowKeyReader> m_reader;
};

// Each text needs more slots than the free key codes offer plain (19 on this server's US map),
// as many as their levels with Shift and AltGr offer: a slot that kept its symbol is read right
// however late.
TEST_F(XTestInputXlibReaderTest, LongMixedTextsReachAReaderFarBehindExactly)
{
    std::vector<std::wstring> texts;
    for (std::uint32_t seed = 1; seed <= 6; ++seed)
        texts.push_back(MixedText(seed, 1500, 72));
    TypeIntoReader(texts);
}

// Without a level-three modifier a lent key offers the plain and the shifted level.
TEST_F(XTestInputXlibReaderTest, UsesShiftedLevelsWhereTheKeyboardHasNoLevelThree)
{
    ASSERT_EQ(std::system("xmodmap -e 'clear mod5'"), 0);
    TypeIntoReader({MixedText(7, 1500, 36), MixedText(8, 1500, 36)});
    ASSERT_EQ(std::system("xmodmap -e 'add mod5 = ISO_Level3_Shift Mode_switch'"), 0);
}

}  // namespace
