// Starting programs and opening documents, folders and web pages for the user. Programs are
// started with an argument list, never through a shell, and run on their own: the program
// does not wait for them, and none of them is left behind as a zombie.
#pragma once

#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

class Launcher {
public:
    virtual ~Launcher() = default;

    // Starts the program (a path, or a name looked up on PATH) with the arguments, each one
    // passed as it is. An error when it cannot be started.
    virtual std::error_code Run(const std::string& program, const std::vector<std::string>& arguments) = 0;

    // Opens what the text names, as the desktop opens it: a program is started, anything else
    // (a document, a folder, a web address; "www." addresses without a scheme too) goes to the
    // desktop's opener (xdg-open). An error when that cannot be started.
    virtual std::error_code Open(const std::string& target) = 0;
};

std::unique_ptr<Launcher> CreateLauncher();

}  // namespace platform
