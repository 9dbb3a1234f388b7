// Pad lights and the System Exclusive message: the colours of note macros sent to their
// controllers, all pads switched off, a colour for new macros on known controllers, and the
// user's System Exclusive message sent to each lit controller before its colours. An output
// port is opened for one operation only.
#include "core/engine/PadwrightDlg.h"

#include "core/midi/SysExParser.h"
#include "platform/midi/MidiService.h"
#include "platform/system/Profile.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

constexpr int kNoteCount = 128;

// Pad colours that suit known controllers, tested in this order on the upper-cased identifier;
// the first that is contained wins.
struct ControllerLedDefault {
    const wchar_t* identifierPart;
    int padColourCode;
};
constexpr ControllerLedDefault kControllerLedDefaults[] = {
    {L"APC MINI", 3},      {L"APC40", 3},          {L"APC20", 3},      {L"LAUNCHPAD MK2", 45},
    {L"LAUNCHPAD S", 15},  {L"LAUNCHPAD MINI", 13}, {L"LPMINIMK2", 15}, {L"LAUNCHPAD PRO", 72},
    {L"LAUNCHPADX", 72},   {L"LPMINIMK3", 5},       {L"LPPROMK3", 5},
};

// Only note macros have a pad.
bool HasPad(const CMacro& macro)
{
    return macro.trigger < TRIGGER_CC_OFFSET;
}

bool IsLitMacro(const CMacro& macro)
{
    return macro.setPadColour && HasPad(macro);
}

std::uint32_t NoteOn(int channel, int note, int velocity)
{
    return (0x90u | (static_cast<std::uint32_t>(channel) & 0xFF)) | (static_cast<std::uint32_t>(note) & 0xFF) << 8 |
           (static_cast<std::uint32_t>(velocity) & 0xFF) << 16;
}

// What a short message answers is not looked at: a pad that missed its colour gets it with the
// next refresh.
void SendPadMessage(platform::MidiOutput& output, std::uint32_t message)
{
    [[maybe_unused]] const platform::MidiResult sent = output.SendShortMessage(message);
}

// The macro's colour, or its pad off when it has no colour set.
std::uint32_t PadColourMessage(const CMacro& macro)
{
    return NoteOn(macro.padColourChannel, macro.trigger, macro.setPadColour ? macro.padColourCode : 0);
}

// Active devices whose input is open to the program and that have a coloured note macro, in
// set order.
std::vector<CMacroDevice*> LitDevices(const CMacroSet& set)
{
    std::vector<CMacroDevice*> lit;
    for (const auto& device : set.devices) {
        if (device->deviceIndex >= 0 && !device->disabled &&
            std::ranges::any_of(device->macros, [](const auto& macro) { return IsLitMacro(*macro); }))
            lit.push_back(device.get());
    }
    return lit;
}

std::wstring AsciiUpper(std::wstring text)
{
    for (wchar_t& c : text) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return text;
}

}  // namespace

std::unique_ptr<platform::MidiOutput> CPadwrightDlg::OpenDeviceOutput(const std::wstring& deviceId)
{
    const CMacroDevice* port = m_ConnectedOutputs.FindDeviceOrOutputTwin(deviceId);
    if (!port)
        return nullptr;
    std::unique_ptr<platform::MidiOutput> output;
    // A port in use elsewhere or gone meanwhile is skipped without a message.
    if (!m_services.midi.OpenOutput(port->deviceIndex, output).Succeeded())
        return nullptr;
    return output;
}

void CPadwrightDlg::SendMacroLed(CMacro* macro)
{
    if (!macro || !HasPad(*macro))
        return;
    if (auto output = OpenDeviceOutput(m_MacroSet.GetDeviceIdOfMacro(macro)))
        SendPadMessage(*output, PadColourMessage(*macro));
}

void CPadwrightDlg::AllLedsOff()
{
    for (const CMacroDevice* device : LitDevices(m_MacroSet)) {
        auto output = OpenDeviceOutput(device->deviceId);
        if (!output)
            continue;
        const auto coloured = std::ranges::find_if(device->macros, [](const auto& macro) { return IsLitMacro(*macro); });
        const int channel = (*coloured)->padColourChannel;
        for (int note = 0; note < kNoteCount; ++note)
            SendPadMessage(*output, NoteOn(channel, note, 0));
    }
}

void CPadwrightDlg::RefreshLeds()
{
    for (CMacroDevice* device : LitDevices(m_MacroSet)) {
        if (!m_strSysex.empty())
            SendSysEx(device, m_strSysex);
        auto output = OpenDeviceOutput(device->deviceId);
        if (!output)
            continue;
        for (const auto& macro : device->macros) {
            if (IsLitMacro(*macro))
                SendPadMessage(*output, PadColourMessage(*macro));
        }
    }
}

bool CPadwrightDlg::SendSysEx(CMacroDevice* device, const std::wstring& text)
{
    if (!device || device->deviceId.empty())
        return false;
    const std::vector<std::uint8_t> message = ParseSysExText(text);
    auto output = OpenDeviceOutput(device->deviceId);
    // The service gives up on a port that does not take the message within a bounded time.
    return output && output->SendSysEx(message).Succeeded();
}

void CPadwrightDlg::ApplyControllerLedDefault(const std::wstring& deviceId, CMacro* macro)
{
    if (!macro || !HasPad(*macro))
        return;
    const std::wstring upper = AsciiUpper(deviceId);
    const auto known = std::ranges::find_if(kControllerLedDefaults, [&upper](const ControllerLedDefault& entry) {
        return upper.find(entry.identifierPart) != std::wstring::npos;
    });
    if (known == std::end(kControllerLedDefaults))
        return;
    macro->padColourCode = known->padColourCode;
    macro->setPadColour = 1;
    macro->padColourChannel = 0;
    SendMacroLed(macro);
}

void CPadwrightDlg::OnBnClickedRefreshLed()
{
    AllLedsOff();
    EnumerateMidiDevices(1);
    FillDeviceLists();
    FillMacroList();
}

void CPadwrightDlg::OnBnClickedSysEx()
{
    std::wstring text = m_strSysex;
    for (;;) {
        const std::optional<std::wstring> edited = View().EditSysExText(text);
        if (!edited)
            return;
        // A text that would not go out as written is named to the user, who gets it back to mend.
        if (const std::optional<std::wstring> problem = FindSysExTextProblem(*edited)) {
            View().MessageBox(*problem, MessageBoxButtons::Ok);
            text = *edited;
            continue;
        }
        // Sent with the next refresh of the pad lights, not now.
        m_strSysex = *edited;
        WriteProfileSetting(L"Sysex", m_strSysex);
        return;
    }
}
