// Pad lights and the System Exclusive message: colours sent to the controllers, all pads off,
// the refresh, the user's message with its parser, and colours for known controllers.
#include "tests/core/engine/MidiDeviceFixture.h"

#include "core/midi/SysExParser.h"
#include "platform/midi/VirtualMidiService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using platform::SentMidiMessage;
using platform::VirtualMidiCall;

namespace {

using Bytes = std::vector<std::uint8_t>;

const wchar_t kSysExExample[] = L"0xF0,0x00,0x20,0x29,0x02,0x0D,0x00,0x06,0xF7";
const Bytes kSysExExampleBytes = {0xF0, 0x00, 0x20, 0x29, 0x02, 0x0D, 0x00, 0x06, 0xF7, 0x00};

Bytes Numbers(int count)
{
    Bytes bytes;
    for (int n = 1; n <= count; ++n)
        bytes.push_back(static_cast<std::uint8_t>(n));
    return bytes;
}

std::wstring NumberText(int count)
{
    std::wstring text;
    for (int n = 1; n <= count; ++n)
        text += std::to_wstring(n) + L",";
    return text;
}

}  // namespace

TEST(SysExParser, NumbersBecomeBytesFollowedByOneZero)
{
    struct Case {
        std::wstring text;
        Bytes bytes;
    };
    Bytes twenty = Numbers(20);
    twenty.push_back(0x00);
    const Case cases[] = {
        {kSysExExample, kSysExExampleBytes},
        {L"", {0x00}},
        {L"hello, \"17\"", {0x00}},                        // words and strings are no bytes
        {L"F0, 0x7F, F7", {0x7F, 0x00}},                   // bare hexadecimal is a word
        {L"300 255 256", {0xFF, 0xFF, 0xFF, 0x00}},        // above 255 becomes 255
        {L"0b1010 012 1.5 7", {0x0A, 0x0C, 0x07, 0x00}},   // binary and decimal; fractions are skipped
        {L"-1", {0x01, 0x00}},                             // a sign is no part of a number
        {L"99999999999", {0x00, 0x00}},                    // outside 32 bits: the smallest integer's low byte
        {L"0x1\n0x2\r\n0x3 // note\n4", {0x01, 0x02, 0x03, 0x04, 0x00}},
        {NumberText(25), twenty},                          // the 21st number and later are dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSysExText(c.text), c.bytes) << testing::PrintToString(c.text);
}

// A controller that is plugged in and active, with the macros a test gives it.
class PadLedTest : public MidiDeviceTest {
protected:
    void SetUp() override
    {
        pad = PlugController("Pad Controller");
        StartWatched();
        device = &AddActiveDevice(kPadId);
    }

    Controller pad;
    CMacroDevice* device = nullptr;
};

TEST_F(PadLedTest, SendMacroLedSendsTheColourOrPadOffOfNoteMacrosOnly)
{
    dlg->OnBnClickedRescan();
    struct Case {
        int trigger;
        int setPadColour;
        int channel;
        int colour;
        std::vector<SentMidiMessage> sent;
    };
    const Case cases[] = {
        {36, 1, 0, 5, {0x052490u}},
        {36, 0, 0, 5, {0x002490u}},
        {127, 1, 15, 127, {0x7F7F9Fu}},
        {1000 + 36, 1, 0, 5, {}},
        {2000 + 36, 1, 0, 5, {}},
    };
    for (const Case& c : cases) {
        CMacro& macro = AddNoteMacro(*device, c.trigger, c.setPadColour, c.channel, c.colour);
        const std::size_t before = Sent(pad.output).size();
        dlg->SendMacroLed(&macro);
        const auto sent = Sent(pad.output);
        EXPECT_EQ(std::vector<SentMidiMessage>(sent.begin() + static_cast<long>(before), sent.end()), c.sent) << c.trigger;
    }

    // Nothing for no macro, nor for one that no device holds.
    CMacro loose;
    loose.trigger = 36;
    loose.setPadColour = 1;
    const std::size_t before = Sent(pad.output).size();
    dlg->SendMacroLed(nullptr);
    dlg->SendMacroLed(&loose);
    EXPECT_EQ(Sent(pad.output).size(), before);
}

// Refresh LED: every pad of the device off, then the System Exclusive message and the colours.
TEST_F(PadLedTest, RefreshLedSendsAllOffThenSysExThenColours)
{
    AddNoteMacro(*device, 1007, 1, 5, 9);  // a controller macro has no pad, nor does its channel count
    AddNoteMacro(*device, 36, 1, 2, 5);
    AddNoteMacro(*device, 37, 0, 0, 7);    // no colour set: its pad is left as it is
    AddNoteMacro(*device, 40, 1, 0, 13);
    dlg->OnBnClickedRescan();
    dlg->m_strSysex = kSysExExample;
    const std::size_t before = Sent(pad.output).size();

    dlg->OnBnClickedRefreshLed();

    std::vector<SentMidiMessage> expected;
    for (int note = 0; note < 128; ++note)
        expected.emplace_back(NoteOn(2, note, 0));  // on the channel of the first coloured note macro
    expected.emplace_back(kSysExExampleBytes);
    expected.emplace_back(NoteOn(2, 36, 5));
    expected.emplace_back(NoteOn(0, 40, 13));
    const auto sent = Sent(pad.output);
    EXPECT_EQ(std::vector<SentMidiMessage>(sent.begin() + static_cast<long>(before), sent.end()), expected);
}

TEST_F(PadLedTest, OnlyConnectedEnabledDevicesWithColoursAreLit)
{
    AddNoteMacro(*device, 36, 0);  // no colour at all: not lit
    const Controller off = PlugController("Switched Off", 1, 1, 0);
    AddNoteMacro(AddActiveDevice(L"Switched Off#000100010000", 1), 36, 1);
    AddNoteMacro(AddActiveDevice(L"Unplugged#000200020000"), 36, 1);
    dlg->m_strSysex = kSysExExample;

    dlg->OnBnClickedRescan();
    dlg->AllLedsOff();

    EXPECT_TRUE(Sent(pad.output).empty());
    EXPECT_TRUE(Sent(off.output).empty());
}

TEST_F(PadLedTest, AnOutputThatCannotBeOpenedIsSkipped)
{
    AddNoteMacro(*device, 36, 1, 0, 5);
    const Controller second = PlugController("Second", 1, 1, 0);
    AddNoteMacro(AddActiveDevice(L"Second#000100010000"), 36, 1, 0, 5);
    midi.FailNext(VirtualMidiCall::OpenOutput, "The port is in use.");

    dlg->OnBnClickedRescan();

    EXPECT_TRUE(Sent(pad.output).empty());
    EXPECT_EQ(Sent(second.output), std::vector<SentMidiMessage> {NoteOn(0, 36, 5)});
}

TEST_F(PadLedTest, SysExButtonKeepsTheTextForTheNextRefresh)
{
    AddNoteMacro(*device, 36, 1, 0, 5);
    dlg->OnBnClickedRescan();
    const std::size_t before = Sent(pad.output).size();

    view.sysExAnswers = {std::wstring(L"0xF0 0x7E 0xF7")};
    dlg->OnBnClickedSysEx();
    EXPECT_EQ(dlg->m_strSysex, L"0xF0 0x7E 0xF7");
    EXPECT_EQ((profile.values[{L"Settings", L"Sysex"}]), L"0xF0 0x7E 0xF7");
    EXPECT_EQ(Sent(pad.output).size(), before);  // not sent yet

    dlg->OnBnClickedSysEx();  // cancelled: the dialog had the text, and it stays
    EXPECT_EQ(view.sysExTexts, (std::vector<std::wstring> {L"", L"0xF0 0x7E 0xF7"}));
    EXPECT_EQ(dlg->m_strSysex, L"0xF0 0x7E 0xF7");

    dlg->OnBnClickedRescan();
    const auto sent = Sent(pad.output);
    EXPECT_EQ(std::vector<SentMidiMessage>(sent.begin() + static_cast<long>(before), sent.end()),
              (std::vector<SentMidiMessage> {Bytes {0xF0, 0x7E, 0xF7, 0x00}, NoteOn(0, 36, 5)}));
}

// Bytes written without "0x" are words, which would be dropped: the user is told which item,
// and the dialog opens again with the text.
TEST_F(PadLedTest, SysExTextsThatWouldNotBeSentAsWrittenAreNamedAndEditedAgain)
{
    view.sysExAnswers = {std::wstring(L"F0,00"), std::wstring(L"0xF0, 256"), std::wstring(L"0xF0,0x00")};
    dlg->OnBnClickedSysEx();
    EXPECT_EQ(view.sysExTexts, (std::vector<std::wstring> {L"", L"F0,00", L"0xF0, 256"}));
    ASSERT_EQ(view.messageBoxTexts.size(), 2u);
    EXPECT_EQ(view.messageBoxTexts[0],
              L"The SysEx text holds \"F0\", which is not a number and would not be sent. Write every byte as a number; "
              L"hexadecimal numbers begin with \"0x\", as in 0xF0.");
    EXPECT_EQ(view.messageBoxTexts[1], L"The SysEx text holds \"256\", which is above 255: every number is one byte, 0 to 255.");
    EXPECT_EQ(dlg->m_strSysex, L"0xF0,0x00");
    EXPECT_EQ((profile.values[{L"Settings", L"Sysex"}]), L"0xF0,0x00");

    // Given up after a refusal: the stored text and the profile stay.
    view.sysExAnswers = {std::wstring(L"\"hello\"")};
    dlg->OnBnClickedSysEx();
    EXPECT_EQ(view.messageBoxTexts.back().substr(0, 28), L"The SysEx text holds \"hello\"");
    EXPECT_EQ(dlg->m_strSysex, L"0xF0,0x00");
    EXPECT_EQ((profile.values[{L"Settings", L"Sysex"}]), L"0xF0,0x00");
}

TEST(SysExParser, ProblemsAreFoundOnlyInTextsThatWouldNotBeSentAsWritten)
{
    for (const wchar_t* fine : {L"", L"0xF0,0x00,0x20,0x29,0x02,0x0D,0x00,0x06,0xF7", L"240 0 255", L"0b1010, 7",
                                L"1 - 2", L"0x1 // note\n0x2 /* 300 */ 3"})
        EXPECT_FALSE(FindSysExTextProblem(fine)) << testing::PrintToString(std::wstring(fine));
    EXPECT_FALSE(FindSysExTextProblem(NumberText(20)));

    // Each text, and the item its message names as written.
    struct Case {
        std::wstring text;
        const wchar_t* item;
        const wchar_t* says;
    };
    const Case cases[] = {
        {L"0xF0 0x7E x7F", L"\"x7F\"", L"not a number"},
        {L"0x100", L"\"0x100\"", L"above 255"},
        {L"1/256", L"\"256\"", L"above 255"},
        {L"0x10, 1.5", L"\"1.5\"", L"not a whole number"},
        {L"0x10 .5", L"\".5\"", L"not a whole number"},
        {L"0xF0,-1", L"\"-1\"", L"below 0"},
        {NumberText(21), L"\"21\"", L"more than 20 numbers"},
        {NumberText(20) + L",0x7F,0x7E", L"\"0x7F\"", L"more than 20 numbers"},
    };
    for (const Case& c : cases) {
        const auto problem = FindSysExTextProblem(c.text);
        ASSERT_TRUE(problem) << testing::PrintToString(c.text);
        EXPECT_NE(problem->find(c.item), std::wstring::npos) << testing::PrintToString(*problem);
        EXPECT_NE(problem->find(c.says), std::wstring::npos) << testing::PrintToString(*problem);
    }
    EXPECT_EQ(*FindSysExTextProblem(NumberText(21)),
              L"The SysEx text holds more than 20 numbers: \"21\" and every number after it would not be sent, as the "
              L"message takes at most 20 bytes.");
    EXPECT_EQ(*FindSysExTextProblem(L"1.5"),
              L"The SysEx text holds \"1.5\", which is not a whole number and would not be sent as written: every "
              L"number is one byte, 0 to 255.");
}

TEST_F(PadLedTest, SendSysExSaysWhetherTheMessageWasSent)
{
    const auto twinOut = midi.Plug(MidiDirection::Output, {"USB MIDIOUT 1", 0, 0, 0});
    CMacroDevice& twin = AddActiveDevice(L"USB MIDIIN 1#000000000000");
    CMacroDevice& noOutput = AddActiveDevice(L"Keys#000000000000");
    CMacroDevice unnamed;
    unnamed.deviceId = L"";
    dlg->OnBnClickedRescan();

    EXPECT_FALSE(dlg->SendSysEx(nullptr, kSysExExample));
    EXPECT_FALSE(dlg->SendSysEx(&unnamed, kSysExExample));
    EXPECT_FALSE(dlg->SendSysEx(&noOutput, kSysExExample));
    midi.FailNext(VirtualMidiCall::OpenOutput, "The port is in use.");
    EXPECT_FALSE(dlg->SendSysEx(device, kSysExExample));
    midi.FailNext(VirtualMidiCall::Send, "The port took nothing.");
    EXPECT_FALSE(dlg->SendSysEx(device, kSysExExample));
    EXPECT_TRUE(Sent(pad.output).empty());

    EXPECT_TRUE(dlg->SendSysEx(device, kSysExExample));
    EXPECT_TRUE(dlg->SendSysEx(&twin, L""));  // the input's output twin; no numbers: one zero byte
    EXPECT_EQ(Sent(pad.output), std::vector<SentMidiMessage> {kSysExExampleBytes});
    EXPECT_EQ(Sent(twinOut), std::vector<SentMidiMessage> {Bytes {0x00}});
}

TEST_F(PadLedTest, KnownControllersGiveNewNoteMacrosTheirColour)
{
    const std::pair<std::wstring, int> cases[] = {
        {L"LAUNCHPAD MINI#000000000000", 13},
        {L"launchpad mini#000000000000", 13},
        {L"Launchpad Mini MK3#000000000000", 13},  // the first row that matches wins
        {L"LPMiniMK3 MIDI#000000000000", 5},
        {L"APC40 mkII#000000000000", 3},
        {L"Launchpad Pro#000000000000", 72},
        {L"Launchpad MK2#000000000000", 45},
        {L"Pad Controller#003612350100", 0},  // no row: the macro stays as it was
    };
    for (const auto& [deviceId, colour] : cases) {
        CMacro macro;
        macro.trigger = 36;
        macro.padColourChannel = 4;
        dlg->ApplyControllerLedDefault(deviceId, &macro);
        EXPECT_EQ(macro.setPadColour, colour ? 1 : 0) << testing::PrintToString(deviceId);
        EXPECT_EQ(macro.padColourCode, colour ? colour : 3) << testing::PrintToString(deviceId);
        EXPECT_EQ(macro.padColourChannel, colour ? 0 : 4) << testing::PrintToString(deviceId);
    }

    CMacro controller;
    controller.trigger = 1036;
    dlg->ApplyControllerLedDefault(L"LAUNCHPAD MINI#000000000000", &controller);
    EXPECT_EQ(controller.setPadColour, 0);
    dlg->ApplyControllerLedDefault(L"LAUNCHPAD MINI#000000000000", nullptr);
}

TEST_F(PadLedTest, ANewMacroOnAKnownControllerLightsAtOnce)
{
    const Controller mini = PlugController("Launchpad Mini", 1, 1, 0);
    CMacroDevice& launchpad = AddActiveDevice(L"Launchpad Mini#000100010000");
    dlg->OnBnClickedRescan();
    CMacro& macro = AddNoteMacro(launchpad, 36, 0);
    CMacro& unknown = AddNoteMacro(*device, 36, 0);

    dlg->ApplyControllerLedDefault(launchpad.deviceId, &macro);
    dlg->ApplyControllerLedDefault(device->deviceId, &unknown);

    EXPECT_EQ(Sent(mini.output), std::vector<SentMidiMessage> {NoteOn(0, 36, 13)});
    EXPECT_TRUE(Sent(pad.output).empty());
}
