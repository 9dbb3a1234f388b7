// The user's profile values by section and name, as the engine sees them. The application
// passes the real store (a file in the user's configuration folder); tests pass one in memory.
#pragma once

#include <string>

namespace platform {

class Profile {
public:
    virtual ~Profile() = default;

    virtual int GetProfileInt(const std::wstring& section, const std::wstring& name, int defaultValue) = 0;
    // False when the value could not be stored.
    virtual bool WriteProfileInt(const std::wstring& section, const std::wstring& name, int value) = 0;

    virtual std::wstring GetProfileString(const std::wstring& section, const std::wstring& name,
                                          const std::wstring& defaultValue) = 0;
    virtual bool WriteProfileString(const std::wstring& section, const std::wstring& name,
                                    const std::wstring& value) = 0;
};

}  // namespace platform
