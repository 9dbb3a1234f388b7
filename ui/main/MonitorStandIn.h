// Stands in for the MIDI monitor until its own window is written: an empty window titled
// "MIDI Monitor" that, like the monitor, tells its owner when the user closes it.
#pragma once

#include "core/engine/MainDialogView.h"

#include <wx/weakref.h>

class wxDialog;
class wxWindow;

namespace platform {
class MessageWindow;
}

class MonitorStandIn final : public MonitorView {
public:
    MonitorStandIn(wxWindow& parent, platform::MessageWindow& owner);
    ~MonitorStandIn() override;
    MonitorStandIn(const MonitorStandIn&) = delete;
    MonitorStandIn& operator=(const MonitorStandIn&) = delete;

    void ShowLines(const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void ShowDevice(const std::wstring&) override {}

private:
    wxWeakRef<wxDialog> m_window;
};
