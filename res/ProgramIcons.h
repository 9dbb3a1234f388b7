// The program's icons: IDR_MAINFRAME (32 pixels, the windows' large icon and the about box's)
// and IDI_SMALL (16 pixels, the windows' small icon and the notification area's).
#pragma once

#include <wx/icon.h>

// An unknown id gives the large icon.
wxIcon ProgramIcon(int resourceId);
