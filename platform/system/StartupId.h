// The startup notification a launcher gives a program it starts (DESKTOP_STARTUP_ID): an id that
// ends in "_TIME" and the X server's time of the user's action that launched the program, which
// the window manager weighs against the focus it gave last when the program asks for the focus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

constexpr std::size_t MaxStartupIdLength = 256;

// Whether the text is taken as a startup id: 1 to MaxStartupIdLength visible ASCII characters, no
// blank and no control character. Launchers make ids of this kind; one that is not is not passed on.
bool IsStartupId(std::string_view text);

// The time of the launching action that the id carries ("..._TIME<decimal>", the last such
// part), 0 when it carries none or one that is not a time of the X server (it counts in 32 bits).
std::uint32_t StartupIdTime(std::string_view startupId);

}  // namespace platform
