// Large pages for the heap. A page the program touches for the first time costs a fault, and on
// virtual machines a fault costs microseconds: loading a large macro set or filling a large
// script array takes more time in fresh pages than in its own work. Where the kernel gives large
// pages only on request, the C library's allocator asks for them when its setting says so, and
// it reads that setting only as a process starts: the program then starts itself once more with
// the setting, before it has done anything else, and takes it out of its environment again so
// that the programs it launches do not inherit it. That start also sets the heap up so that it
// grows by large pages only.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Called first thing in main(). Returns only in the process that goes on: the same one when the
// setting is there already, is not needed (the kernel gives large pages to every large area, or
// none at all) or the new start failed.
void StartWithLargeHeapPages(char** argv);

// The allocator's settings (a GLIBC_TUNABLES value; null when there is none) with large pages
// added, or nothing when they say something about large pages already.
std::optional<std::string> TunablesWithLargePages(const char* tunables);
// The settings without what TunablesWithLargePages added; empty when nothing is left.
std::string TunablesWithoutLargePages(const std::string& tunables);

}  // namespace platform
