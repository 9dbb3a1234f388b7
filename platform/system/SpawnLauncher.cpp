#include "platform/system/SpawnLauncher.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace platform {

namespace {

constexpr std::size_t kReaperStackBytes = 64 * 1024;

void* WaitForChild(void* argument)
{
    const auto pid = static_cast<pid_t>(reinterpret_cast<std::intptr_t>(argument));
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
}

// Collects the child's exit status whenever it ends, so that it never lingers as a zombie.
void ReapLater(pid_t pid)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, kReaperStackBytes);
    pthread_t thread;
    pthread_create(&thread, &attributes, WaitForChild, reinterpret_cast<void*>(static_cast<std::intptr_t>(pid)));
    pthread_attr_destroy(&attributes);
}

// The prefix is in lower case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char lower, char given) { return std::tolower(static_cast<unsigned char>(given)) == lower; });
}

bool IsExecutableFile(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A program file: executable, and a compiled program or a script. Documents on file systems
// that mark every file executable are opened, not run.
bool IsProgramFile(const std::string& path)
{
    if (!IsExecutableFile(path))
        return false;
    std::array<char, 4> head{};
    std::ifstream file(path, std::ios::binary);
    file.read(head.data(), head.size());
    const std::string start(head.data(), static_cast<std::size_t>(file.gcount()));
    return start.starts_with("\x7F" "ELF") || start.starts_with("#!");
}

bool IsOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (!path || name.empty())
        return false;
    const std::string folders = path;
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && IsExecutableFile(folder + "/" + name))
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::unique_ptr<Launcher> CreateLauncher()
{
    return std::make_unique<SpawnLauncher>();
}

std::error_code SpawnLauncher::Run(const std::string& program, const std::vector<std::string>& arguments)
{
    if (program.empty())
        return std::make_error_code(std::errc::invalid_argument);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    pid_t pid = 0;
    const int result = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        return {result, std::generic_category()};
    ReapLater(pid);
    return {};
}

std::error_code SpawnLauncher::Open(const std::string& target)
{
    if (target.empty())
        return std::make_error_code(std::errc::invalid_argument);
    const bool isPath = target.find('/') != std::string::npos;
    if ((isPath && IsProgramFile(target)) || (!isPath && IsOnPath(target)))
        return Run(target, {});

    std::string address = target;
    if (StartsWithNoCase(address, "www."))
        address = "http://" + address;
    else if (StartsWithNoCase(address, "ftp."))
        address = "ftp://" + address;
    else if (address.front() == '-')
        address = "./" + address;  // a file name, never an option of the opener
    return Run("xdg-open", {address});
}

}  // namespace platform
