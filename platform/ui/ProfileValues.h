// The user's profile values by section and name, kept in $XDG_CONFIG_HOME/PadwrightDeck.conf
// (~/.config when the variable is not set). Every write reaches the file at once. The object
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
};

}  // namespace platform
