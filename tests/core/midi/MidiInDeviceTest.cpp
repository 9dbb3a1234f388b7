#include "core/midi/MidiDeviceId.h"
#include "core/midi/MidiInDevice.h"
#include "core/midi/MidiMsg.h"
#include "platform/midi/VirtualMidiService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using midi::CMIDIInDevice;
using midi::CMIDIInException;
using platform::MidiDirection;
using platform::VirtualMidiCall;
using platform::VirtualMidiService;
using State = CMIDIInDevice::State;

namespace {

struct Posted {
    std::uint32_t message;
    std::int32_t deviceIndex;
    bool operator==(const Posted&) const = default;
};

// Two controllers plugged in, the second on input port 1.
class MidiInDeviceTest : public ::testing::Test {
protected:
    MidiInDeviceTest()
    {
        service.Plug(MidiDirection::Input, {"Keys", 0, 0, 0});
        pad = service.Plug(MidiDirection::Input, {"Pad Controller", 0x0036, 0x1235, 0});
    }

    // The receiver the main dialog would pass: it only records what it would post.
    CMIDIInDevice::Receiver Recorder()
    {
        return [this](std::uint32_t message, std::int32_t deviceIndex) { posted.push_back({message, deviceIndex}); };
    }

    std::string OpenFailureText(CMIDIInDevice& device, std::int32_t number)
    {
        try {
            device.Open(number);
        } catch (const CMIDIInException& failure) {
            return failure.what();
        }
        return "(opened)";
    }

    VirtualMidiService service;
    VirtualMidiService::PortId pad = 0;
    std::vector<Posted> posted;
};

}  // namespace

TEST_F(MidiInDeviceTest, StatesFollowOpenStartStopAndClose)
{
    CMIDIInDevice device(service);
    EXPECT_EQ(device.GetState(), State::Closed);
    EXPECT_EQ(device.GetDeviceIndex(), -1);

    // Each step: what is done, and the state afterwards. Steps that do not apply change nothing.
    const std::pair<std::function<void()>, State> steps[] = {
        {[&] { device.Start(); }, State::Closed},
        {[&] { device.Stop(); }, State::Closed},
        {[&] { device.Close(); }, State::Closed},
        {[&] { device.Open(1); }, State::Open},
        {[&] { device.Stop(); }, State::Open},
        {[&] { device.Start(); }, State::Started},
        {[&] { device.Start(); }, State::Started},
        {[&] { device.Open(1); }, State::Open},  // closes first, so the same port opens again
        {[&] { device.Start(); }, State::Started},
        {[&] { device.Stop(); }, State::Open},
        {[&] { device.Start(); }, State::Started},
        {[&] { device.Close(); }, State::Closed},
        {[&] { device.Close(); }, State::Closed},
    };
    int step = 0;
    for (const auto& [action, state] : steps) {
        EXPECT_NO_THROW(action()) << "step " << step;
        EXPECT_EQ(device.GetState(), state) << "step " << step;
        ++step;
    }
    EXPECT_EQ(device.GetDeviceIndex(), 1);
}

TEST_F(MidiInDeviceTest, OnlyAStartedPortPostsAndItPostsEveryMessageAsItCame)
{
    CMIDIInDevice device(service);
    device.Open(1);
    device.SetReceiver(Recorder());
    service.Feed(pad, 0x00403C90);  // open, not started
    device.Start();
    service.Feed(pad, 0x00403C90);
    service.Feed(pad, 0x00003C90);  // Note On with velocity 0 is passed on as a Note On
    service.Feed(pad, 0x00000A80);
    service.Feed(pad, 0x007F01B3);
    device.Stop();
    service.Feed(pad, 0x00403C90);
    EXPECT_EQ(posted, (std::vector<Posted>{{0x00403C90, 1}, {0x00003C90, 1}, {0x00000A80, 1}, {0x007F01B3, 1}}));
}

TEST_F(MidiInDeviceTest, NothingIsPostedWithoutAReceiverOrAfterClose)
{
    CMIDIInDevice device(service);
    device.Open(1);
    device.Start();
    service.Feed(pad, 0x00403C90);  // no receiver: dropped, no failure
    device.SetReceiver(Recorder());
    service.Feed(pad, 0x00413C90);
    device.Close();
    service.Feed(pad, 0x00423C90);
    EXPECT_EQ(posted, (std::vector<Posted>{{0x00413C90, 1}}));
}

TEST_F(MidiInDeviceTest, OpenFailuresThrowTheServiceTextAndLeaveThePortClosedWithItsNumber)
{
    CMIDIInDevice holder(service);
    holder.Open(1);

    struct Case {
        std::int32_t number;
        const char* injected;
        std::string text;
    };
    const Case cases[] = {
        {1, nullptr, "The MIDI input port \"Pad Controller\" is already in use."},
        {7, nullptr, "There is no MIDI input port number 7."},
        {0, "The specified resource is already allocated.", "The specified resource is already allocated."},
    };
    for (const auto& c : cases) {
        CMIDIInDevice device(service);
        if (c.injected)
            service.FailNext(VirtualMidiCall::OpenInput, c.injected);
        EXPECT_EQ(OpenFailureText(device, c.number), c.text);
        EXPECT_EQ(device.GetState(), State::Closed);
        EXPECT_EQ(device.GetDeviceIndex(), c.number);
        EXPECT_NO_THROW(device.Start());
        EXPECT_EQ(device.GetState(), State::Closed);
    }
}

TEST_F(MidiInDeviceTest, AFailedStartLeavesThePortOpenAndAFailedCloseKeepsItOpenButSilent)
{
    CMIDIInDevice device(service);
    device.Open(1);
    device.SetReceiver(Recorder());

    service.FailNext(VirtualMidiCall::Start, "The driver refused to start.");
    EXPECT_THROW(device.Start(), CMIDIInException);
    EXPECT_EQ(device.GetState(), State::Open);
    device.Start();
    EXPECT_EQ(device.GetState(), State::Started);

    service.FailNext(VirtualMidiCall::Close, "Still busy.");
    try {
        device.Close();
        ADD_FAILURE() << "Close did not throw";
    } catch (const CMIDIInException& failure) {
        EXPECT_STREQ(failure.what(), "Still busy.");
    }
    EXPECT_EQ(device.GetState(), State::Open);
    service.Feed(pad, 0x00403C90);  // stopped and without receiver
    EXPECT_TRUE(posted.empty());

    device.Close();
    EXPECT_EQ(device.GetState(), State::Closed);
}

TEST_F(MidiInDeviceTest, DestroyingAPortThatCannotCloseThrowsNothingAndFreesThePort)
{
    {
        CMIDIInDevice device(service);
        device.Open(1);
        device.Start();
        service.FailNext(VirtualMidiCall::Close, "Still busy.");
    }
    CMIDIInDevice again(service);
    EXPECT_NO_THROW(again.Open(1));
}

// The service's thread may be delivering a message at the very moment the port closes: once
// Close has returned, the receiver must never be called again.
TEST_F(MidiInDeviceTest, CloseWaitsForAMessageOnItsWayAndNothingArrivesAfterwards)
{
    for (int round = 0; round < 20; ++round) {
        auto device = std::make_unique<CMIDIInDevice>(service);
        device->Open(1);
        std::atomic<int> count = 0;
        device->SetReceiver([&](std::uint32_t, std::int32_t) { ++count; });
        device->Start();

        std::atomic<bool> feeding = true;
        std::thread feeder([&] {
            while (feeding)
                service.Feed(pad, 0x00403C90);
        });
        while (count < 50)
            std::this_thread::yield();
        if (round % 2 == 0)
            device->Close();
        else
            device.reset();
        const int atClose = count;
        for (int i = 0; i < 1000; ++i)
            std::this_thread::yield();
        feeding = false;
        feeder.join();
        EXPECT_EQ(count, atClose) << "round " << round;
    }
}

TEST(MidiInException, KeepsAtMost127BytesWithoutCuttingACharacter)
{
    const std::string ascii200(200, 'x');
    const std::string straddling = std::string(126, 'x') + "\xC3\xA9" + "tail";  // é at bytes 126-127
    const std::pair<std::string, std::string> cases[] = {
        {"The specified device is already in use.", "The specified device is already in use."},
        {"", ""},
        {ascii200, std::string(127, 'x')},
        {straddling, std::string(126, 'x')},
    };
    for (const auto& [text, kept] : cases) {
        const CMIDIInException thrown(text);
        const CMIDIInException copy = thrown;
        EXPECT_EQ(std::string(copy.what()), kept);
    }
}

TEST(ShortMsg, UnpacksTheStatusAndDataBytes)
{
    const midi::CShortMsg note(0x00653C91);
    const midi::CMIDIMsg& message = note;
    ASSERT_EQ(message.GetLength(), 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(message.GetData(), message.GetData() + 3), (std::vector<std::uint8_t>{0x91, 0x3C, 0x65}));
    EXPECT_EQ(note.data, 0x653C);
    EXPECT_EQ(note.timestamp, 0u);
}

TEST_F(MidiInDeviceTest, EnumerationListsTheInputPortsAndNamesThemByIdentifier)
{
    ASSERT_EQ(CMIDIInDevice::GetNumDevs(service), 2u);
    EXPECT_EQ(midi::MakeDeviceId(CMIDIInDevice::GetDevCaps(service, 1)), L"Pad Controller#003612350000");
    EXPECT_THROW(CMIDIInDevice::GetDevCaps(service, 2), CMIDIInException);

    const std::pair<platform::MidiPortInfo, std::wstring> cases[] = {
        {{"Keys", 0, 0, 0}, L"Keys#000000000000"},
        {{"Launchpad Mini MK3 LPMiniMK3 MI", 0x0113, 0x1235, 1}, L"Launchpad Mini MK3 LPMiniMK3 MI#011312350001"},
        {{"Wide", 0xFFFF, 0xABCD, 0x12345}, L"Wide#FFFFABCD12345"},
        {{"Contr\xC3\xB4leur", 1, 2, 3}, L"Contr\u00F4leur#000100020003"},
    };
    for (const auto& [port, id] : cases)
        EXPECT_EQ(midi::MakeDeviceId(port), id);
}
