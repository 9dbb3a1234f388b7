#include "platform/midi/AlsaMidiService.h"
#include "platform/midi/SoundCardUsbIds.h"
#include "platform/midi/VirtualMidiService.h"

#include "tests/support/TestFolders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

MidiPortInfo Port(const char* name, std::uint32_t portNumber = 0)
{
    return {name, 0x0036, 0x1235, portNumber};
}

// An input opened on the service that collects what it delivers.
struct OpenedInput {
    std::vector<std::uint32_t> received;
    std::unique_ptr<MidiInput> port;

    MidiResult Open(MidiService& service, int index)
    {
        return service.OpenInput(index, [this](std::uint32_t message, std::uint32_t) { received.push_back(message); }, port);
    }
};

}  // namespace

TEST(VirtualMidiService, ListsPluggedPortsInPlugOrderAndReportsEachChange)
{
    VirtualMidiService service;
    std::vector<MidiDeviceChange> changes;
    service.SetDeviceChangeCallback([&](MidiDeviceChange change) { changes.push_back(change); });

    const auto padIn = service.Plug(MidiDirection::Input, Port("Pad Controller"));
    service.Plug(MidiDirection::Output, Port("Pad Controller"));
    service.Plug(MidiDirection::Input, Port("Keys", 1));
    EXPECT_EQ(service.ListPorts(MidiDirection::Input), (std::vector{Port("Pad Controller"), Port("Keys", 1)}));
    EXPECT_EQ(service.ListPorts(MidiDirection::Output), std::vector{Port("Pad Controller")});

    service.Unplug(padIn);
    service.Unplug(padIn);  // already gone: no second report
    EXPECT_EQ(service.ListPorts(MidiDirection::Input), std::vector{Port("Keys", 1)});
    EXPECT_EQ(changes, (std::vector{MidiDeviceChange::Arrived, MidiDeviceChange::Arrived, MidiDeviceChange::Arrived,
                                    MidiDeviceChange::Left}));

    service.SetDeviceChangeCallback(nullptr);
    service.Plug(MidiDirection::Input, Port("Later"));
    EXPECT_EQ(changes.size(), 4u);
}

TEST(VirtualMidiService, InputDeliversOnlyWhileStartedAndPassesMessagesAsTheyCame)
{
    VirtualMidiService service;
    const auto pad = service.Plug(MidiDirection::Input, Port("Pad Controller"));
    OpenedInput input;
    ASSERT_TRUE(input.Open(service, 0).Succeeded());

    service.Feed(pad, 0x00403C90);  // open, not started
    ASSERT_TRUE(input.port->Start().Succeeded());
    // A Note On with velocity 0 stays a Note On; two-byte messages keep their zero byte.
    const std::vector<std::uint32_t> messages = {0x00403C90, 0x00003C90, 0x007F07B0, 0x000005C0, 0x00000000F8};
    for (auto message : messages)
        service.Feed(pad, message);
    ASSERT_TRUE(input.port->Reset().Succeeded());
    service.Feed(pad, 0x00403C91);
    EXPECT_EQ(input.received, messages);

    ASSERT_TRUE(input.port->Start().Succeeded());
    ASSERT_TRUE(input.port->Close().Succeeded());
    service.Feed(pad, 0x00403C92);
    EXPECT_EQ(input.received, messages);
}

TEST(VirtualMidiService, OpeningFailsWithATextForMissingBusyAndFailingPorts)
{
    VirtualMidiService service;
    const auto pad = service.Plug(MidiDirection::Input, Port("Pad Controller"));
    OpenedInput first, second;
    ASSERT_TRUE(first.Open(service, 0).Succeeded());

    struct Case {
        int index;
        const char* injected;
        std::string text;
    };
    const Case cases[] = {
        {1, nullptr, "There is no MIDI input port number 1."},
        {-1, nullptr, "There is no MIDI input port number -1."},
        {0, nullptr, "The MIDI input port \"Pad Controller\" is already in use."},
        {0, "Out of memory.", "Out of memory."},
    };
    for (const auto& c : cases) {
        if (c.injected)
            service.FailNext(VirtualMidiCall::OpenInput, c.injected);
        const MidiResult result = second.Open(service, c.index);
        EXPECT_FALSE(result.Succeeded()) << c.text;
        EXPECT_EQ(result.ErrorText(), c.text);
        EXPECT_EQ(second.port, nullptr);
    }

    // Closing the first opener frees the port; an unplugged port cannot be opened.
    first.port.reset();
    EXPECT_TRUE(second.Open(service, 0).Succeeded());
    second.port.reset();
    service.Unplug(pad);
    EXPECT_FALSE(second.Open(service, 0).Succeeded());
}

TEST(VirtualMidiService, OutputRecordsShortAndSystemExclusiveMessagesExactlyInOrder)
{
    VirtualMidiService service;
    service.Plug(MidiDirection::Input, Port("Pad Controller"));
    const auto padOut = service.Plug(MidiDirection::Output, Port("Pad Controller"));
    std::unique_ptr<MidiOutput> output;
    ASSERT_TRUE(service.OpenOutput(0, output).Succeeded());

    const std::vector<std::uint8_t> sysEx = {0xF0, 0x00, 0x20, 0x29, 0x02, 0x0D, 0x00, 0x06, 0xF7, 0x00};
    ASSERT_TRUE(output->SendSysEx(sysEx).Succeeded());
    ASSERT_TRUE(output->SendShortMessage(0x00052490).Succeeded());
    EXPECT_EQ(output->SendShortMessage(0x00052424).ErrorText(), "Not a MIDI short message.");
    EXPECT_EQ(output->SendSysEx({}).ErrorText(), "A System Exclusive message needs at least one byte.");
    service.FailNext(VirtualMidiCall::Send, "The port is busy.");
    EXPECT_EQ(output->SendShortMessage(0x00002490).ErrorText(), "The port is busy.");
    EXPECT_EQ(service.Sent(padOut), (std::vector<SentMidiMessage>{sysEx, 0x00052490u}));

    service.Unplug(padOut);
    EXPECT_FALSE(output->SendShortMessage(0x00002490).Succeeded());
    std::unique_ptr<MidiOutput> another;
    EXPECT_EQ(service.OpenOutput(0, another).ErrorText(), "There is no MIDI output port number 0.");
}

TEST(MidiService, ShortMessageLengthFollowsTheStatusByte)
{
    const std::pair<std::uint8_t, int> cases[] = {
        {0x00, 0}, {0x7F, 0}, {0x80, 3}, {0x9F, 3}, {0xA0, 3}, {0xB5, 3}, {0xC0, 2}, {0xDF, 2}, {0xE3, 3},
        {0xF0, 0}, {0xF1, 2}, {0xF2, 3}, {0xF3, 2}, {0xF6, 1}, {0xF7, 0}, {0xF8, 1}, {0xFE, 1}, {0xFF, 1},
    };
    for (auto [status, length] : cases)
        EXPECT_EQ(ShortMessageLength(status), length) << std::hex << int{status};
}

TEST(MidiService, BackendComesFromTheEnvironment)
{
    const std::pair<const char*, MidiBackend> cases[] = {
        {nullptr, MidiBackend::Alsa}, {"virtual", MidiBackend::Virtual}, {"alsa", MidiBackend::Alsa}, {"", MidiBackend::Alsa}};
    for (auto [value, backend] : cases) {
        if (value)
            setenv("PADWRIGHT_MIDI_BACKEND", value, 1);
        else
            unsetenv("PADWRIGHT_MIDI_BACKEND");
        EXPECT_EQ(MidiBackendFromEnvironment(), backend) << (value ? value : "(unset)");
    }
    unsetenv("PADWRIGHT_MIDI_BACKEND");
}

TEST(AlsaMidiService, ASequencerThatCannotBeOpenedIsExplainedWithWhatToDo)
{
    struct Case {
        int error;
        const char* start;
        const char* advice;
    };
    const Case cases[] = {
        {-ENOENT, "No MIDI: there is no ALSA sequencer device (/dev/snd/seq).", "sudo modprobe snd-seq"},
        {-ENODEV, "No MIDI: there is no ALSA sequencer device (/dev/snd/seq).", "sudo modprobe snd-seq"},
        {-EACCES, "No MIDI: you may not use the ALSA sequencer device (/dev/snd/seq).", "sudo usermod -aG audio $USER"},
        {-EPERM, "No MIDI: you may not use the ALSA sequencer device (/dev/snd/seq).", "sudo usermod -aG audio $USER"},
        {-EIO, "No MIDI: the ALSA sequencer cannot be opened (Input/output error).", "aconnect -l"},
    };
    for (const Case& c : cases) {
        const std::string text = AlsaMidiService::SequencerOpenFailureText(c.error);
        EXPECT_TRUE(text.starts_with(c.start)) << text;
        EXPECT_NE(text.find(c.advice), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(" Then start Padwright again.")) << text;
    }
}

TEST(VirtualMidiService, AnUnavailableServiceListsNothingAndSaysWhy)
{
    VirtualMidiService service;
    service.Plug(MidiDirection::Input, {"Keys", 0, 0, 0});
    EXPECT_EQ(service.UnavailableReason(), "");
    service.MakeUnavailable("No MIDI: test");
    EXPECT_EQ(service.UnavailableReason(), "No MIDI: test");
    EXPECT_TRUE(service.ListPorts(MidiDirection::Input).empty());
}

// Machines without sound devices have no sequencer: the service must then simply have no ports.
TEST(AlsaMidiService, WithoutASequencerListsNothingAndOpeningSaysWhy)
{
    AlsaMidiService service;
    if (service.UnavailableReason().empty())
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    if (!std::filesystem::exists("/dev/snd/seq")) {
        EXPECT_TRUE(service.UnavailableReason().starts_with("No MIDI: there is no ALSA sequencer device"))
            << service.UnavailableReason();
    }
    EXPECT_TRUE(service.ListPorts(MidiDirection::Input).empty());
    EXPECT_TRUE(service.ListPorts(MidiDirection::Output).empty());
    std::unique_ptr<MidiInput> input;
    std::unique_ptr<MidiOutput> output;
    EXPECT_EQ(service.OpenInput(0, [](std::uint32_t, std::uint32_t) {}, input).ErrorText(), service.UnavailableReason());
    EXPECT_EQ(service.OpenOutput(0, output).ErrorText(), service.UnavailableReason());
    service.SetDeviceChangeCallback([](MidiDeviceChange) {});
}

TEST(SoundCardUsbIds, ReadsTheIdsOfTheUsbDeviceAboveTheCardsInterface)
{
    testsupport::TempFolder sysfs;
    namespace fs = std::filesystem;
    auto write = [](const fs::path& file, const char* text) { std::ofstream(file) << text; };
    // card1 belongs to a USB device, card2 to a device without USB ids, card3 has a damaged id.
    fs::create_directories(sysfs.Path() / "devices/usb1/1-1/1-1:1.0");
    fs::create_directories(sysfs.Path() / "devices/platform/snd_virmidi.0");
    fs::create_directories(sysfs.Path() / "devices/usb1/1-2/1-2:1.0");
    write(sysfs.Path() / "devices/usb1/1-1/idVendor", "1235\n");
    write(sysfs.Path() / "devices/usb1/1-1/idProduct", "0036\n");
    write(sysfs.Path() / "devices/usb1/1-2/idVendor", "12x5\n");
    write(sysfs.Path() / "devices/usb1/1-2/idProduct", "0036\n");
    for (const auto& [card, device] : {std::pair{"card1", "devices/usb1/1-1/1-1:1.0"},
                                       std::pair{"card2", "devices/platform/snd_virmidi.0"},
                                       std::pair{"card3", "devices/usb1/1-2/1-2:1.0"}}) {
        fs::create_directories(sysfs.Path() / "class/sound" / card);
        fs::create_directory_symlink(sysfs.Path() / device, sysfs.Path() / "class/sound" / card / "device");
    }

    const std::tuple<int, std::uint16_t, std::uint16_t> cases[] = {{1, 0x0036, 0x1235}, {2, 0, 0}, {3, 0, 0}, {9, 0, 0}};
    for (auto [card, product, vendor] : cases) {
        const UsbIds ids = ReadSoundCardUsbIds(card, sysfs.Path());
        EXPECT_EQ(ids.productId, product) << card;
        EXPECT_EQ(ids.vendorId, vendor) << card;
    }
}
