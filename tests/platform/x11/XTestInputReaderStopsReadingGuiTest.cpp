// Typing into a window that answers pings and then stops reading its keys for good, or is closed,
// while keys typed on lent key codes wait for it (see SlowKeyReader): the typing ends in a bounded
// time and says why, no key arrives as another character, and the codes go back.
#include "platform/files/TextEncoding.h"
#include "tests/platform/x11/SlowKeyReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;
using platform::TypingEnd;
using testsupport::MixedText;
using testsupport::ServerKeyboard;
using testsupport::SlowKeyReader;

using XTestInputReaderStopsReadingTest = testsupport::LoadedProcessorTest;

// A window that stops reading for good, or is closed, while keys typed on lent codes wait for
// it: the typing ends and says why, no key arrives as another character, and the codes go back
// when the input ends. A stop request ends the wait for a window that hangs. A window that loses
// the focus meanwhile reads on, and the rest of the text goes to the window that has it.
TEST_F(XTestInputReaderStopsReadingTest, TypingEndsWithoutAWrongKey)
{
    enum class Event { Hangs, HangsUntilTheStopRequest, Closes, GivesTheFocusAway };
    struct Case {
        const char* name;
        Event event;
        TypingEnd expected;
    };
    const Case cases[] = {
        {"a window that hangs for good", Event::Hangs, TypingEnd::NotReading},
        {"a stop request while the window hangs", Event::HangsUntilTheStopRequest, TypingEnd::Stopped},
        {"a window closed while its keys wait", Event::Closes, TypingEnd::WindowClosed},
        {"the focus moves to another window", Event::GivesTheFocusAway, TypingEnd::Typed},
    };
    const std::vector<unsigned long> keyboardBefore = ServerKeyboard();
    const SlowKeyReader::Pace pace{300us, 1000000, 0ms};
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        std::optional<SlowKeyReader> other;
        if (item.event == Event::GivesTheFocusAway) {
            other.emplace(SlowKeyReader::Kind::ToolkitAnsweringPings, m_cpu, pace);
            ASSERT_TRUE(other->WaitUntilFocused());
        }
        SlowKeyReader reader(SlowKeyReader::Kind::ToolkitAnsweringPings, m_cpu, pace);
        ASSERT_TRUE(reader.WaitUntilFocused());
        // The typist is far ahead by then, waiting to lend a code anew.
        if (item.event == Event::Closes)
            reader.CloseAfter(150);
        else if (item.event == Event::GivesTheFocusAway)
            reader.GiveFocusAfter(150, *other);
        else
            reader.HangAfter(150);
        const std::wstring text = MixedText(21, 1500, 100);
        {
            const std::unique_ptr<platform::KeyboardInput> input = platform::CreateKeyboardInput();
            ASSERT_TRUE(input);
            const auto stopRequested = [&] {
                return item.event == Event::HangsUntilTheStopRequest && reader.IsHanging();
            };
            EXPECT_EQ(input->TypeText(text, {}, stopRequested), item.expected);
            // The window reads on before the input ends: it reads every key as typed.
            if (item.event == Event::HangsUntilTheStopRequest)
                reader.Resume();
        }
        EXPECT_EQ(ServerKeyboard(), keyboardBefore) << "the lent key codes were not given back";

        // The input ended once the windows that answer had read every key.
        std::wstring arrived = reader.WaitForText(0);
        if (other) {
            arrived += other->WaitForText(0);
            EXPECT_EQ(testsupport::WrongCharacters(text, arrived), 0u) << platform::WideToNarrow(arrived);
            continue;
        }
        if (item.event != Event::Closes) {
            // A window that wakes up after the codes went back reads the keys typed on them as
            // nothing: lost, never another character. A key typed now comes after all of them.
            reader.Resume();
            const std::unique_ptr<platform::KeyboardInput> input = platform::CreateKeyboardInput();
            input->TypeText(L"~", {}, {});
            arrived += reader.WaitForLast(L'~');
            ASSERT_TRUE(arrived.ends_with(L'~'));
            arrived.pop_back();
        }
        EXPECT_LT(arrived.size(), text.size()) << "the typing did not stop";
        const bool lostAllowed = item.event == Event::Hangs;
        EXPECT_EQ(testsupport::WrongCharacters(text.substr(0, arrived.size()), arrived, lostAllowed), 0u)
            << platform::WideToNarrow(arrived);
    }
}

}  // namespace
