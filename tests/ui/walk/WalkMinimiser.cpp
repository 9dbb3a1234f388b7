#include "tests/ui/walk/WalkMinimiser.h"

#include "tests/support/TestFolders.h"
#include "tests/support/Watchdog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// A replay of a walk of 300 actions takes a few minutes on a loaded machine.
constexpr auto kReplayBound = std::chrono::minutes(15);

std::vector<std::string> Without(const std::vector<std::string>& actions, std::size_t begin, std::size_t end)
{
    std::vector<std::string> rest(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(begin));
    rest.insert(rest.end(), actions.begin() + static_cast<std::ptrdiff_t>(end), actions.end());
    return rest;
}

}  // namespace

std::vector<std::string> MinimiseWalk(std::vector<std::string> actions, char invariant, const WalkTrial& trial,
                                      int maxTrials, std::chrono::steady_clock::time_point deadline)
{
    int trials = 0;
    const auto fails = [&](const std::vector<std::string>& candidate) {
        if (trials >= maxTrials || std::chrono::steady_clock::now() >= deadline)
            return false;
        ++trials;
        return trial(candidate) == invariant;
    };
    // Complements only: a failing walk needs the actions that lead to the window where it fails,
    // so a chunk alone rarely fails where the rest without it still does.
    std::size_t parts = 2;
    while (actions.size() >= 2 && trials < maxTrials && std::chrono::steady_clock::now() < deadline) {
        const std::size_t chunk = (actions.size() + parts - 1) / parts;
        bool cut = false;
        for (std::size_t begin = 0; begin < actions.size(); begin += chunk) {
            std::vector<std::string> rest = Without(actions, begin, std::min(actions.size(), begin + chunk));
            if (fails(rest)) {
                actions = std::move(rest);
                parts = std::max<std::size_t>(parts - 1, 2);
                cut = true;
                break;
            }
        }
        if (cut)
            continue;
        if (parts >= actions.size())
            break;
        parts = std::min(actions.size(), parts * 2);
    }
    return actions;
}

std::optional<char> ReplayInFreshProgram(const std::vector<std::string>& actions,
                                         std::chrono::steady_clock::time_point deadline)
{
    testsupport::TempFolder folder;
    const std::filesystem::path list = folder.Path() / "walk.txt";
    const std::filesystem::path result = folder.Path() / "result.txt";
    const std::filesystem::path log = folder.Path() / "replay.log";
    {
        std::ofstream out(list);
        for (const std::string& action : actions)
            out << action << "\n";
    }
    const std::string listVariable = "PADWRIGHT_WALK_REPLAY=" + list.string();
    const std::string resultVariable = "PADWRIGHT_WALK_RESULT=" + result.string();
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable) {
        if (std::string_view(*variable).starts_with("PADWRIGHT_WALK_") || std::string_view(*variable).starts_with("GTEST_"))
            continue;
        environment.push_back(*variable);
    }
    environment.push_back(const_cast<char*>(listVariable.c_str()));
    environment.push_back(const_cast<char*>(resultVariable.c_str()));
    environment.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=WalkReplay.FromList";
    char* arguments[] = {program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &files, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return std::nullopt;
    deadline = std::min(deadline, std::chrono::steady_clock::now() + kReplayBound);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return std::nullopt;
        }
        // The replay's program ends itself when it stops moving: while it lives, the walk moves on.
        testsupport::NoteProgress("a replay in a fresh program runs");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(result);
    std::string letter;
    if (!(in >> letter) || letter == "none")
        return std::nullopt;
    return letter[0];
}

std::string FormatWalk(const std::vector<std::string>& actions, unsigned seed, char invariant, const std::string& text)
{
    std::ostringstream out;
    out << "// Walk of seed " << seed << ", cut down to " << actions.size() << " actions: (" << invariant << ") " << text
        << "\nconst std::vector<std::string> walk = {\n";
    for (const std::string& action : actions) {
        out << "    \"";
        for (const char c : action)
            out << (c == '"' || c == '\\' ? "\\" : "") << c;
        out << "\",\n";
    }
    out << "};\n";
    return out.str();
}
