// The end of a launcher's startup notification: a launcher that started the program with a
// startup id shows that a program is starting (a busy pointer, a task-bar entry) until the
// program says that the start is complete.
#pragma once

#include <string>

namespace platform {

// Tells the desktop that the start with this id is complete ("remove" on the root window).
// Nothing for an empty id.
void CompleteStartup(const std::string& startupId);

}  // namespace platform
