// Naming rules of script arrays shared by the interpreter's files: the base name of an array
// and whether a variable key is one of its elements.
#pragma once

#include <string>
#include <string_view>

inline constexpr char kTempArray[] = "_TEMP_";
inline constexpr char kTempArrayRef[] = "_TEMP_[]";
inline constexpr char kTemp2Array[] = "_TEMP2_";
inline constexpr char kTemp2ArrayRef[] = "_TEMP2_[]";
inline constexpr char kNullArrayRef[] = "_NULL_[]";

// The name with every "[]" removed: a[] gives a, "_TEMP_[]" gives "_TEMP_".
inline std::string ArrayBaseName(std::string_view name)
{
    std::string base;
    base.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '[' && i + 1 < name.size() && name[i + 1] == ']')
            ++i;
        else
            base += name[i];
    }
    return base;
}

// a[1], a[1][2] and a[-7] are elements of a; a[], ab[1] and a are not.
inline bool IsArrayElementOf(std::string_view key, std::string_view base)
{
    return key.size() >= base.size() + 3 && key.compare(0, base.size(), base) == 0 && key[base.size()] == '[' &&
           key.back() == ']';
}
