// Single-macro files: the "*.macro" files of Export and Import and the macro editor's backup
// "current.macro", each one macro record as CMacro::Serialize writes it.
#pragma once

#include "core/model/Macro.h"

#include <cstdint>
#include <string>
#include <vector>

enum class MacroFileRead {
    Loaded,
    Unreadable,  // missing, or it could not be opened
    Damaged,     // cut short, or its counts and lengths do not fit its size
};

// The record's bytes.
std::vector<std::uint8_t> MacroFileBytes(CMacro& macro);

// Reads the whole file into the macro; on anything but Loaded the macro may hold part of it,
// so callers read into a macro of their own.
MacroFileRead ReadMacroFile(const std::wstring& path, CMacro& into);

// Written to a temporary file that is renamed over the old one; false when that failed, and
// the old file is then unchanged.
bool WriteMacroFile(const std::wstring& path, CMacro& macro);
