// The lock around every copy into or out of a macro run slot: the user-interface thread fills
// the current and pending slots and changes the quick macro while the player thread may be
// taking its own copy of one of them. It is never held across a wait or a message.
#pragma once

#include <mutex>

// Recursive, so that a caller already holding it for a run of changes to a slot (the recorder)
// can call CMacro::SetCommands, which takes it for itself.
extern std::recursive_mutex g_csMacroLock;
