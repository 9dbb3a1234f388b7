#include "core/MacroLock.h"

std::recursive_mutex g_csMacroLock;
