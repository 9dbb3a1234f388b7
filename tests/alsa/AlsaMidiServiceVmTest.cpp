// Runs inside the small virtual machine of tests/alsa/run-in-vm, whose kernel has the ALSA
// sequencer with "Midi Through" and four virtual MIDI ports (card 0, raw devices
// /dev/snd/midiC0D0..3). A virtual port's raw device is the far end of its sequencer port:
// bytes written to it come from the port, events sent to the port can be read from it.
#include "platform/midi/AlsaMidiService.h"

#include <gtest/gtest.h>

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Generous: the machine is emulated in software, on as little as two cores.
constexpr auto kWait = 10s;

// Collects what a callback of the service hands over, on the service's thread.
template <typename T>
class Collected {
public:
    void Add(T value)
    {
        std::lock_guard lock(m_lock);
        m_values.push_back(value);
        m_changed.notify_all();
    }

    // Everything so far once there are at least count values, or after kWait.
    std::vector<T> WaitFor(std::size_t count)
    {
        std::unique_lock lock(m_lock);
        m_changed.wait_for(lock, kWait, [&] { return m_values.size() >= count; });
        return m_values;
    }

    std::vector<T> Now()
    {
        std::lock_guard lock(m_lock);
        return m_values;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<T> m_values;
};

int IndexOf(MidiService& service, MidiDirection direction, const std::string& name)
{
    const auto ports = service.ListPorts(direction);
    const auto found = std::find_if(ports.begin(), ports.end(), [&](const MidiPortInfo& port) { return port.name == name; });
    return found == ports.end() ? -1 : static_cast<int>(found - ports.begin());
}

// The raw device behind virtual port 0-<device>.
class RawMidi {
public:
    explicit RawMidi(int device) : m_fd(open(("/dev/snd/midiC0D" + std::to_string(device)).c_str(), O_RDWR | O_NONBLOCK))
    {
        // The port passes events on to the device only once someone reads there.
        pollfd fd{m_fd, POLLIN, 0};
        poll(&fd, 1, 0);
    }
    ~RawMidi()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool IsOpen() const { return m_fd >= 0; }

    void Write(const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_EQ(write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads until count bytes came or the wait is over.
    std::vector<std::uint8_t> Read(std::size_t count, std::chrono::milliseconds wait = kWait)
    {
        std::vector<std::uint8_t> bytes;
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd fd{m_fd, POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0)
                continue;
            std::uint8_t buffer[1024];
            const ssize_t got = read(m_fd, buffer, sizeof buffer);
            if (got > 0)
                bytes.insert(bytes.end(), buffer, buffer + got);
        }
        return bytes;
    }

private:
    int m_fd;
};

// A second sequencer client, as another program or a newly plugged device would be.
class OtherClient {
public:
    OtherClient() { snd_seq_open(&m_seq, "default", SND_SEQ_OPEN_DUPLEX, 0); }
    ~OtherClient()
    {
        if (m_seq)
            snd_seq_close(m_seq);
    }

    int CreatePort(const char* name)
    {
        return snd_seq_create_simple_port(m_seq, name,
                                          SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_WRITE |
                                              SND_SEQ_PORT_CAP_SUBS_WRITE,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    }
    void DeletePort(int port) { snd_seq_delete_simple_port(m_seq, port); }

    // Sends to everyone subscribed to the port.
    void Send(int port, snd_seq_event_t event)
    {
        snd_seq_ev_set_source(&event, port);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        ASSERT_GE(snd_seq_event_output_direct(m_seq, &event), 0);
    }

private:
    snd_seq_t* m_seq = nullptr;
};

}  // namespace

TEST(AlsaMidiServiceVm, ListsTheSequencerPortsInAStableOrder)
{
    AlsaMidiService service;
    ASSERT_EQ(service.UnavailableReason(), "");
    for (auto direction : {MidiDirection::Input, MidiDirection::Output}) {
        const auto ports = service.ListPorts(direction);
        std::vector<std::string> names;
        for (const auto& port : ports) {
            names.push_back(port.name);
            // None of these belongs to a USB device; each is port 0 of its client.
            EXPECT_EQ(port, (MidiPortInfo{port.name, 0, 0, 0}));
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Midi Through Port-0", "VirMIDI 0-0", "VirMIDI 0-1", "VirMIDI 0-2",
                                                   "VirMIDI 0-3"}));
        EXPECT_EQ(service.ListPorts(direction), ports);
    }
}

TEST(AlsaMidiServiceVm, ReceivesShortMessagesAsTheDeviceSentThemButNoSystemExclusive)
{
    AlsaMidiService service;
    RawMidi device(0);
    ASSERT_TRUE(device.IsOpen());
    Collected<std::uint32_t> received;
    std::unique_ptr<MidiInput> input;
    const int index = IndexOf(service, MidiDirection::Input, "VirMIDI 0-0");
    ASSERT_TRUE(service.OpenInput(index, [&](std::uint32_t message, std::uint32_t) { received.Add(message); }, input).Succeeded());

    device.Write({0x90, 0x3C, 0x64});  // open but not started: dropped
    ASSERT_TRUE(input->Start().Succeeded());
    // Running status (the second Note On), a Note On with velocity 0, a two-byte message, a
    // System Exclusive message in between and a pitch bend.
    device.Write({0x91, 0x3C, 0x64, 0x3C, 0x00, 0xC5, 0x07, 0xF0, 0x7E, 0x01, 0xF7, 0xE0, 0x00, 0x40, 0xB0, 0x07, 0x7F});
    EXPECT_EQ(received.WaitFor(5), (std::vector<std::uint32_t>{0x00643C91, 0x00003C91, 0x000007C5, 0x004000E0, 0x007F07B0}));

    ASSERT_TRUE(input->Reset().Succeeded());
    device.Write({0x90, 0x3D, 0x64});
    ASSERT_TRUE(input->Start().Succeeded());
    device.Write({0x80, 0x3E, 0x00});
    EXPECT_EQ(received.WaitFor(6).back(), 0x00003E80u);
    EXPECT_EQ(received.Now().size(), 6u);
    ASSERT_TRUE(input->Close().Succeeded());
}

TEST(AlsaMidiServiceVm, AnInputPortOpensOnceAtATime)
{
    AlsaMidiService service;
    const int index = IndexOf(service, MidiDirection::Input, "VirMIDI 0-2");
    std::unique_ptr<MidiInput> first, second;
    auto ignore = [](std::uint32_t, std::uint32_t) {};
    ASSERT_TRUE(service.OpenInput(index, ignore, first).Succeeded());
    EXPECT_EQ(service.OpenInput(index, ignore, second).ErrorText(), "The MIDI input port \"VirMIDI 0-2\" is already in use.");
    ASSERT_TRUE(first->Close().Succeeded());
    EXPECT_TRUE(service.OpenInput(index, ignore, second).Succeeded());
    EXPECT_EQ(service.OpenInput(99, ignore, first).ErrorText(), "There is no MIDI input port number 99.");
}

TEST(AlsaMidiServiceVm, SendsSystemExclusiveAndShortMessagesWithExactlyTheBytesGiven)
{
    AlsaMidiService service;
    RawMidi device(1);
    ASSERT_TRUE(device.IsOpen());
    std::unique_ptr<MidiOutput> output;
    ASSERT_TRUE(service.OpenOutput(IndexOf(service, MidiDirection::Output, "VirMIDI 0-1"), output).Succeeded());

    const std::vector<std::uint8_t> modeSwitch = {0xF0, 0x00, 0x20, 0x29, 0x02, 0x0D, 0x00, 0x06, 0xF7, 0x00};
    std::vector<std::uint8_t> dump = {0xF0, 0x7D};
    for (int i = 0; i < 3996; ++i)
        dump.push_back(static_cast<std::uint8_t>(i % 128));
    dump.push_back(0xF7);

    ASSERT_TRUE(output->SendSysEx(modeSwitch).Succeeded());
    ASSERT_TRUE(output->SendShortMessage(0x00052490).Succeeded());
    ASSERT_TRUE(output->SendSysEx(dump).Succeeded());
    ASSERT_TRUE(output->SendShortMessage(0x000011C3).Succeeded());
    EXPECT_EQ(output->SendShortMessage(0x00000024).ErrorText(), "Not a MIDI short message.");

    std::vector<std::uint8_t> expected = modeSwitch;
    expected.insert(expected.end(), {0x90, 0x24, 0x05});
    expected.insert(expected.end(), dump.begin(), dump.end());
    expected.insert(expected.end(), {0xC3, 0x11});
    EXPECT_EQ(device.Read(expected.size()), expected);
    EXPECT_EQ(device.Read(1, 300ms), std::vector<std::uint8_t>{});
}

TEST(AlsaMidiServiceVm, ReportsPortsComingAndGoingButNotItsOwnSubscriptions)
{
    AlsaMidiService service;
    Collected<MidiDeviceChange> changes;
    service.SetDeviceChangeCallback([&](MidiDeviceChange change) { changes.Add(change); });

    OtherClient other;
    const int port = other.CreatePort("Test Pad");
    ASSERT_GE(port, 0);
    EXPECT_EQ(changes.WaitFor(1), std::vector{MidiDeviceChange::Arrived});
    const int index = IndexOf(service, MidiDirection::Input, "Test Pad");
    ASSERT_GE(index, 0);
    EXPECT_GE(IndexOf(service, MidiDirection::Output, "Test Pad"), 0);

    // Messages of a program's port arrive as well; one 14-bit controller becomes two messages.
    Collected<std::uint32_t> received;
    std::unique_ptr<MidiInput> input;
    ASSERT_TRUE(service.OpenInput(index, [&](std::uint32_t message, std::uint32_t) { received.Add(message); }, input).Succeeded());
    ASSERT_TRUE(input->Start().Succeeded());
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    snd_seq_ev_set_noteon(&event, 2, 0x40, 0);
    other.Send(port, event);
    snd_seq_ev_clear(&event);
    snd_seq_ev_set_controller(&event, 0, 7, 0x1234);
    event.type = SND_SEQ_EVENT_CONTROL14;
    other.Send(port, event);
    EXPECT_EQ(received.WaitFor(3), (std::vector<std::uint32_t>{0x00004092, 0x002407B0, 0x003427B0}));

    // The port leaves while it is open: closing it afterwards still succeeds.
    other.DeletePort(port);
    EXPECT_EQ(changes.WaitFor(2), (std::vector{MidiDeviceChange::Arrived, MidiDeviceChange::Left}));
    EXPECT_EQ(IndexOf(service, MidiDirection::Input, "Test Pad"), -1);
    EXPECT_TRUE(input->Close().Succeeded());

    // Opening and closing an input of its own is no device change.
    ASSERT_TRUE(service.OpenInput(0, [](std::uint32_t, std::uint32_t) {}, input).Succeeded());
    ASSERT_TRUE(input->Close().Succeeded());
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(changes.Now().size(), 2u);

    service.SetDeviceChangeCallback(nullptr);
    other.DeletePort(other.CreatePort("Unheard"));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(changes.Now().size(), 2u);
}
