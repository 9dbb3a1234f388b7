// The about box's dialog template.
#pragma once

#include "platform/ui/DialogTemplate.h"

extern const platform::DialogTemplate AboutDialogTemplate;
