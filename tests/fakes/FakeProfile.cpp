#include "tests/fakes/FakeProfile.h"

int FakeProfile::GetProfileInt(const std::wstring& section, const std::wstring& name, int defaultValue)
{
    const auto found = values.find({section, name});
    return found == values.end() ? defaultValue : std::stoi(found->second);
}

bool FakeProfile::WriteProfileInt(const std::wstring& section, const std::wstring& name, int value)
{
    if (writesFail)
        return false;
    values[{section, name}] = std::to_wstring(value);
    return true;
}

std::wstring FakeProfile::GetProfileString(const std::wstring& section, const std::wstring& name,
                                           const std::wstring& defaultValue)
{
    const auto found = values.find({section, name});
    return found == values.end() ? defaultValue : found->second;
}

bool FakeProfile::WriteProfileString(const std::wstring& section, const std::wstring& name, const std::wstring& value)
{
    if (writesFail)
        return false;
    values[{section, name}] = value;
    return true;
}
