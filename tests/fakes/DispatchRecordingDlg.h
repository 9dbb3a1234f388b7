// The main dialog with a record of every short MIDI message that reached its trigger dispatch,
// for tests that follow a message from a port to the dialog. UI thread only.
#pragma once

#include "core/engine/PadwrightDlg.h"

#include <cstdint>
#include <utility>
#include <vector>

class DispatchRecordingDlg : public CPadwrightDlg {
public:
    using CPadwrightDlg::CPadwrightDlg;

    void DispatchMidiMessage(std::uint32_t shortMessage, int portIndex) override
    {
        dispatched.emplace_back(shortMessage, portIndex);
        CPadwrightDlg::DispatchMidiMessage(shortMessage, portIndex);
    }

    // The packed message and the port number, oldest first.
    std::vector<std::pair<std::uint32_t, int>> dispatched;
};
