#include "platform/midi/AlsaMidiService.h"

#include "platform/midi/SoundCardUsbIds.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace platform {

namespace {

// How long a send may wait for room in the sequencer before it is given up.
constexpr std::chrono::milliseconds kSendTimeout{2000};

std::string AlsaErrorText(int error)
{
    return snd_strerror(error);
}

// The sequencer library reports a missing sequencer on stderr by itself; the service keeps the
// reason instead, so a machine without sound prints nothing.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

class AlsaMidiService::Input final : public MidiInput {
public:
    Input(AlsaMidiService& service, Address source, std::string name)
        : m_service(service), m_source(source), m_name(std::move(name))
    {
    }

    ~Input() override
    {
        if (!m_open)
            return;
        snd_seq_disconnect_from(m_service.m_seq, m_service.m_ownPort, m_source.client, m_source.port);
        m_service.m_router.Remove(KeyOf(m_source));
    }

    // Messages the port sent before the start may still wait in the sequencer's queue: an echo
    // sent to ourselves queues up behind them, and the input starts when the reader gets to it.
    MidiResult Start() override
    {
        const auto source = KeyOf(m_source);
        const std::uint32_t mark = m_service.m_router.BeginStart(source);
        std::lock_guard lock(m_service.m_outputLock);
        snd_seq_event_t echo;
        snd_seq_ev_clear(&echo);
        echo.type = SND_SEQ_EVENT_ECHO;
        echo.data.raw32.d[0] = static_cast<unsigned>(m_source.client);
        echo.data.raw32.d[1] = static_cast<unsigned>(m_source.port);
        echo.data.raw32.d[2] = mark;
        if (int error = m_service.SendEvent(echo, {m_service.m_ownClient, m_service.m_ownPort}); error < 0)
            return MidiResult::Failure("Cannot start the MIDI input port \"" + m_name + "\": " + AlsaErrorText(error));
        return {};
    }

    MidiResult Reset() override
    {
        m_service.m_router.Stop(KeyOf(m_source));
        return {};
    }

    MidiResult Close() override
    {
        const int error = snd_seq_disconnect_from(m_service.m_seq, m_service.m_ownPort, m_source.client, m_source.port);
        // A port that went away took its subscription with it: closing it has nothing to undo.
        if (error < 0 && m_service.PortExists(m_source))
            return MidiResult::Failure("Cannot close the MIDI input port \"" + m_name + "\": " + AlsaErrorText(error));
        m_service.m_router.Remove(KeyOf(m_source));
        m_open = false;
        return {};
    }

private:
    AlsaMidiService& m_service;
    Address m_source;
    std::string m_name;
    bool m_open = true;
};

class AlsaMidiService::Output final : public MidiOutput {
public:
    Output(AlsaMidiService& service, Address destination, std::string name)
        : m_service(service), m_destination(destination), m_name(std::move(name))
    {
    }

    ~Output() override { m_service.ReleaseOutput(m_destination); }

    MidiResult SendShortMessage(std::uint32_t message) override
    {
        if (MidiResult checked = CheckShortMessage(message); !checked.Succeeded())
            return checked;
        const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(message), static_cast<std::uint8_t>(message >> 8),
                                       static_cast<std::uint8_t>(message >> 16)};

        std::lock_guard lock(m_service.m_outputLock);
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_midi_event_reset_encode(m_service.m_encoder);
        const long used = snd_midi_event_encode(m_service.m_encoder, bytes, ShortMessageLength(bytes[0]), &event);
        if (used < 0 || event.type == SND_SEQ_EVENT_NONE)
            return MidiResult::Failure("Not a MIDI short message.");
        return Sent(m_service.SendEvent(event, m_destination));
    }

    MidiResult SendSysEx(std::span<const std::uint8_t> bytes) override
    {
        if (MidiResult checked = CheckSysEx(bytes); !checked.Succeeded())
            return checked;
        std::lock_guard lock(m_service.m_outputLock);
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        // The event only points at the bytes; the sequencer copies them while sending.
        snd_seq_ev_set_sysex(&event, static_cast<unsigned>(bytes.size()), const_cast<std::uint8_t*>(bytes.data()));
        return Sent(m_service.SendEvent(event, m_destination));
    }

private:
    MidiResult Sent(int error) const
    {
        if (error < 0)
            return MidiResult::Failure("Cannot send to the MIDI output port \"" + m_name + "\": " + AlsaErrorText(error));
        return {};
    }

    AlsaMidiService& m_service;
    Address m_destination;
    std::string m_name;
};

AlsaMidiService::AlsaMidiService()
{
    Open();
    if (m_seq)
        m_reader = std::thread([this] { ReadEvents(); });
}

AlsaMidiService::~AlsaMidiService()
{
    if (m_reader.joinable()) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = write(m_wakeWrite, &wake, 1);
        m_reader.join();
    }
    for (int end : {m_wakeRead, m_wakeWrite})
        if (end >= 0)
            close(end);
    if (m_encoder)
        snd_midi_event_free(m_encoder);
    if (m_decoder)
        snd_midi_event_free(m_decoder);
    if (m_seq)
        snd_seq_close(m_seq);
}

std::string AlsaMidiService::SequencerOpenFailureText(int error)
{
    const std::string restart = " Then start Padwright again.";
    switch (-error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return "No MIDI: there is no ALSA sequencer device (/dev/snd/seq). Load the kernel's sequencer module "
               "(\"sudo modprobe snd-seq\"), or install the sound drivers of this machine." + restart;
    case EACCES:
    case EPERM:
        return "No MIDI: you may not use the ALSA sequencer device (/dev/snd/seq). Add yourself to the group that "
               "owns it (usually \"audio\": \"sudo usermod -aG audio $USER\"), then log out and in again." + restart;
    default:
        return "No MIDI: the ALSA sequencer cannot be opened (" + AlsaErrorText(error)
               + "). Check that \"aconnect -l\" lists your MIDI devices." + restart;
    }
}

void AlsaMidiService::Open()
{
    snd_lib_error_set_handler(QuietAlsaError);
    const int error = snd_seq_open(&m_seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    snd_lib_error_set_handler(nullptr);
    if (error < 0) {
        m_seq = nullptr;
        m_unavailableReason = SequencerOpenFailureText(error);
        return;
    }

    // Without all of its parts the service works as if there were no sequencer.
    auto fail = [this](const char* what, int code) {
        m_unavailableReason = std::string(what) + ": " + AlsaErrorText(code);
        snd_seq_close(m_seq);
        m_seq = nullptr;
    };
    snd_seq_set_client_name(m_seq, "Padwright");
    m_ownClient = snd_seq_client_id(m_seq);
    // Nobody else may route to or from this port: it only collects what the program reads.
    m_ownPort = snd_seq_create_simple_port(m_seq, "Padwright",
                                           SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (m_ownPort < 0)
        return fail("Cannot create the program's MIDI port", m_ownPort);
    if (int code = snd_midi_event_new(256, &m_encoder); code < 0)
        return fail("Cannot prepare MIDI output", code);
    if (int code = snd_midi_event_new(256, &m_decoder); code < 0)
        return fail("Cannot prepare MIDI input", code);
    // Every message is handed on whole, with its own status byte.
    snd_midi_event_no_status(m_decoder, 1);
    if (int code = snd_seq_connect_from(m_seq, m_ownPort, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE); code < 0)
        return fail("Cannot follow MIDI devices coming and going", code);
    int wakeEnds[2];
    if (pipe2(wakeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail("Cannot start reading MIDI input", -errno);
    m_wakeRead = wakeEnds[0];
    m_wakeWrite = wakeEnds[1];
}

MidiInputRouter::Source AlsaMidiService::KeyOf(Address address)
{
    return static_cast<MidiInputRouter::Source>(address.client) << 16 | static_cast<std::uint16_t>(address.port);
}

std::vector<AlsaMidiService::ListedPort> AlsaMidiService::Enumerate(MidiDirection direction)
{
    std::vector<ListedPort> ports;
    if (!m_seq)
        return ports;
    const unsigned needed = direction == MidiDirection::Input ? SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ
                                                              : SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);

    // Clients and their ports come in ascending numbers, which keeps the list's order stable.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(m_seq, client) >= 0) {
        const int clientId = snd_seq_client_info_get_client(client);
        if (clientId == SND_SEQ_CLIENT_SYSTEM || clientId == m_ownClient)
            continue;
        const int card = snd_seq_client_info_get_card(client);
        const UsbIds ids = card >= 0 ? ReadSoundCardUsbIds(card) : UsbIds{};

        snd_seq_port_info_set_client(port, clientId);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(m_seq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            if ((caps & needed) != needed || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                continue;
            ListedPort listed;
            listed.address = {clientId, snd_seq_port_info_get_port(port)};
            listed.info.name = snd_seq_port_info_get_name(port);
            if (listed.info.name.empty())
                listed.info.name = snd_seq_client_info_get_name(client);
            listed.info.productId = ids.productId;
            listed.info.vendorId = ids.vendorId;
            listed.info.portNumber = static_cast<std::uint32_t>(listed.address.port);
            ports.push_back(std::move(listed));
        }
    }
    return ports;
}

std::vector<MidiPortInfo> AlsaMidiService::ListPorts(MidiDirection direction)
{
    std::vector<MidiPortInfo> ports;
    for (auto& listed : Enumerate(direction))
        ports.push_back(std::move(listed.info));
    return ports;
}

bool AlsaMidiService::PortExists(Address address)
{
    snd_seq_port_info_t* port;
    snd_seq_port_info_alloca(&port);
    return snd_seq_get_any_port_info(m_seq, address.client, address.port, port) >= 0;
}

MidiResult AlsaMidiService::Find(MidiDirection direction, int index, ListedPort& found)
{
    if (!m_seq)
        return MidiResult::Failure(m_unavailableReason);
    auto ports = Enumerate(direction);
    if (index < 0 || static_cast<std::size_t>(index) >= ports.size())
        return MidiResult::Failure(std::string("There is no MIDI ") + (direction == MidiDirection::Input ? "input" : "output") +
                                   " port number " + std::to_string(index) + ".");
    found = std::move(ports[static_cast<std::size_t>(index)]);
    return {};
}

MidiResult AlsaMidiService::OpenInput(int index, MidiShortMessageCallback callback, std::unique_ptr<MidiInput>& opened)
{
    ListedPort port;
    if (MidiResult found = Find(MidiDirection::Input, index, port); !found.Succeeded())
        return found;
    const auto source = KeyOf(port.address);
    if (!m_router.Add(source, std::move(callback)))
        return MidiResult::Failure("The MIDI input port \"" + port.info.name + "\" is already in use.");
    if (int error = snd_seq_connect_from(m_seq, m_ownPort, port.address.client, port.address.port); error < 0) {
        m_router.Remove(source);
        return MidiResult::Failure("Cannot open the MIDI input port \"" + port.info.name + "\": " + AlsaErrorText(error));
    }
    opened = std::make_unique<Input>(*this, port.address, port.info.name);
    return {};
}

MidiResult AlsaMidiService::OpenOutput(int index, std::unique_ptr<MidiOutput>& opened)
{
    ListedPort port;
    if (MidiResult found = Find(MidiDirection::Output, index, port); !found.Succeeded())
        return found;
    if (int error = UseOutput(port.address); error < 0)
        return MidiResult::Failure("Cannot open the MIDI output port \"" + port.info.name + "\": " + AlsaErrorText(error));
    opened = std::make_unique<Output>(*this, port.address, port.info.name);
    return {};
}

// Device ports take events only while someone is subscribed to them, so each port written to
// holds one subscription for as long as any output is open on it.
int AlsaMidiService::UseOutput(Address destination)
{
    std::lock_guard lock(m_outputLock);
    int& users = m_outputUsers[KeyOf(destination)];
    if (users == 0)
        if (int error = snd_seq_connect_to(m_seq, m_ownPort, destination.client, destination.port); error < 0) {
            m_outputUsers.erase(KeyOf(destination));
            return error;
        }
    ++users;
    return 0;
}

void AlsaMidiService::ReleaseOutput(Address destination)
{
    std::lock_guard lock(m_outputLock);
    auto found = m_outputUsers.find(KeyOf(destination));
    if (found == m_outputUsers.end() || --found->second > 0)
        return;
    m_outputUsers.erase(found);
    snd_seq_disconnect_to(m_seq, m_ownPort, destination.client, destination.port);
}

void AlsaMidiService::SetDeviceChangeCallback(MidiDeviceChangeCallback callback)
{
    m_router.SetDeviceChangeCallback(std::move(callback));
}

// Called with the output lock held. The event is addressed to the port itself rather than to
// the subscribers, so outputs open on different ports never see each other's messages.
// Returns 0 or the sequencer's error; -EAGAIN when it took nothing in within kSendTimeout.
int AlsaMidiService::SendEvent(snd_seq_event& event, Address destination)
{
    snd_seq_ev_set_source(&event, m_ownPort);
    snd_seq_ev_set_dest(&event, destination.client, destination.port);
    snd_seq_ev_set_direct(&event);

    const auto deadline = std::chrono::steady_clock::now() + kSendTimeout;
    for (;;) {
        const int error = snd_seq_event_output_direct(m_seq, &event);
        if (error >= 0)
            return 0;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (error != -EAGAIN || left.count() <= 0)
            return error;
        const int count = snd_seq_poll_descriptors_count(m_seq, POLLOUT);
        std::vector<pollfd> fds(static_cast<std::size_t>(count));
        snd_seq_poll_descriptors(m_seq, fds.data(), static_cast<unsigned>(count), POLLOUT);
        poll(fds.data(), fds.size(), static_cast<int>(left.count()));
    }
}

void AlsaMidiService::ReadEvents()
{
    const int count = snd_seq_poll_descriptors_count(m_seq, POLLIN);
    std::vector<pollfd> fds(static_cast<std::size_t>(count) + 1);
    snd_seq_poll_descriptors(m_seq, fds.data(), static_cast<unsigned>(count), POLLIN);
    pollfd& wake = fds.back();
    wake = {m_wakeRead, POLLIN, 0};

    for (;;) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (wake.revents != 0)
            return;
        for (;;) {
            snd_seq_event_t* event = nullptr;
            const int result = snd_seq_event_input(m_seq, &event);
            if (result == -EAGAIN)
                break;
            if (result == -ENOSPC)  // the input overran and dropped events; go on with what comes
                continue;
            if (result < 0)
                return;  // the sequencer itself failed: nothing more will come
            HandleEvent(*event);
        }
    }
}

void AlsaMidiService::HandleEvent(const snd_seq_event& event)
{
    if (event.source.client == SND_SEQ_CLIENT_SYSTEM && event.source.port == SND_SEQ_PORT_SYSTEM_ANNOUNCE) {
        if (event.data.addr.client == m_ownClient)
            return;
        switch (event.type) {
        case SND_SEQ_EVENT_PORT_START:
            m_router.ReportDeviceChange(MidiDeviceChange::Arrived);
            break;
        case SND_SEQ_EVENT_PORT_EXIT:
            m_router.ReportDeviceChange(MidiDeviceChange::Left);
            break;
        case SND_SEQ_EVENT_PORT_CHANGE:
            m_router.ReportDeviceChange(MidiDeviceChange::Changed);
            break;
        default:
            break;
        }
        return;
    }
    if (event.type == SND_SEQ_EVENT_ECHO && event.source.client == m_ownClient) {
        const Address started{static_cast<int>(event.data.raw32.d[0]), static_cast<int>(event.data.raw32.d[1])};
        m_router.CompleteStart(KeyOf(started), event.data.raw32.d[2]);
        return;
    }
    // Nobody reads System Exclusive input; a decoded one would not be a short message anyway.
    if (event.type == SND_SEQ_EVENT_SYSEX)
        return;

    // One event may stand for several short messages (a 14-bit controller becomes two).
    unsigned char bytes[16];
    snd_midi_event_reset_decode(m_decoder);
    const long length = snd_midi_event_decode(m_decoder, bytes, sizeof bytes, &event);
    const auto source = KeyOf({event.source.client, event.source.port});
    for (long at = 0; at < length;) {
        const int size = ShortMessageLength(bytes[at]);
        if (size == 0 || at + size > length)
            break;
        std::uint32_t message = 0;
        for (int i = 0; i < size; ++i)
            message |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        m_router.Deliver(source, message);
        at += size;
    }
}

}  // namespace platform
