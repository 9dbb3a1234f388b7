#include "tests/ui/walk/WalkSetModel.h"

#include "core/model/MacroSet.h"
#include "platform/files/TextEncoding.h"

#include <sstream>

ModelMacro ModelOf(const CMacro& macro)
{
    ModelMacro model {macro.name, {}};
    for (const auto& command : macro.commands)
        model.kinds.push_back(command->kind);
    return model;
}

ModelSet ModelOf(const CMacroSet& set)
{
    ModelSet model;
    for (const auto& device : set.devices) {
        for (const auto& macro : device->macros)
            model[macro->trigger] = ModelOf(*macro);
    }
    return model;
}

std::string Describe(const ModelMacro& macro)
{
    std::ostringstream text;
    text << '"' << platform::WideToNarrow(macro.name) << "\" [";
    for (std::size_t index = 0; index < macro.kinds.size(); ++index)
        text << (index ? " " : "") << macro.kinds[index];
    text << ']';
    return text.str();
}

std::string CompareSets(const ModelSet& expected, const ModelSet& actual)
{
    std::ostringstream differences;
    for (const auto& [trigger, macro] : expected) {
        const auto found = actual.find(trigger);
        if (found == actual.end())
            differences << "trigger " << trigger << ": missing, expected " << Describe(macro) << "\n";
        else if (!(found->second == macro))
            differences << "trigger " << trigger << ": " << Describe(found->second) << ", expected " << Describe(macro) << "\n";
    }
    for (const auto& [trigger, macro] : actual) {
        if (!expected.count(trigger))
            differences << "trigger " << trigger << ": " << Describe(macro) << " is not expected\n";
    }
    return differences.str();
}
