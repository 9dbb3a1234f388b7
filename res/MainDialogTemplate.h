// The main window's dialog template; the ids of its controls are in MainDialogIds.h.
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "res/MainDialogIds.h"

extern const platform::DialogTemplate MainDialogTemplate;
