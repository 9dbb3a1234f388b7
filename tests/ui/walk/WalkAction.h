// One step of a generated walk: what a person does to the window on top, named so that a list of
// names replays the walk. An action is a few phases; each sends its input and then waits, without
// pumping events itself, until its condition holds, so that the windows the input opens run their
// loops while the walk goes on from a timer inside them.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct WalkPhase {
    std::function<void()> act;
    std::function<bool()> until;  // empty: the phase is done once its input went out
};

struct WalkAction {
    std::string name;
    std::vector<WalkPhase> phases;
    // Runs once the last phase held: what the walk's model of the set learns from the action.
    std::function<void()> done = {};
    // Leaves the window on top without changing what it edits: a walk ends through these.
    bool leaves = false;
    // How often a walk picks it, against the other actions of the window.
    int weight = 1;
    // Ends the program once the windows open have closed (Exit): a generated walk offers it only
    // in its last quarter, so that it stays long.
    bool endsProgram = false;
};

// The actions a window offers now, in a fixed order, so that a seed picks the same ones again.
using WalkActions = std::vector<WalkAction>;
