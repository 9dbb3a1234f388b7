// MIDI ports of the ALSA sequencer. The service is one sequencer client with one port of its
// own: input ports are subscribed to it, it is subscribed to output ports, and the
// sequencer's announce port tells it when ports come and go. One reader thread turns what
// arrives into short messages and device changes. Without a sequencer (no sound device) the
// service lists no ports and every open fails with the reason.
#pragma once

#include "platform/midi/MidiInputRouter.h"
#include "platform/midi/MidiService.h"

#include <map>
#include <mutex>
#include <thread>

struct _snd_seq;
struct snd_midi_event;
struct snd_seq_event;

namespace platform {

class AlsaMidiService final : public MidiService {
public:
    AlsaMidiService();
    ~AlsaMidiService() override;
    AlsaMidiService(const AlsaMidiService&) = delete;
    AlsaMidiService& operator=(const AlsaMidiService&) = delete;

    std::vector<MidiPortInfo> ListPorts(MidiDirection direction) override;
    MidiResult OpenInput(int index, MidiShortMessageCallback callback, std::unique_ptr<MidiInput>& opened) override;
    MidiResult OpenOutput(int index, std::unique_ptr<MidiOutput>& opened) override;
    void SetDeviceChangeCallback(MidiDeviceChangeCallback callback) override;

    std::string UnavailableReason() const override { return m_unavailableReason; }

    // What the user is told when the sequencer cannot be opened, for the error snd_seq_open
    // gave: the likely cause first, then what to do.
    static std::string SequencerOpenFailureText(int error);

private:
    class Input;
    class Output;

    struct Address {
        int client = 0;
        int port = 0;
    };
    struct ListedPort {
        Address address;
        MidiPortInfo info;
    };

    void Open();
    std::vector<ListedPort> Enumerate(MidiDirection direction);
    bool PortExists(Address address);
    // Finds the port at that index of the list, or says why there is none.
    MidiResult Find(MidiDirection direction, int index, ListedPort& found);
    int UseOutput(Address destination);
    void ReleaseOutput(Address destination);
    int SendEvent(snd_seq_event& event, Address destination);
    void ReadEvents();
    void HandleEvent(const snd_seq_event& event);

    // One number for a port address: the router's source key, and the key of m_outputUsers.
    static MidiInputRouter::Source KeyOf(Address address);

    _snd_seq* m_seq = nullptr;
    int m_ownClient = -1;
    int m_ownPort = -1;
    std::string m_unavailableReason;

    std::mutex m_outputLock;              // the sequencer's output side, the encoder, m_outputUsers
    snd_midi_event* m_encoder = nullptr;
    std::map<MidiInputRouter::Source, int> m_outputUsers;  // open outputs per port written to
    snd_midi_event* m_decoder = nullptr;  // reader thread only
    MidiInputRouter m_router;

    int m_wakeRead = -1;                  // written to once to end the reader thread
    int m_wakeWrite = -1;
    std::thread m_reader;
};

}  // namespace platform
