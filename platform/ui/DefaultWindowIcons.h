// The icons every window of the program shows in its title bar unless it sets its own: dialogs
// nested in one another, message boxes and file choosers included.
#pragma once

class wxIconBundle;

namespace platform {

// Makes the icons the default of every top-level window, those shown already and those to come.
// The toolkit gives a window without icons of its own only the icons its parent has set itself,
// so a window nested two deep would otherwise show none.
void SetDefaultWindowIcons(const wxIconBundle& icons);

}  // namespace platform
