// Synthesized input as a window receives it: text of any script typed into a text control,
// keys and shortcuts by their virtual-key codes, clicks at a point. The input runs on a thread
// of its own, as the player does, while this thread dispatches the window's events.
#include "platform/x11/KeyboardInput.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Keymap.h"
#include "tests/support/PointerInput.h"
#include "tests/support/SeededRandom.h"
#include "tests/support/WxTestMain.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <gdk/gdk.h>

// After the test framework: the X headers define None and Bool as macros.
#include <X11/XKBlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using platform::KeyDirection;
using platform::KeyRecord;

namespace {

// The letter the toolkit of this window makes of the key right of T on a US keyboard (evdev
// key code 29): 'y' under a US layout, 'z' under a German one. A layout switch reaches the
// toolkit some time after the switch: keys sent before it has are read the old way.
constexpr int kKeycodeRightOfT = 29;
std::atomic<unsigned> g_toolkitLetterRightOfT = 0;

void ReadToolkitLayout()
{
    guint keyval = 0;
    gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_display_get_default()), kKeycodeRightOfT,
                                        GdkModifierType(0), 0, &keyval, nullptr, nullptr, nullptr);
    g_toolkitLetterRightOfT = keyval;
}

// Pumps until the toolkit reads that key as the letter; on the test's thread.
bool WaitUntilToolkitReads(char letter)
{
    return testsupport::PumpUntil([&] {
        ReadToolkitLayout();
        return g_toolkitLetterRightOfT == static_cast<unsigned>(letter);
    });
}

// Runs the work on an input thread while this thread dispatches events, calling whilePumping
// (if given) each time round.
void RunInputThread(const std::function<void(platform::KeyboardInput&)>& work,
                    const std::function<void()>& whilePumping = {})
{
    std::atomic<bool> done = false;
    // The input ends before the thread says it is done: the window must go on reading while the
    // input waits for it to read the keys typed on lent key codes.
    std::thread thread([&] {
        if (const std::unique_ptr<platform::KeyboardInput> input = platform::CreateKeyboardInput())
            work(*input);
        done = true;
    });
    // The toolkit's reading of the layout is kept up to date for the input thread to wait on.
    const bool finished = testsupport::PumpUntil([&] {
        ReadToolkitLayout();
        if (whilePumping)
            whilePumping();
        return done.load();
    }, 60000);
    thread.join();
    ASSERT_TRUE(finished);
}

std::vector<std::uint32_t> ServerKeymap()
{
    const auto connection = platform::X11Connection::Open();
    platform::X11Keymap keymap(connection->GetDisplay());
    std::vector<std::uint32_t> all;
    for (int keycode = keymap.MinKeycode(); keycode <= keymap.MaxKeycode(); ++keycode) {
        const auto keysyms = keymap.KeysymsOf(keycode);
        all.insert(all.end(), keysyms.begin(), keysyms.end());
    }
    return all;
}

bool CapsLockIsOn()
{
    const auto connection = platform::X11Connection::Open();
    XkbStateRec state{};
    XkbGetState(connection->GetDisplay(), XkbUseCoreKbd, &state);
    return (state.locked_mods & LockMask) != 0;
}

KeyRecord Down(std::uint16_t virtualKey, bool extended = false)
{
    return {virtualKey, KeyDirection::Down, extended};
}

KeyRecord Up(std::uint16_t virtualKey, bool extended = false)
{
    return {virtualKey, KeyDirection::Up, extended};
}

// The executor's order: every key-down in one batch, the key-ups reversed in another.
std::vector<std::vector<KeyRecord>> Shortcut(std::vector<KeyRecord> downs)
{
    std::vector<KeyRecord> ups;
    for (auto record = downs.rbegin(); record != downs.rend(); ++record)
        ups.push_back(Up(record->virtualKey, record->extended));
    return {downs, ups};
}

// One window serves every case: a window manager does not always hand the focus to a new
// window right after another one closed, and changes of the keyboard map keep it busy.
class XTestInputTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_frame = new wxFrame(nullptr, wxID_ANY, "Input target", wxDefaultPosition, wxSize(500, 300));
        auto* panel = new wxPanel(s_frame);
        s_text = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(0, 0), wxSize(500, 200), wxTE_MULTILINE);
        s_button = new wxButton(panel, wxID_ANY, "Press", wxPoint(40, 220), wxSize(120, 40));
        s_frame->Show();
        s_frame->Raise();
    }

    static void TearDownTestSuite()
    {
        const wxWeakRef<wxFrame> frame = s_frame;
        s_frame->Destroy();
        testsupport::PumpUntil([&] { return !frame; });
    }

    void SetUp() override
    {
        m_text = s_text;
        m_text->ChangeValue("");
        m_text->SetFocus();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return s_frame->IsActive() && wxWindow::FindFocus() == m_text; }));
        // A layout switched back by the case before has reached the window.
        ASSERT_TRUE(WaitUntilToolkitReads('y'));
    }

    // Types the text keeping pace with the window: each character is in it before the next is
    // typed (within a bound). A receiver decodes a key with the keyboard map it holds when it
    // reads the key, and a machine busy enough keeps it from reading beyond any pause the typist
    // makes before it lends a key code anew or gives it back.
    void Type(const std::wstring& text)
    {
        TypeKeepingPace([&](platform::KeyboardInput& input, const std::function<bool()>& pause) {
            EXPECT_EQ(input.TypeText(text, pause, {}), platform::TypingEnd::Typed);
        });
    }

    // Runs the typing on an input thread with a pause after each character that waits for it.
    void TypeKeepingPace(const std::function<void(platform::KeyboardInput&, const std::function<bool()>&)>& typing)
    {
        std::atomic<std::size_t> shown = 0;
        std::size_t typed = 0;
        const std::function<bool()> pause = [&] {
            ++typed;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (shown < typed && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        };
        RunInputThread([&](platform::KeyboardInput& input) { typing(input, pause); },
                       [&] { shown = m_text->GetValue().length(); });
    }

    void SendBatches(const std::vector<std::vector<KeyRecord>>& batches)
    {
        RunInputThread([&](platform::KeyboardInput& input) {
            for (const auto& batch : batches)
                input.SendKeys(batch);
        });
    }

    bool TextBecomes(const wxString& expected)
    {
        return testsupport::PumpUntil([&] { return m_text->GetValue() == expected; });
    }

    static inline wxFrame* s_frame = nullptr;
    static inline wxTextCtrl* s_text = nullptr;
    static inline wxButton* s_button = nullptr;
    wxTextCtrl* m_text = nullptr;
};

TEST_F(XTestInputTest, TypesCapitalsAndCharactersTheKeyboardLacks)
{
    const std::wstring text = L"Grüße ÄÖÜ ß € 你好 Hello, World! ~{}\nzweite Zeile\r\nDritte";
    const std::vector<std::uint32_t> keymapBefore = ServerKeymap();

    Type(text);

    EXPECT_TRUE(TextBecomes(wxString(L"Grüße ÄÖÜ ß € 你好 Hello, World! ~{}\nzweite Zeile\nDritte")))
        << m_text->GetValue().utf8_str();
    EXPECT_EQ(ServerKeymap(), keymapBefore) << "lent key codes were not given back";
}

// More distinct characters than the spare key codes offer on all their levels (19 x 4 here):
// slots are lent anew once the window has read what was typed on them.
TEST_F(XTestInputTest, TypesMoreDistinctCharactersThanThereAreSpareKeys)
{
    std::wstring text;
    for (wchar_t letter = L'Α'; letter <= L'Ω'; ++letter) {
        if (letter != 0x3A2)  // no capital final sigma
            text += letter;
    }
    for (wchar_t letter = L'α'; letter <= L'ω'; ++letter)
        text += letter;
    for (wchar_t letter = L'А'; letter <= L'я'; ++letter)
        text += letter;
    text += L" 😀 ok Ωα";
    const std::vector<std::uint32_t> keymapBefore = ServerKeymap();

    Type(text);

    EXPECT_TRUE(TextBecomes(wxString(text))) << m_text->GetValue().utf8_str();
    EXPECT_EQ(ServerKeymap(), keymapBefore);
}

// The player and the script editor type on inputs of their own, and each input keeps the key
// codes it lent while it lives: one that took every spare code leaves the other codes to type on.
TEST_F(XTestInputTest, TwoInputsTypeWhatTheKeyboardLacksSideBySide)
{
    std::wstring greek;  // more letters than there are spare key codes
    for (wchar_t letter = L'α'; letter <= L'ω'; ++letter)
        greek += letter;
    const std::vector<std::uint32_t> keymapBefore = ServerKeymap();

    TypeKeepingPace([&](platform::KeyboardInput& first, const std::function<bool()>& pause) {
        first.TypeText(greek, pause, {});
        const std::unique_ptr<platform::KeyboardInput> second = platform::CreateKeyboardInput();
        second->TypeText(L"€ÿ", pause, {});
        first.TypeText(L"Ωé", pause, {});
    });

    EXPECT_TRUE(TextBecomes(wxString(greek + L"€ÿΩé"))) << m_text->GetValue().utf8_str();
    EXPECT_EQ(ServerKeymap(), keymapBefore) << "lent key codes were not given back";
}

// A receiver that reads its keys late decodes them with the keyboard map of the moment it
// reads them: a lent key code must still carry its symbol then. The text goes in many calls, as
// a player types one Type Text command after another, without waiting for the window, while the
// window reads every key late and now and then stops reading for a while.
TEST_F(XTestInputTest, ALongMixedTextReachesASlowReaderWholeAndInOrder)
{
    // ASCII, accented Latin, Greek, CJK, emoji and signs the US layout has no key for: fewer of
    // them than there are spare key codes, so each is lent once and kept.
    const std::wstring keyless = L"éñüÅçαΩλ中文字😀🎹€©½";
    const std::wstring ascii = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:!?-+=()[]{}<>/@#$%&*'\"\n";
    testsupport::SeededRandom random{33};
    std::wstring text;
    while (text.size() < 10000) {
        // Next() rather than Below(): the X headers make "Below" a constant.
        const std::wstring& pool = random.Next() % 3 == 0 ? keyless : ascii;
        text += pool[random.Next() % pool.size()];
    }
    const std::vector<std::uint32_t> keymapBefore = ServerKeymap();

    int keysRead = 0;
    const auto readSlowly = [&](wxKeyEvent& event) {
        std::this_thread::sleep_for(std::chrono::microseconds(++keysRead % 1000 == 0 ? 300000 : 200));
        event.Skip();
    };
    m_text->Bind(wxEVT_KEY_DOWN, readSlowly);
    RunInputThread([&](platform::KeyboardInput& input) {
        for (std::size_t at = 0; at < text.size(); at += 97)
            input.TypeText(std::wstring_view(text).substr(at, 97), {}, {});
    });
    const bool whole = testsupport::PumpUntil(
        [&] { return m_text->GetLastPosition() >= static_cast<long>(text.size()); }, 180000);
    m_text->Unbind(wxEVT_KEY_DOWN, readSlowly);

    EXPECT_TRUE(whole) << m_text->GetLastPosition() << " of " << text.size() << " characters arrived";
    const std::wstring arrived = m_text->GetValue().ToStdWstring();
    const auto at = static_cast<std::size_t>(
        std::mismatch(arrived.begin(), arrived.end(), text.begin(), text.end()).first - arrived.begin());
    EXPECT_TRUE(arrived == text) << "from character " << at << " on, \""
                                 << wxString(arrived.substr(at, 20)).utf8_str() << "\" arrived for \""
                                 << wxString(text.substr(at, 20)).utf8_str() << "\"";
    EXPECT_EQ(ServerKeymap(), keymapBefore) << "lent key codes were not given back at the end";
}

TEST_F(XTestInputTest, StopsTypingWhenThePauseSaysSo)
{
    int typed = 0;
    RunInputThread([&](platform::KeyboardInput& input) {
        EXPECT_EQ(input.TypeText(L"äbcdef", [&] { return ++typed < 3; }, {}), platform::TypingEnd::Stopped);
    });

    EXPECT_TRUE(TextBecomes(L"äbc")) << m_text->GetValue().utf8_str();
    // Nothing came after the pause: a key typed afterwards arrives right after "äbc".
    RunInputThread([](platform::KeyboardInput& input) { input.TypeText(L"!", {}, {}); });
    EXPECT_TRUE(TextBecomes(L"äbc!")) << m_text->GetValue().utf8_str();
}

TEST_F(XTestInputTest, SendsKeysByVirtualKeyCode)
{
    struct Case {
        const char* name;
        std::vector<std::vector<KeyRecord>> batches;
        const wchar_t* expected;  // typed into a control that holds "abc"
    };
    const std::vector<Case> cases = {
        {"letter", Shortcut({Down(0x44)}), L"abcd"},
        {"shift and digit", Shortcut({Down(0x10), Down(0x31)}), L"abc!"},
        {"right shift and letter", Shortcut({Down(0xA1), Down(0x42)}), L"abcB"},
        {"punctuation", Shortcut({Down(0xBA), Down(0xBC), Down(0xDB)}), L"abc;,["},
        {"number pad", Shortcut({Down(0x65), Down(0x6F), Down(0x6E)}), L"abc5/."},
        {"backspace", Shortcut({Down(0x08)}), L"ab"},
        {"arrow then insert", {{Down(0x25), Up(0x25), Down(0x25, true), Up(0x25, true)}, {Down(0x58), Up(0x58)}},
         L"axbc"},
        {"control A then a letter replaces everything", {{Down(0x11), Down(0x41)}, {Up(0x41), Up(0x11)}, {Down(0x5A), Up(0x5A)}},
         L"z"},
        {"right control A", {{Down(0x11, true), Down(0x41)}, {Up(0x41), Up(0x11, true)}, {Down(0x5A), Up(0x5A)}}, L"z"},
        {"a key held across two calls", {{Down(0x10)}, {Down(0x51), Up(0x51)}, {Up(0x10)}, {Down(0x51), Up(0x51)}},
         L"abcQq"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        m_text->ChangeValue("abc");
        m_text->SetInsertionPointEnd();
        SendBatches(item.batches);
        EXPECT_TRUE(TextBecomes(item.expected)) << m_text->GetValue().utf8_str();
    }
}

TEST_F(XTestInputTest, FollowsTheKeyboardLayout)
{
    // A German layout: Y and Z change places, ß has a key of its own, the US bracket key says
    // ü and the brackets themselves need AltGr.
    ASSERT_EQ(std::system("setxkbmap de"), 0);
    ASSERT_TRUE(WaitUntilToolkitReads('z'));
    m_text->ChangeValue("");
    SendBatches({{Down(0x59), Up(0x59), Down(0x5A), Up(0x5A), Down(0xDB), Up(0xDB)}});
    EXPECT_TRUE(TextBecomes(L"yzü")) << m_text->GetValue().utf8_str();

    m_text->ChangeValue("");
    Type(L"[ß]@ Zürich");
    EXPECT_TRUE(TextBecomes(L"[ß]@ Zürich")) << m_text->GetValue().utf8_str();
    ASSERT_EQ(std::system("setxkbmap us"), 0);
}

// The player keeps its input from run to run: a layout switched between two presses is seen.
// The switch is told to every client by an event; the next key waits until the receiving
// window has it, as a person's pause would.
TEST_F(XTestInputTest, FollowsALayoutSwitchedWhileTheInputLasts)
{
    // Waits, within a generous bound, until the window's toolkit reads keys the new way.
    const auto switchLayout = [](const char* command, char letterRightOfT) {
        ASSERT_EQ(std::system(command), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (g_toolkitLetterRightOfT != static_cast<unsigned>(letterRightOfT) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    RunInputThread([&](platform::KeyboardInput& input) {
        input.SendKeys(std::vector<KeyRecord>{Down(0x59), Up(0x59)});
        switchLayout("setxkbmap de", 'z');
        input.SendKeys(std::vector<KeyRecord>{Down(0x59), Up(0x59)});
        switchLayout("setxkbmap us", 'y');
        input.SendKeys(std::vector<KeyRecord>{Down(0x59), Up(0x59)});
    });
    EXPECT_TRUE(TextBecomes(L"yyy")) << m_text->GetValue().utf8_str();
}

TEST_F(XTestInputTest, TypesLettersAsTheyAreWithCapsLockOn)
{
    SendBatches({{Down(0x14), Up(0x14)}});
    ASSERT_TRUE(CapsLockIsOn());
    Type(L"aBc äÖ 1!");
    EXPECT_TRUE(CapsLockIsOn());
    SendBatches({{Down(0x14), Up(0x14)}});
    EXPECT_TRUE(TextBecomes(L"aBc äÖ 1!")) << m_text->GetValue().utf8_str();
}

TEST_F(XTestInputTest, ClicksAtAPointWithEitherButton)
{
    int clicks = 0;
    int rightClicks = 0;
    s_button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    s_button->Bind(wxEVT_RIGHT_UP, [&](wxMouseEvent& event) {
        ++rightClicks;
        event.Skip();
    });
    const wxRect rect = s_button->GetScreenRect();
    const platform::ScreenPoint onButton{rect.x + rect.width / 2, rect.y + rect.height / 2};
    platform::ScreenPoint cursor;

    // The pointer comes over the button from outside, and the toolkit has seen it arrive before
    // a button goes down.
    testsupport::EventSeen<wxMouseEvent> entered(s_button, wxEVT_ENTER_WINDOW);
    RunInputThread([&](platform::KeyboardInput& input) {
        input.MoveMouse({rect.x - 20, rect.y - 20});
        input.MoveMouse(onButton);
        cursor = input.GetCursorPosition();
    });
    ASSERT_TRUE(entered.WaitFor());
    RunInputThread([&](platform::KeyboardInput& input) {
        input.SendMouseButton(platform::MouseButton::Left, KeyDirection::Down);
        input.SendMouseButton(platform::MouseButton::Left, KeyDirection::Up);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        input.SendMouseButton(platform::MouseButton::Right, KeyDirection::Down);
        input.SendMouseButton(platform::MouseButton::Right, KeyDirection::Up);
    });

    EXPECT_EQ(cursor, onButton);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return clicks == 1 && rightClicks == 1; }))
        << clicks << " left, " << rightClicks << " right";
}

}  // namespace
