// A macro set: the ordered device entries with their macros, and the lookups the dispatch, the
// player and the lists need. The main dialog holds three: the active devices with their
// macros (the set the macro set files store) and the connected input and output ports.
//
// The global macro order is every macro of the first device, then of the second, and so on:
// the row order of the main window's macro list.
#pragma once

#include "core/model/MacroDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Archive;
}

class CMacroSet {
public:
    CMacroSet() = default;
    CMacroSet(const CMacroSet&) = delete;
    CMacroSet& operator=(const CMacroSet&) = delete;

    void DeleteAll() { devices.clear(); }
    // Stores or loads the whole set; loading empties it first.
    void Serialize(platform::Archive& ar);

    // Device lookups compare identifiers exactly and stop at the first entry that matches.
    CMacroDevice* FindDevice(const std::wstring& deviceId) const;
    // FindDevice, else FindDevice with every "MIDIIN" turned into "MIDIOUT": a controller's
    // output port from its input port's identifier.
    CMacroDevice* FindDeviceOrOutputTwin(const std::wstring& deviceId) const;
    // The entry with the identifier, now bound to the port; a new entry named after the port
    // when there is none.
    CMacroDevice* AddOrUpdateDevice(const std::wstring& deviceId, const std::wstring& displayName, int deviceIndex);
    // The identifier of the first entry bound to the port, or "".
    std::wstring GetDeviceIdByIndex(int deviceIndex) const;

    CMacro* GetMacroByGlobalIndex(int index) const;
    int GetGlobalIndexOfMacro(const CMacro* macro) const;
    std::wstring GetDeviceIdOfMacro(const CMacro* macro) const;
    std::wstring GetDeviceDisplayNameOfMacro(const CMacro* macro) const;
    // Deletes the macro from the entry holding it; nothing happens when none does.
    void DeleteMacro(const CMacro* macro);

    // Some macro of some entry has the trigger and a release part.
    bool HasKeyOffMacro(int trigger) const;
    // The first macro with the trigger on the first entry with the identifier, when that macro
    // has a release part; null otherwise.
    CMacro* FindKeyOffMacro(int trigger, const std::wstring& deviceId) const;
    // The first macro with the trigger on the first entry with the identifier, or null.
    CMacro* FindMacro(int trigger, const std::wstring& deviceId) const;
    // The first macro in global order whose first command is of the kind (an empty macro
    // counts as CMD_KEYBOARD_SHORTCUT), or null.
    CMacro* FindMacroByFirstCommand(int kind) const;

    std::vector<std::unique_ptr<CMacroDevice>> devices;  // never holds null

private:
    // The entry holding the macro, or null.
    CMacroDevice* FindHolder(const CMacro* macro) const;
};
