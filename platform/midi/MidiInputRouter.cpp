#include "platform/midi/MidiInputRouter.h"

namespace platform {

bool MidiInputRouter::Add(Source source, MidiShortMessageCallback callback)
{
    Input input;
    input.callback = std::move(callback);
    std::lock_guard lock(m_lock);
    return m_inputs.try_emplace(source, std::move(input)).second;
}

std::uint32_t MidiInputRouter::BeginStart(Source source)
{
    std::lock_guard lock(m_lock);
    auto found = m_inputs.find(source);
    return found == m_inputs.end() ? 0 : ++found->second.mark;
}

void MidiInputRouter::CompleteStart(Source source, std::uint32_t mark)
{
    std::lock_guard lock(m_lock);
    auto found = m_inputs.find(source);
    if (found == m_inputs.end() || found->second.mark != mark)
        return;
    found->second.started = true;
    found->second.startTime = std::chrono::steady_clock::now();
}

void MidiInputRouter::Stop(Source source)
{
    std::lock_guard lock(m_lock);
    if (auto found = m_inputs.find(source); found != m_inputs.end()) {
        found->second.started = false;
        ++found->second.mark;
    }
}

void MidiInputRouter::Remove(Source source)
{
    std::lock_guard lock(m_lock);
    m_inputs.erase(source);
}

void MidiInputRouter::Deliver(Source source, std::uint32_t message)
{
    std::lock_guard lock(m_lock);
    auto found = m_inputs.find(source);
    if (found == m_inputs.end() || !found->second.started || !found->second.callback)
        return;
    const auto elapsed = std::chrono::steady_clock::now() - found->second.startTime;
    found->second.callback(message,
                           static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
}

void MidiInputRouter::SetDeviceChangeCallback(MidiDeviceChangeCallback callback)
{
    std::lock_guard lock(m_lock);
    m_deviceChange = std::move(callback);
}

void MidiInputRouter::ReportDeviceChange(MidiDeviceChange change)
{
    std::lock_guard lock(m_lock);
    if (m_deviceChange)
        m_deviceChange(change);
}

}  // namespace platform
