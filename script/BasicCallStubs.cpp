// Calls of named functions, before the layer of built-in, script, library and host functions
// exists: no word is a function name yet, so every word falls through to constants and
// variables, and a call of such a name fails where its "(" is met.
#include "script/Basic.h"

bool CBasic::CallBuiltInFunction(_Variable&) { return false; }

bool CBasic::CallHostFunction(_Variable*) { return false; }
