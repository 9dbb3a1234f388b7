// Recording the desktop's keys: keys synthesized on the display arrive as virtual-key codes
// with the modifiers held at the time, and nothing arrives outside a recording.
#include "platform/x11/KeyboardInput.h"
#include "platform/x11/XInputKeyRecorder.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <sstream>
#include <thread>

using platform::HeldModifiers;
using platform::KeyDirection;
using platform::KeyRecord;
using platform::RecordedKey;

namespace {

constexpr HeldModifiers kNone{};
constexpr HeldModifiers kControl{false, true, false, false};
constexpr HeldModifiers kControlShift{true, true, false, false};

class KeyRecorderTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_input = platform::CreateKeyboardInput();
        ASSERT_TRUE(m_input);
    }

    platform::RawKeyRecorder::Callback Collect()
    {
        return [this](const RecordedKey& key) {
            std::lock_guard lock(m_mutex);
            m_keys.push_back(key);
        };
    }

    std::vector<RecordedKey> Keys()
    {
        std::lock_guard lock(m_mutex);
        return m_keys;
    }

    // Presses and releases each key in turn.
    void Tap(std::initializer_list<KeyRecord> keys)
    {
        for (const KeyRecord& key : keys) {
            const KeyRecord records[] = {key, {key.virtualKey, KeyDirection::Up, key.extended}};
            m_input->SendKeys(records);
        }
    }

    bool WaitForKeys(std::size_t count)
    {
        return testsupport::PumpUntil([&] { return Keys().size() >= count; });
    }

    std::string Describe()
    {
        std::ostringstream text;
        for (const RecordedKey& key : Keys())
            text << std::hex << key.virtualKey << (key.pressed ? "v " : "^ ");
        return text.str();
    }

    std::unique_ptr<platform::KeyboardInput> m_input;
    platform::XInputKeyRecorder m_recorder;
    std::mutex m_mutex;
    std::vector<RecordedKey> m_keys;
};

TEST_F(KeyRecorderTest, RecordsAShortcutWithItsModifiers)
{
    ASSERT_TRUE(m_recorder.Start(Collect()));
    const KeyRecord downs[] = {{0x11, KeyDirection::Down}, {0x10, KeyDirection::Down}, {0x41, KeyDirection::Down}};
    const KeyRecord ups[] = {{0x41, KeyDirection::Up}, {0x10, KeyDirection::Up}, {0x11, KeyDirection::Up}};
    m_input->SendKeys(downs);
    m_input->SendKeys(ups);

    ASSERT_TRUE(WaitForKeys(6));
    const std::vector<RecordedKey> expected = {
        {0x11, true, kControl},       {0x10, true, kControlShift},  {0x41, true, kControlShift},
        {0x41, false, kControlShift}, {0x10, false, kControl},      {0x11, false, kNone},
    };
    EXPECT_EQ(Keys(), expected);
}

TEST_F(KeyRecorderTest, TranslatesKeysToVirtualKeyCodes)
{
    ASSERT_TRUE(m_recorder.Start(Collect()));
    // Right-hand modifiers report the common code; the number pad key is one the keyboard
    // gives only with Num Lock, so it is lent a key code of its own.
    const std::vector<std::pair<KeyRecord, std::uint16_t>> cases = {
        {{0x5A}, 0x5A},        {{0x37}, 0x37},       {{0x74}, 0x74},       {{0xBA}, 0xBA},       {{0xDE}, 0xDE},
        {{0x0D}, 0x0D},        {{0x0D, KeyDirection::Down, true}, 0x0D},   {{0x2E}, 0x2E},       {{0x22}, 0x22},
        {{0xA1}, 0x10},        {{0x11, KeyDirection::Down, true}, 0x11},   {{0xA5}, 0x12},       {{0x5C}, 0x5C},
        {{0x65}, 0x65},        {{0x6B}, 0x6B},       {{0xAD}, 0xAD},
    };
    for (const auto& [key, expected] : cases)
        Tap({key});

    ASSERT_TRUE(WaitForKeys(cases.size() * 2)) << Describe();
    const std::vector<RecordedKey> keys = Keys();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(testing::Message() << "virtual key " << std::hex << cases[index].first.virtualKey);
        EXPECT_EQ(keys[2 * index].virtualKey, cases[index].second);
        EXPECT_TRUE(keys[2 * index].pressed);
        EXPECT_EQ(keys[2 * index + 1].virtualKey, cases[index].second);
        EXPECT_FALSE(keys[2 * index + 1].pressed);
    }
}

TEST_F(KeyRecorderTest, CountsTheLeftWindowsKeyAndModifiersHeldBeforeTheStart)
{
    const KeyRecord shiftDown[] = {{0x10, KeyDirection::Down}};
    m_input->SendKeys(shiftDown);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(m_recorder.Start(Collect()));
    Tap({{0x42}});
    const KeyRecord shiftUp[] = {{0x10, KeyDirection::Up}};
    m_input->SendKeys(shiftUp);
    const KeyRecord winE[] = {{0x5B, KeyDirection::Down}, {0x45, KeyDirection::Down}, {0x45, KeyDirection::Up},
                              {0x5B, KeyDirection::Up}};
    m_input->SendKeys(winE);

    ASSERT_TRUE(WaitForKeys(7)) << Describe();
    const std::vector<RecordedKey> keys = Keys();
    EXPECT_EQ(keys[0], (RecordedKey{0x42, true, {true, false, false, false}}));
    EXPECT_EQ(keys[4], (RecordedKey{0x45, true, {false, false, false, true}}));
}

TEST_F(KeyRecorderTest, RecordsNothingOutsideARecording)
{
    Tap({{0x41}});
    ASSERT_TRUE(m_recorder.Start(Collect()));
    Tap({{0x42}});
    ASSERT_TRUE(WaitForKeys(2));
    m_recorder.Stop();
    EXPECT_FALSE(m_recorder.IsRecording());
    // A second recording that does see the key shows it has gone past the stopped one.
    platform::XInputKeyRecorder witness;
    std::atomic<bool> witnessed = false;
    ASSERT_TRUE(witness.Start([&](const RecordedKey& key) { witnessed = witnessed || key.virtualKey == 0x43; }));
    Tap({{0x43}});
    ASSERT_TRUE(testsupport::PumpUntil([&] { return witnessed.load(); }));
    witness.Stop();

    const std::vector<RecordedKey> keys = Keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].virtualKey, 0x42);

    // A new recording starts clean and reads keys again.
    ASSERT_TRUE(m_recorder.Start(Collect()));
    Tap({{0x44}});
    ASSERT_TRUE(WaitForKeys(4));
    EXPECT_EQ(Keys()[2].virtualKey, 0x44);
}

}  // namespace
