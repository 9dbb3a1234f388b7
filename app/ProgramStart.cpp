// The program's executable: it sets up the process and hands over to the program's library
// beside it (PadwrightApp.cpp). Starting itself again with large heap pages (LargeHeapPages.h)
// is cheap here, as the executable needs little more than the C library: the toolkit's many
// libraries are loaded and relocated once, in the start that goes on, when the library is.
#include "platform/system/LargeHeapPages.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv)
{
    // Before anything else: this may start the program again.
    platform::StartWithLargeHeapPages(argv);
    std::error_code error;
    const std::filesystem::path library =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "libpadwright.so";
    // Its libraries join the process's global scope, as if the executable had been linked to
    // them: the toolkit looks its own types up there by name (GtkBuilder, for the windows it
    // builds from its templates, such as tooltips) and registers every type it has first when
    // it cannot find them.
    void* const handle = error ? nullptr : ::dlopen(library.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    using ProgramMain = int (*)(int, char**);
    const auto programMain = handle ? reinterpret_cast<ProgramMain>(::dlsym(handle, "PadwrightMain")) : nullptr;
    if (!programMain) {
        std::fprintf(stderr, "Padwright cannot load its program library %s: %s\n", library.c_str(),
                     error ? error.message().c_str() : ::dlerror());
        return 1;
    }
    return programMain(argc, argv);
}
