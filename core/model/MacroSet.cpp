#include "core/model/MacroSet.h"

#include <algorithm>

namespace {

std::wstring ReplaceAll(std::wstring text, std::wstring_view from, std::wstring_view to)
{
    for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool Holds(const CMacroDevice& device, const CMacro* macro)
{
    return std::ranges::any_of(device.macros, [macro](const auto& held) { return held.get() == macro; });
}

}  // namespace

CMacroDevice* CMacroSet::FindDevice(const std::wstring& deviceId) const
{
    const auto found = std::ranges::find_if(devices, [&deviceId](const auto& device) { return device->deviceId == deviceId; });
    return found == devices.end() ? nullptr : found->get();
}

CMacroDevice* CMacroSet::FindDeviceOrOutputTwin(const std::wstring& deviceId) const
{
    if (CMacroDevice* device = FindDevice(deviceId))
        return device;
    return FindDevice(ReplaceAll(deviceId, L"MIDIIN", L"MIDIOUT"));
}

CMacroDevice* CMacroSet::AddOrUpdateDevice(const std::wstring& deviceId, const std::wstring& displayName, int deviceIndex)
{
    CMacroDevice* device = FindDevice(deviceId);
    if (!device) {
        device = devices.emplace_back(std::make_unique<CMacroDevice>()).get();
        device->deviceId = deviceId;
        device->displayName = displayName;
        device->displayName2 = displayName;
    }
    device->deviceIndex = deviceIndex;
    return device;
}

std::wstring CMacroSet::GetDeviceIdByIndex(int deviceIndex) const
{
    for (const auto& device : devices) {
        if (device->deviceIndex == deviceIndex)
            return device->deviceId;
    }
    return {};
}

CMacro* CMacroSet::GetMacroByGlobalIndex(int index) const
{
    if (index < 0)
        return nullptr;
    std::size_t rest = static_cast<std::size_t>(index);
    for (const auto& device : devices) {
        if (rest < device->macros.size())
            return device->macros[rest].get();
        rest -= device->macros.size();
    }
    return nullptr;
}

int CMacroSet::GetGlobalIndexOfMacro(const CMacro* macro) const
{
    int index = 0;
    for (const auto& device : devices) {
        for (const auto& held : device->macros) {
            if (held.get() == macro)
                return index;
            ++index;
        }
    }
    return -1;
}

CMacroDevice* CMacroSet::FindHolder(const CMacro* macro) const
{
    const auto found = std::ranges::find_if(devices, [macro](const auto& device) { return Holds(*device, macro); });
    return found == devices.end() ? nullptr : found->get();
}

std::wstring CMacroSet::GetDeviceIdOfMacro(const CMacro* macro) const
{
    const CMacroDevice* device = FindHolder(macro);
    return device ? device->deviceId : std::wstring();
}

std::wstring CMacroSet::GetDeviceDisplayNameOfMacro(const CMacro* macro) const
{
    const CMacroDevice* device = FindHolder(macro);
    return device ? device->displayName : std::wstring();
}

void CMacroSet::DeleteMacro(const CMacro* macro)
{
    if (CMacroDevice* device = FindHolder(macro))
        std::erase_if(device->macros, [macro](const auto& held) { return held.get() == macro; });
}

bool CMacroSet::HasKeyOffMacro(int trigger) const
{
    return std::ranges::any_of(devices, [trigger](const auto& device) {
        return std::ranges::any_of(device->macros, [trigger](const auto& macro) { return macro->trigger == trigger && macro->keyOff; });
    });
}

CMacro* CMacroSet::FindKeyOffMacro(int trigger, const std::wstring& deviceId) const
{
    CMacro* macro = FindMacro(trigger, deviceId);
    return macro && macro->keyOff ? macro : nullptr;
}

CMacro* CMacroSet::FindMacro(int trigger, const std::wstring& deviceId) const
{
    const CMacroDevice* device = FindDevice(deviceId);
    return device ? device->FindMacro(trigger) : nullptr;
}

CMacro* CMacroSet::FindMacroByFirstCommand(int kind) const
{
    for (const auto& device : devices) {
        for (const auto& macro : device->macros) {
            if (macro->GetFirstCommandKind() == kind)
                return macro.get();
        }
    }
    return nullptr;
}
