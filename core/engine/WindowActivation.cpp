#include "core/engine/WindowActivation.h"

#include "platform/files/UserDiffData.h"

#include <cwctype>
#include <locale>
#include <string_view>

std::wstring LowerCaseText(std::wstring_view text)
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

namespace {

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
    return name == L"*" || LowerCaseText(text).find(LowerCaseText(name)) != std::wstring::npos;
}

}  // namespace

namespace {

// The search text split at its first "|": the name, and the class in lower case
// without blanks around it (empty when there is none).
struct SplitSpec {
    explicit SplitSpec(const std::wstring& spec)
    {
        const std::size_t bar = spec.find(L'|');
        name = spec.substr(0, bar);
        if (bar != std::wstring::npos)
            className = LowerCaseText(Trimmed(std::wstring_view(spec).substr(bar + 1)));
    }
    std::wstring name;
    std::wstring className;
};

}  // namespace

std::wstring WindowSearchText(const platform::WindowInfo& window, int matchByProcess)
{
    return matchByProcess ? GetFileNamePart(window.programPath) : window.title;
}

bool WindowMatchesSearch(const platform::WindowInfo& window, const ActivateWindowSearch& search)
{
    const SplitSpec spec(search.spec);
    if (!NameMatches(spec.name, WindowSearchText(window, search.matchByProcess)))
        return false;
    return spec.className.empty() || LowerCaseText(window.className) == spec.className;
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

std::vector<std::wstring> TestActivateWindowSearch(const ActivateWindowSearch& search, platform::WindowList& windows,
                                                   const CStopEvent& stop)
{
    std::vector<std::wstring> classes;
    const SplitSpec spec(search.spec);
    if (spec.name.empty() && spec.className.empty())
        return classes;
    for (const platform::WindowInfo& window : windows.ListWindows()) {
        if (stop.IsRequested())
            break;
        if (NameMatches(spec.name, WindowSearchText(window, search.matchByProcess)))
            classes.push_back(window.className);
        ActivateWindowEnumProc(window, search, windows, stop);
    }
    return classes;
}

bool ForceForegroundWindow(platform::WindowList& windows, platform::WindowId window, const CStopEvent& stop)
{
    stop.Sleep(100);
    const bool activated = windows.ActivateWindow(window);
    stop.Sleep(100);
    return activated;
}
