#include "platform/system/StartupId.h"

#include <algorithm>
#include <charconv>

namespace platform {

bool IsStartupId(std::string_view text)
{
    return !text.empty() && text.size() <= MaxStartupIdLength &&
           std::ranges::all_of(text, [](char c) { return c > ' ' && c < '\x7F'; });
}

std::uint32_t StartupIdTime(std::string_view startupId)
{
    constexpr std::string_view marker = "_TIME";
    const std::size_t at = startupId.rfind(marker);
    if (at == std::string_view::npos)
        return 0;
    const std::string_view digits = startupId.substr(at + marker.size());
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    std::uint32_t time = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    return error == std::errc() && end == digits.data() + digits.size() ? time : 0;
}

}  // namespace platform
