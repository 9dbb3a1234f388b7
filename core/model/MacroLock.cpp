#include "core/model/MacroLock.h"

std::recursive_mutex g_csMacroLock;
