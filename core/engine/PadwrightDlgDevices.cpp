// MIDI device management: the connected input and output ports, which active devices get an
// open input, the two device lists, the user's device actions and the ports coming and going.
#include "core/engine/PadwrightDlg.h"

#include "core/midi/MidiDeviceId.h"
#include "core/midi/MidiInDevice.h"
#include "core/engine/WindowMessages.h"
#include "platform/midi/MidiService.h"
#include "platform/files/NumberText.h"
#include "platform/files/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace {

constexpr std::uint32_t kDisabledDeviceColour = 0xC0C0C0;

// The text up to the end of its first sentence (a full stop before a space), or all of it.
std::wstring FirstSentence(const std::wstring& text)
{
    const size_t end = text.find(L". ");
    return end == std::wstring::npos ? text : text.substr(0, end + 1);
}

// Lists the ports of one direction into the set, numbered in the service's order. Two ports
// with one identifier share an entry, which keeps the later port's number.
void AddConnectedPorts(platform::MidiService& service, platform::MidiDirection direction, CMacroSet& into)
{
    const std::vector<platform::MidiPortInfo> ports = service.ListPorts(direction);
    for (int number = 0; number < static_cast<int>(ports.size()); ++number)
        into.AddOrUpdateDevice(midi::MakeDeviceId(ports[number]), platform::NarrowToWide(ports[number].name), number);
}

// CRC-16/X-25: reflected polynomial 0x1021, initial value and final XOR 0xFFFF.
std::uint16_t Crc16X25(std::string_view bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408) : static_cast<std::uint16_t>(crc >> 1);
    }
    return static_cast<std::uint16_t>(crc ^ 0xFFFF);
}

std::wstring DeviceStateText(const CMacroDevice& device)
{
    if (device.deviceIndex >= 0)
        return std::to_wstring(device.deviceIndex);
    return device.disabled ? L"<disabled>" : L"<disconnected>";
}

bool IsDeviceListEvent(int event)
{
    return event == DBT_DEVNODES_CHANGED || event == DBT_DEVICEARRIVAL || event == DBT_DEVICEREMOVECOMPLETE;
}

int DeviceChangeEvent(platform::MidiDeviceChange change)
{
    switch (change) {
    case platform::MidiDeviceChange::Arrived: return DBT_DEVICEARRIVAL;
    case platform::MidiDeviceChange::Left: return DBT_DEVICEREMOVECOMPLETE;
    case platform::MidiDeviceChange::Changed: return DBT_DEVNODES_CHANGED;
    }
    return DBT_DEVNODES_CHANGED;
}

// The identifier of the list's selected row; "" when none is selected.
std::wstring SelectedDeviceId(const GridListView& list)
{
    return list.GetRowText5(list.GetCurSel());
}

}  // namespace

std::wstring CPadwrightDlg::MakeDeviceDisplayName(const std::wstring& deviceId)
{
    const std::size_t hash = deviceId.find(L'#');
    if (hash == std::wstring::npos)
        return deviceId;
    const std::wstring name = deviceId.substr(0, hash);
    const std::string rest = platform::WideToNarrow(deviceId.substr(hash + 1));
    if (rest.empty())
        return name;
    const std::uint16_t crc = Crc16X25(rest);
    const unsigned swapped = static_cast<unsigned>((crc & 0xFF) << 8 | crc >> 8);
    return name + platform::NarrowToWide(platform::CFormat(" (%04X)", swapped));
}

// ---- Ports ----------------------------------------------------------------------------------

void CPadwrightDlg::EnumerateMidiDevices(int force)
{
    platform::MidiService& service = m_services.midi;
    m_ConnectedInputs.DeleteAll();
    AddConnectedPorts(service, platform::MidiDirection::Input, m_ConnectedInputs);
    m_ConnectedOutputs.DeleteAll();
    AddConnectedPorts(service, platform::MidiDirection::Output, m_ConnectedOutputs);
    OpenMidiInputs(force);
    RefreshLeds();
}

void CPadwrightDlg::OpenMidiInputs(int force)
{
    bool changed = false;
    for (const auto& device : m_MacroSet.devices) {
        const int old = device->deviceIndex;
        const CMacroDevice* connected = m_ConnectedInputs.FindDevice(device->deviceId);
        device->deviceIndex = connected && !device->disabled ? connected->deviceIndex : -1;
        changed = changed || device->deviceIndex != old;
    }
    if (!force && !changed)
        return;

    CloseMidiInputs();
    for (const auto& device : m_MacroSet.devices) {
        if (device->deviceIndex < 0)
            continue;
        // Each port in a step of its own: one that cannot be opened leaves the others working.
        auto port = std::make_unique<midi::CMIDIInDevice>(m_services.midi);
        try {
            port->Open(device->deviceIndex);
            // Runs on the MIDI service's thread: it only posts, and only while the window lives.
            port->SetReceiver([this](std::uint32_t shortMessage, std::int32_t portIndex) {
                platform::WindowMessage message;
                message.id = WM_MIDI_SHORT_MESSAGE;
                message.wParam = shortMessage;
                message.lParam = portIndex;
                platform::PostWindowMessage(this, std::move(message));
            });
            port->Start();
        } catch (const std::exception&) {
            continue;
        }
        m_OpenInputs.push_back(std::move(port));
    }
    // Pads can be pressed from now on: the player gets ready for the first press.
    if (!m_OpenInputs.empty())
        Prepare();
}

void CPadwrightDlg::CloseMidiInputs()
{
    for (const auto& port : m_OpenInputs) {
        // A port that refuses to close is let go all the same; the others still close.
        try {
            port->Close();
        } catch (const std::exception&) {
        }
    }
    m_OpenInputs.clear();
}

void CPadwrightDlg::RegisterDeviceNotification()
{
    // Runs on the MIDI service's thread: posted, so the ports are listed on the UI thread.
    m_services.midi.SetDeviceChangeCallback([this](platform::MidiDeviceChange change) {
        platform::WindowMessage message;
        message.id = WM_DEVICECHANGE;
        message.wParam = DeviceChangeEvent(change);
        platform::PostWindowMessage(this, std::move(message));
    });
}

void CPadwrightDlg::UnregisterDeviceNotification()
{
    m_services.midi.SetDeviceChangeCallback(nullptr);
}

int64_t CPadwrightDlg::OnDeviceChange(const platform::WindowMessage& message)
{
    if (IsDeviceListEvent(static_cast<int>(message.wParam))) {
        EnumerateMidiDevices(0);
        FillDeviceLists();
    }
    return 0;
}

// ---- Lists ----------------------------------------------------------------------------------

void CPadwrightDlg::FillDeviceLists()
{
    m_ActiveDeviceList->ResetContent();
    for (const auto& device : m_MacroSet.devices) {
        m_ActiveDeviceList->AddRow(-1, device->disabled ? kDisabledDeviceColour : 0, device->displayName,
                                   DeviceStateText(*device), L"", L"", device->deviceId, 0);
    }
    m_ConnectedDeviceList->ResetContent();
    for (const auto& port : m_ConnectedInputs.devices) {
        m_ConnectedDeviceList->AddRow(-1, 0, port->displayName, std::to_wstring(port->deviceIndex), L"", L"",
                                      port->deviceId, 0);
    }
    // Without a MIDI system the list says why it is empty. The row names no device, so selecting
    // it selects none. Its column shows the reason's first sentence whole (the row's tool tip
    // shows all of it), and the header above the list keeps to the same columns.
    if (const std::string reason = m_services.midi.UnavailableReason(); !reason.empty()) {
        const std::wstring text = platform::NarrowToWide(reason);
        m_ConnectedDeviceList->AddRow(-1, kDisabledDeviceColour, text, L"", L"", L"", L"", 0);
        const int width = m_ConnectedDeviceList->CellWidthFor(FirstSentence(text));
        for (GridListView* list : {m_ConnectedDeviceList, m_ConnectedListHeader}) {
            GridListLayout layout = list->GetLayout();
            layout.columnWidth[1] = std::max(layout.columnWidth[1], width);
            list->SetLayout(layout);
        }
    }
}

// ---- Device actions -------------------------------------------------------------------------

void CPadwrightDlg::OnBnClickedRescan()
{
    EnumerateMidiDevices(0);
    FillDeviceLists();
    if (const std::string reason = m_services.midi.UnavailableReason(); !reason.empty())
        View().MessageBox(platform::NarrowToWide(reason), MessageBoxButtons::Ok);
}

void CPadwrightDlg::RefreshAfterDeviceEdit()
{
    EnumerateMidiDevices(1);
    FillDeviceLists();
    FillMacroList();
    SaveSettingsFile();
}

void CPadwrightDlg::OnBnClickedAddToActive()
{
    if (const CMacroDevice* port = m_ConnectedInputs.FindDevice(SelectedDeviceId(*m_ConnectedDeviceList)))
        m_MacroSet.AddOrUpdateDevice(port->deviceId, port->displayName, port->deviceIndex);
    RefreshAfterDeviceEdit();
}

void CPadwrightDlg::OnBnClickedRemapDevice()
{
    MainDialogView& view = View();
    if (view.MessageBox(L"It is highly recommended to save the Macro Set first.\n"
                        L"Did you already saved the set and want to continue with Remap?",
                        MessageBoxButtons::YesNo) != MessageBoxAnswer::Yes)
        return;
    if (m_ConnectedDeviceList->GetCurSel() < 0 || m_ActiveDeviceList->GetCurSel() < 0) {
        view.MessageBox(L"You need to select both: new Connected device and old Active device in the lists",
                        MessageBoxButtons::Ok);
        return;
    }
    const std::wstring newId = SelectedDeviceId(*m_ConnectedDeviceList);
    const std::wstring oldId = SelectedDeviceId(*m_ActiveDeviceList);
    const std::wstring newName = MakeDeviceDisplayName(newId);
    const std::wstring oldName = MakeDeviceDisplayName(oldId);
    if (newId == oldId) {
        view.MessageBox(L"Both selected devices are the same: " + newName, MessageBoxButtons::Ok);
        return;
    }
    if (m_MacroSet.FindDevice(newId)) {
        view.MessageBox(L"The device '" + newName + L"' already exist in the Active MIDI device list. "
                        L"You will need to remove it first from that list.",
                        MessageBoxButtons::Ok);
        return;
    }
    if (view.MessageBox(L"Remap devices?\nThis will remap all macros from '" + oldName +
                            L"' to be used with the new '" + newName + L"' device.",
                        MessageBoxButtons::YesNo) != MessageBoxAnswer::Yes)
        return;

    const CMacroDevice* port = m_ConnectedInputs.FindDevice(newId);
    CMacroDevice* device = m_MacroSet.FindDevice(oldId);
    if (port && device) {
        // The macros, the on/off switch and the stored fields stay the device's own.
        device->deviceId = port->deviceId;
        device->displayName = port->displayName;
        device->displayName2 = port->displayName2;
        device->deviceIndex = port->deviceIndex;
    }
    RefreshAfterDeviceEdit();
}

void CPadwrightDlg::OnBnClickedDisableDevice()
{
    const int row = m_ActiveDeviceList->GetCurSel();
    if (row < 0)
        return;
    if (CMacroDevice* device = m_MacroSet.FindDevice(m_ActiveDeviceList->GetRowText5(row)))
        device->disabled = !device->disabled;
    // The changed index alone reopens the inputs.
    EnumerateMidiDevices(0);
    FillDeviceLists();
    FillMacroList();
    m_ActiveDeviceList->SetCurSel(row);
    OnLbnSelchangeActiveDevices();
    SaveSettingsFile();
}

void CPadwrightDlg::OnLbnSelchangeActiveDevices()
{
    if (m_ActiveDeviceList->GetCurSel() < 0)
        return;
    if (const CMacroDevice* device = m_MacroSet.FindDevice(SelectedDeviceId(*m_ActiveDeviceList)))
        m_btnDisable->SetWindowText(device->disabled ? L"Enable" : L"Disable");
}

void CPadwrightDlg::OnBnClickedRemoveDevice()
{
    // Without a selection there is nothing to remove; asking about an empty name would only
    // lead to removing entries that have no identifier.
    if (m_ActiveDeviceList->GetCurSel() < 0)
        return;
    const std::wstring deviceId = SelectedDeviceId(*m_ActiveDeviceList);
    // The macro editor's macro goes only with the editor.
    if (m_pEditedMacro && m_MacroSet.GetDeviceIdOfMacro(m_pEditedMacro) == deviceId)
        return;
    const std::wstring name = deviceId.substr(0, deviceId.find(L'#'));
    if (View().MessageBox(L"Remove device ( " + name + L" ) and all macros that are associated with this device?",
                          MessageBoxButtons::YesNo) != MessageBoxAnswer::Yes)
        return;
    // A recording must not end in a macro that is gone.
    if (m_pRecordingTarget && m_MacroSet.GetDeviceIdOfMacro(m_pRecordingTarget) == deviceId)
        m_pRecordingTarget = nullptr;
    std::erase_if(m_MacroSet.devices, [&deviceId](const auto& device) { return device->deviceId == deviceId; });
    RefreshAfterDeviceEdit();
}

void CPadwrightDlg::ShowDeviceInMonitor(const GridListView& list)
{
    const std::wstring deviceId = SelectedDeviceId(list);
    if (!m_pMonitorDlg)
        OnBnClickedMonitor();
    if (m_pMonitorDlg)
        m_pMonitorDlg->ShowDevice(deviceId);
}

void CPadwrightDlg::OnLbnDblclkActiveDevices()
{
    ShowDeviceInMonitor(*m_ActiveDeviceList);
}

void CPadwrightDlg::OnLbnDblclkConnectedDevices()
{
    ShowDeviceInMonitor(*m_ConnectedDeviceList);
}
