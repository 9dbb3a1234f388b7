// Profile values in memory, for engine tests.
#pragma once

#include "platform/system/Profile.h"

#include <map>
#include <string>
#include <utility>

class FakeProfile final : public platform::Profile {
public:
    int GetProfileInt(const std::wstring& section, const std::wstring& name, int defaultValue) override;
    bool WriteProfileInt(const std::wstring& section, const std::wstring& name, int value) override;
    std::wstring GetProfileString(const std::wstring& section, const std::wstring& name,
                                  const std::wstring& defaultValue) override;
    bool WriteProfileString(const std::wstring& section, const std::wstring& name, const std::wstring& value) override;

    // Every value as text, by (section, name); integers are kept as their decimal text.
    std::map<std::pair<std::wstring, std::wstring>, std::wstring> values;
    // Every write fails and stores nothing, as with a full disk.
    bool writesFail = false;
};
