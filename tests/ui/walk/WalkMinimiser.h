// Cuts a failing walk down to a shortest list of actions that still breaks the same invariant:
// delta debugging over the list, each trial replayed by a fresh program, until no single action
// can go. Prints the result with its seed, ready to paste into a test.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Replays the actions and says which invariant broke, if any.
using WalkTrial = std::function<std::optional<char>(const std::vector<std::string>&)>;

// At most `maxTrials` replays, none started after the deadline; the shortest failing list found
// by then.
std::vector<std::string> MinimiseWalk(std::vector<std::string> actions, char invariant, const WalkTrial& trial,
                                      int maxTrials, std::chrono::steady_clock::time_point deadline);

// Replays the actions in a fresh process of this test program (its test WalkReplay.FromList) on
// the same display, ended at the deadline; nothing when the replay did not finish.
std::optional<char> ReplayInFreshProgram(const std::vector<std::string>& actions,
                                         std::chrono::steady_clock::time_point deadline);

// The list as C++ source, with the seed and the violation in a comment above it.
std::string FormatWalk(const std::vector<std::string>& actions, unsigned seed, char invariant, const std::string& text);
