// The user's profile values by section and name, kept in $XDG_CONFIG_HOME/PadwrightDeck.conf
// (~/.config when the variable is not set). Every write reaches the file at once, as a whole new
// file renamed over the old one, so a kill or a full disk leaves the old or the new file. The object
// holds no state: every instance works on the same file, and any thread may use it.
#pragma once

#include "platform/system/Profile.h"

namespace platform {

class ProfileValues : public Profile {
public:
    int GetProfileInt(const std::wstring& section, const std::wstring& name, int defaultValue) override;
    bool WriteProfileInt(const std::wstring& section, const std::wstring& name, int value) override;

    std::wstring GetProfileString(const std::wstring& section, const std::wstring& name,
                                  const std::wstring& defaultValue) override;
    bool WriteProfileString(const std::wstring& section, const std::wstring& name, const std::wstring& value) override;

    // The file the values live in.
    static std::wstring FilePath();
    // Removes the temporary files that writes killed half-way left beside the file; called once
    // at start, before anything writes.
    static void RemoveLeftoverTemporaryFiles();
};

}  // namespace platform
