// One MIDI device entry of a macro set: the port's identifier and names, the user's on/off
// switch, and the macros bound to the device's triggers.
#pragma once

#include "core/model/Macro.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Archive;
}

class CMacroDevice {
public:
    CMacroDevice() = default;
    CMacroDevice(const CMacroDevice&) = delete;
    CMacroDevice& operator=(const CMacroDevice&) = delete;

    void DeleteMacros() { macros.clear(); }
    // Appends a macro with the defaults; the caller sets its trigger, name and the rest.
    CMacro* AddMacro();
    bool HasTrigger(int trigger) const { return FindMacro(trigger) != nullptr; }
    // The first macro with the trigger code, or null.
    CMacro* FindMacro(int trigger) const;
    // Stores or loads the device record.
    void Serialize(platform::Archive& ar);

    std::wstring deviceId;               // "<port name>#%04X%04X%04X"; compared exactly
    std::wstring displayName = L"Keyboard 0";
    int disabled = 0;                    // switched off: the port stays closed
    int reserved = 0;                    // kept in files only
    std::vector<std::unique_ptr<CMacro>> macros;  // never holds null
    std::wstring displayName2;           // shown in the macro list's device column
    int reserved2 = -1;                  // kept in files only
    // Not stored: the port the entry stands for (in the macro set, the connected input port
    // it is bound to); -1 = none.
    int deviceIndex = -1;
};
