#include "tests/fakes/FakeLauncher.h"

std::error_code FakeLauncher::Run(const std::string& program, const std::vector<std::string>& arguments)
{
    calls.push_back({FakeLaunchCall::Kind::Run, program, arguments});
    return result;
}

std::error_code FakeLauncher::Open(const std::string& target)
{
    calls.push_back({FakeLaunchCall::Kind::Open, target, {}});
    return result;
}
