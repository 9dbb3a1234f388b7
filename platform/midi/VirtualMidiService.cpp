#include "platform/midi/VirtualMidiService.h"

namespace platform {

class VirtualMidiService::Input final : public MidiInput {
public:
    Input(VirtualMidiService& service, PortId port) : m_service(service), m_port(port) {}
    ~Input() override
    {
        if (m_open)
            m_service.m_router.Remove(m_port);
    }

    MidiResult Start() override
    {
        if (auto failure = m_service.TakeFailure(VirtualMidiCall::Start))
            return *failure;
        m_service.m_router.Start(m_port);
        return {};
    }

    MidiResult Reset() override
    {
        m_service.m_router.Stop(m_port);
        return {};
    }

    MidiResult Close() override
    {
        if (auto failure = m_service.TakeFailure(VirtualMidiCall::Close))
            return *failure;
        m_service.m_router.Remove(m_port);
        m_open = false;
        return {};
    }

private:
    VirtualMidiService& m_service;
    PortId m_port;
    bool m_open = true;
};

class VirtualMidiService::Output final : public MidiOutput {
public:
    Output(VirtualMidiService& service, PortId port) : m_service(service), m_port(port) {}

    MidiResult SendShortMessage(std::uint32_t message) override
    {
        if (MidiResult checked = CheckShortMessage(message); !checked.Succeeded())
            return checked;
        return m_service.Record(m_port, message);
    }

    MidiResult SendSysEx(std::span<const std::uint8_t> bytes) override
    {
        if (MidiResult checked = CheckSysEx(bytes); !checked.Succeeded())
            return checked;
        return m_service.Record(m_port, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }

private:
    VirtualMidiService& m_service;
    PortId m_port;
};

std::vector<MidiPortInfo> VirtualMidiService::ListPorts(MidiDirection direction)
{
    std::lock_guard lock(m_lock);
    std::vector<MidiPortInfo> ports;
    if (!m_unavailableReason.empty())
        return ports;
    for (const auto& [id, port] : m_ports)
        if (port.plugged && port.direction == direction)
            ports.push_back(port.info);
    return ports;
}

std::string VirtualMidiService::UnavailableReason() const
{
    std::lock_guard lock(m_lock);
    return m_unavailableReason;
}

void VirtualMidiService::MakeUnavailable(std::string reason)
{
    std::lock_guard lock(m_lock);
    m_unavailableReason = std::move(reason);
}

VirtualMidiService::Port* VirtualMidiService::FindPlugged(MidiDirection direction, int index, PortId* id)
{
    for (auto& [portId, port] : m_ports) {
        if (!port.plugged || port.direction != direction)
            continue;
        if (index-- == 0) {
            *id = portId;
            return &port;
        }
    }
    return nullptr;
}

MidiResult VirtualMidiService::OpenInput(int index, MidiShortMessageCallback callback, std::unique_ptr<MidiInput>& opened)
{
    if (auto failure = TakeFailure(VirtualMidiCall::OpenInput))
        return *failure;
    std::unique_lock lock(m_lock);
    PortId id = 0;
    const Port* port = FindPlugged(MidiDirection::Input, index, &id);
    if (!port)
        return MidiResult::Failure("There is no MIDI input port number " + std::to_string(index) + ".");
    const std::string name = port->info.name;
    lock.unlock();
    if (!m_router.Add(static_cast<MidiInputRouter::Source>(id), std::move(callback)))
        return MidiResult::Failure("The MIDI input port \"" + name + "\" is already in use.");
    opened = std::make_unique<Input>(*this, id);
    return {};
}

MidiResult VirtualMidiService::OpenOutput(int index, std::unique_ptr<MidiOutput>& opened)
{
    if (auto failure = TakeFailure(VirtualMidiCall::OpenOutput))
        return *failure;
    std::lock_guard lock(m_lock);
    PortId id = 0;
    if (!FindPlugged(MidiDirection::Output, index, &id))
        return MidiResult::Failure("There is no MIDI output port number " + std::to_string(index) + ".");
    opened = std::make_unique<Output>(*this, id);
    return {};
}

void VirtualMidiService::SetDeviceChangeCallback(MidiDeviceChangeCallback callback)
{
    m_router.SetDeviceChangeCallback(std::move(callback));
}

VirtualMidiService::PortId VirtualMidiService::Plug(MidiDirection direction, MidiPortInfo info)
{
    PortId id = 0;
    {
        std::lock_guard lock(m_lock);
        id = m_nextPort++;
        m_ports.emplace(id, Port{direction, std::move(info), true, {}});
    }
    m_router.ReportDeviceChange(MidiDeviceChange::Arrived);
    return id;
}

void VirtualMidiService::Unplug(PortId port)
{
    {
        std::lock_guard lock(m_lock);
        auto found = m_ports.find(port);
        if (found == m_ports.end() || !found->second.plugged)
            return;
        found->second.plugged = false;
    }
    m_router.ReportDeviceChange(MidiDeviceChange::Left);
}

void VirtualMidiService::Feed(PortId port, std::uint32_t message)
{
    {
        std::lock_guard lock(m_lock);
        auto found = m_ports.find(port);
        if (found == m_ports.end() || !found->second.plugged)
            return;
    }
    m_router.Deliver(static_cast<MidiInputRouter::Source>(port), message);
}

std::vector<SentMidiMessage> VirtualMidiService::Sent(PortId port) const
{
    std::lock_guard lock(m_lock);
    auto found = m_ports.find(port);
    return found == m_ports.end() ? std::vector<SentMidiMessage>{} : found->second.sent;
}

void VirtualMidiService::FailNext(VirtualMidiCall call, std::string text)
{
    std::lock_guard lock(m_lock);
    m_failures[call] = std::move(text);
}

std::optional<MidiResult> VirtualMidiService::TakeFailure(VirtualMidiCall call)
{
    std::lock_guard lock(m_lock);
    auto found = m_failures.find(call);
    if (found == m_failures.end())
        return std::nullopt;
    MidiResult failure = MidiResult::Failure(std::move(found->second));
    m_failures.erase(found);
    return failure;
}

MidiResult VirtualMidiService::Record(PortId port, SentMidiMessage message)
{
    if (auto failure = TakeFailure(VirtualMidiCall::Send))
        return *failure;
    std::lock_guard lock(m_lock);
    Port& target = m_ports.at(port);
    if (!target.plugged)
        return MidiResult::Failure("The MIDI output port \"" + target.info.name + "\" is gone.");
    target.sent.push_back(std::move(message));
    return {};
}

}  // namespace platform
