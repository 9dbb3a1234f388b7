// A large, realistic macro set for benchmarks: 16 devices of 128 macros with 8 commands each,
// one of them a Script command whose 40-line script is compiled into its token list.
#pragma once

#include "core/model/MacroSet.h"

#include <memory>

namespace fakes {

constexpr int kLargeSetDevices = 16;
constexpr int kLargeSetMacrosPerDevice = 128;
constexpr int kLargeSetCommandsPerMacro = 8;
constexpr int kLargeSetScriptLines = 40;

std::unique_ptr<CMacroSet> MakeLargeMacroSet();

}  // namespace fakes
