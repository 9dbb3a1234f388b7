// Launching for tests: calls are logged, nothing is started.
#pragma once

#include "platform/system/Launcher.h"

struct FakeLaunchCall {
    enum class Kind { Run, Open };

    Kind kind = Kind::Run;
    std::string target;  // the program, or what was opened
    std::vector<std::string> arguments;

    bool operator==(const FakeLaunchCall&) const = default;
};

class FakeLauncher final : public platform::Launcher {
public:
    std::error_code Run(const std::string& program, const std::vector<std::string>& arguments) override;
    std::error_code Open(const std::string& target) override;

    std::vector<FakeLaunchCall> calls;
    // What every call answers.
    std::error_code result;
};
