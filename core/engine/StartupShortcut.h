// The run-at-start entry of the program: whether it exists, and making and removing it. The
// main dialog passes the name "Padwright"; a failed creation is told to the user.
#pragma once

#include <string>

bool IsStartupShortcutPresent(const std::wstring& name);
// False when the entry could not be made; the message (when asked for) tells the user why.
bool CreateStartupShortcut(const std::wstring& name, std::wstring* failure = nullptr);
bool RemoveStartupShortcut(const std::wstring& name);
