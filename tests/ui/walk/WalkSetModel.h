// What the walk expects the macro set to hold, kept from its own actions alone: each macro's
// trigger, name and the kinds of its commands in order. The program's set and the file that Quit
// writes are compared against it; the macro being edited has a model of its own until its editor
// ends, which OK takes over, Cancel drops, and Esc or the close box takes over without the name.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class CMacro;
class CMacroSet;

struct ModelMacro {
    std::wstring name;
    std::vector<int> kinds;
    bool operator==(const ModelMacro&) const = default;
};

// By trigger.
using ModelSet = std::map<int, ModelMacro>;

ModelMacro ModelOf(const CMacro& macro);
ModelSet ModelOf(const CMacroSet& set);
// The differences as lines of text; empty when the two agree.
std::string CompareSets(const ModelSet& expected, const ModelSet& actual);
std::string Describe(const ModelMacro& macro);

// How the action that ends a macro editor ends it.
enum class EditEnd { Keep, Ok, Cancel };

struct WalkEditSession {
    int trigger = 0;
    EditEnd end = EditEnd::Keep;
    ModelMacro atOpen;
    ModelMacro now;
    // The name is not known once the editor was left without its buttons: the macro keeps what the
    // editor had put into it by then.
    bool nameKnown = true;
};

struct WalkSetModel {
    ModelSet set;
    std::optional<WalkEditSession> edit;
    // What each file written by the walk holds: a set (Save) or a macro (Export).
    std::map<std::wstring, ModelSet> savedSets;
    std::map<std::wstring, ModelMacro> exportedMacros;
};
