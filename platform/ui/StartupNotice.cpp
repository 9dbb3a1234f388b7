#include "platform/ui/StartupNotice.h"

#include <gdk/gdk.h>

namespace platform {

void CompleteStartup(const std::string& startupId)
{
    if (!startupId.empty())
        gdk_notify_startup_complete_with_id(startupId.c_str());
}

}  // namespace platform
