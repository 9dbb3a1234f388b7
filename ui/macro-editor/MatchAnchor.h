// The anchor files of Match and Click commands: 24-bit PNG files in the per-user "Match" folder,
// named in the command's text. Every command has a file of its own, so re-capturing one
// command's anchor never changes what another command finds.
#pragma once

#include "core/model/MacroSet.h"

#include <string>

// 20 characters of "0123456789ABCDEF" and ".png", from the system's random source; drawn again
// while the folder holds a file of that name.
std::wstring NewMatchAnchorName(const std::wstring& folder);

// The command must take a new anchor name before its next anchor file is written: it has none
// yet, it is a copy of another command, or another command of the set names the same file.
bool NeedsNewMatchAnchorName(const CMacroCommand& command, const CMacroSet& set);
