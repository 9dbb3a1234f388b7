#include "core/engine/WindowActivation.h"

#include "platform/files/UserDiffData.h"

#include <cwctype>
#include <locale>
#include <string_view>

namespace {

// Lower case for every script, independent of the process's locale settings.
std::wstring LowerCase(std::wstring_view text)
{
    static const std::locale locale = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(locale);
    std::wstring lower(text);
    ctype.tolower(lower.data(), lower.data() + lower.size());
    return lower;
}

std::wstring_view Trimmed(std::wstring_view text)
{
    while (!text.empty() && std::iswspace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The name is found in the text, ignoring case; "*" is found in any text. An empty text
// never matches.
bool NameMatches(const std::wstring& name, const std::wstring& text)
{
    if (text.empty())
        return false;
    return name == L"*" || LowerCase(text).find(LowerCase(name)) != std::wstring::npos;
}

}  // namespace

bool WindowMatchesSearch(const platform::WindowInfo& window, const ActivateWindowSearch& search)
{
    const std::size_t bar = search.spec.find(L'|');
    const std::wstring name = search.spec.substr(0, bar);
    const std::wstring className =
        bar == std::wstring::npos ? std::wstring() : LowerCase(Trimmed(std::wstring_view(search.spec).substr(bar + 1)));

    const std::wstring& where = search.matchByProcess ? GetFileNamePart(window.programPath) : window.title;
    if (!NameMatches(name, where))
        return false;
    return className.empty() || LowerCase(window.className) == className;
}

void ActivateWindowEnumProc(const platform::WindowInfo& window, const ActivateWindowSearch& search,
                            platform::WindowList& windows, const CStopEvent& stop)
{
    if (!WindowMatchesSearch(window, search))
        return;
    if (search.maximise) {
        windows.RestoreWindow(window.root);
        windows.MaximiseWindow(window.root);
    } else if (window.minimised) {
        windows.RestoreWindow(window.root);
    }
    ForceForegroundWindow(windows, window.root, stop);
}

void ActivateMatchingWindows(const ActivateWindowSearch& search, platform::WindowList& windows, const CStopEvent& stop)
{
    for (const platform::WindowInfo& window : windows.ListWindows()) {
        if (stop.IsRequested())
            return;
        ActivateWindowEnumProc(window, search, windows, stop);
    }
}

bool ForceForegroundWindow(platform::WindowList& windows, platform::WindowId window, const CStopEvent& stop)
{
    stop.Sleep(100);
    const bool activated = windows.ActivateWindow(window);
    stop.Sleep(100);
    return activated;
}
