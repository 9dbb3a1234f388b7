// Single-macro files: the "*.macro" files of Export and Import and the macro editor's backup
// "current.macro", each one macro record as CMacro::Serialize writes it and nothing after it.
#pragma once

#include "core/model/Macro.h"
#include "core/model/RecordFile.h"

#include <cstdint>
#include <string>
#include <vector>

// One macro is a small part of a macro set: this leaves room for thousands of commands and
// for scripts of a hundred thousand lines with their compiled token lists.
constexpr std::uint64_t kMaxMacroFileBytes = 64ull << 20;

// The record's bytes.
std::vector<std::uint8_t> MacroFileBytes(CMacro& macro);

// Reads the whole file into the macro (see ReadRecordFile).
RecordFileRead ReadMacroFile(const std::wstring& path, CMacro& into, platform::FileReadError* error = nullptr);

// Written to a temporary file that is renamed over the old one; false when that failed, and
// the old file is then unchanged.
bool WriteMacroFile(const std::wstring& path, CMacro& macro);
