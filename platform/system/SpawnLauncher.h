// Launching with posix_spawnp: the child starts with default signal handling, an empty signal
// mask, a session of its own, standard input from /dev/null and none of our other file
// descriptors. A small detached thread waits for each child, so that none stays a zombie.
#pragma once

#include "platform/system/Launcher.h"

namespace platform {

class SpawnLauncher final : public Launcher {
public:
    std::error_code Run(const std::string& program, const std::vector<std::string>& arguments) override;
    std::error_code Open(const std::string& target) override;
};

}  // namespace platform
