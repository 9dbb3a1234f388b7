// The main dialog with virtual MIDI ports: controllers a test plugs in and out, what reached
// the dialog's dispatch, what the output ports were sent, and the two device lists.
#pragma once

#include "platform/files/Archive.h"
#include "tests/core/engine/MainDialogFixture.h"
#include "tests/fakes/DispatchRecordingDlg.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using platform::MidiDirection;
using platform::VirtualMidiService;

// Note On, channel 1, note 36, velocity 127.
constexpr std::uint32_t kNoteOn36 = 0x7F2490;

inline std::uint32_t NoteOn(int channel, int note, int velocity)
{
    return static_cast<std::uint32_t>((0x90 | channel) | note << 8 | velocity << 16);
}

class MidiDeviceTest : public MainDialogTest {
protected:
    struct Controller {
        VirtualMidiService::PortId input = 0;
        VirtualMidiService::PortId output = 0;
    };

    // An input and an output port of one name, as a USB controller has them.
    Controller PlugController(const std::string& name, std::uint16_t productId = 0x0036, std::uint16_t vendorId = 0x1235,
                              std::uint32_t portNumber = 0x0100)
    {
        const platform::MidiPortInfo info {name, productId, vendorId, portNumber};
        return {midi.Plug(MidiDirection::Input, info), midi.Plug(MidiDirection::Output, info)};
    }
    void Unplug(const Controller& controller)
    {
        midi.Unplug(controller.input);
        midi.Unplug(controller.output);
    }

    void StartWatched() { Start<DispatchRecordingDlg>(); }
    DispatchRecordingDlg& Watched() { return static_cast<DispatchRecordingDlg&>(*dlg); }

    // Feeds the message into the port, lets the UI thread run, and returns what reached the
    // dispatch meanwhile.
    std::vector<std::pair<std::uint32_t, int>> FeedAndDispatch(VirtualMidiService::PortId port, std::uint32_t message)
    {
        Watched().dispatched.clear();
        midi.Feed(port, message);
        ui.RunPending();
        return Watched().dispatched;
    }

    // A device entry of the macro set, as a set file would bring it.
    CMacroDevice& AddActiveDevice(const std::wstring& deviceId, int disabled = 0)
    {
        CMacroDevice& device = *dlg->m_MacroSet.devices.emplace_back(std::make_unique<CMacroDevice>());
        device.deviceId = deviceId;
        device.displayName = device.displayName2 = deviceId.substr(0, deviceId.find(L'#'));
        device.disabled = disabled;
        return device;
    }
    static CMacro& AddNoteMacro(CMacroDevice& device, int trigger, int setPadColour, int channel = 0, int colour = 3)
    {
        CMacro& macro = *device.AddMacro();
        macro.trigger = trigger;
        macro.setPadColour = setPadColour;
        macro.padColourChannel = channel;
        macro.padColourCode = colour;
        return macro;
    }

    FakeGridList& ConnectedList() { return view.List(IDC_CONNECTED_DEVICE_LIST); }
    FakeGridList& ActiveList() { return view.List(IDC_ACTIVE_DEVICE_LIST); }
    // "name|state" of every row.
    static std::vector<std::wstring> Rows(const FakeGridList& list)
    {
        std::vector<std::wstring> rows;
        for (const auto& row : list.rows)
            rows.push_back(row.text[0] + L"|" + row.text[1]);
        return rows;
    }
    // Selects the row of the device; fails the test when the list has none.
    static void Select(FakeGridList& list, const std::wstring& deviceId)
    {
        for (int row = 0; row < list.GetCount(); ++row) {
            if (list.rows[row].text[4] == deviceId) {
                list.selection = row;
                return;
            }
        }
        ADD_FAILURE() << "no row for the device";
    }

    // The macro set as "settings.ini" holds it now.
    void LoadSettingsFile(CMacroSet& into)
    {
        platform::Archive ar(ReadFile(SettingsFile()), "settings.ini");
        into.Serialize(ar);
    }

    std::vector<platform::SentMidiMessage> Sent(VirtualMidiService::PortId output) const { return midi.Sent(output); }
};

inline const std::wstring kPadId = L"Pad Controller#003612350100";
