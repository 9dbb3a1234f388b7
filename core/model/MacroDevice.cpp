#include "core/model/MacroDevice.h"

#include <algorithm>

CMacro* CMacroDevice::AddMacro() { return macros.emplace_back(std::make_unique<CMacro>()).get(); }

CMacro* CMacroDevice::FindMacro(int trigger) const
{
    const auto found = std::ranges::find_if(macros, [trigger](const auto& macro) { return macro->trigger == trigger; });
    return found == macros.end() ? nullptr : found->get();
}
