#include "editor/model/SliderDefinition.h"

#include "platform/files/NumberText.h"
#include "platform/files/TextEncoding.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::wstring_view kDefineSlider = L"DefineSlider";
constexpr std::wstring_view kDefineSliderY = L"DefineSliderY";

// Like wcstol in base 10: blanks of any kind first, then an optional sign and digits.
int ReadInteger(std::wstring_view piece)
{
    while (!piece.empty() && (piece.front() == L' ' || (piece.front() >= L'\t' && piece.front() <= L'\r')))
        piece.remove_prefix(1);
    return platform::ParseIntSaturating(platform::WideToNarrow(piece));
}

std::vector<std::wstring_view> SplitArguments(std::wstring_view arguments)
{
    std::vector<std::wstring_view> pieces;
    while (!arguments.empty() && pieces.size() < 5) {
        const std::size_t comma = arguments.find(L',');
        const std::wstring_view piece = arguments.substr(0, comma);
        if (!piece.empty())
            pieces.push_back(piece);
        if (comma == std::wstring_view::npos)
            break;
        arguments.remove_prefix(comma + 1);
    }
    return pieces;
}

}  // namespace

SliderSelection ParseSliderSelection(std::wstring_view text)
{
    SliderSelection parsed;
    const std::size_t start = text.find(kDefineSlider);
    if (start == std::wstring_view::npos)
        return parsed;
    parsed.vertical = text.substr(start).starts_with(kDefineSliderY);
    // The call ends on its own line at the latest, so the lines after it are never taken.
    const std::size_t lineEnd = std::min(text.find(L'\n', start), text.size());
    const std::wstring_view line = text.substr(start, lineEnd - start);
    parsed.callStart = start;
    parsed.callEnd = start + (parsed.vertical ? kDefineSliderY.size() : kDefineSlider.size());

    const std::size_t open = line.find(L'(');
    if (open == std::wstring_view::npos)
        return parsed;
    const std::size_t close = line.find(L')', open);
    const std::wstring_view arguments =
        line.substr(open + 1, close == std::wstring_view::npos ? std::wstring_view::npos : close - open - 1);
    parsed.callEnd = close == std::wstring_view::npos ? lineEnd : start + close + 1;

    const std::vector<std::wstring_view> pieces = SplitArguments(arguments);
    if (pieces.size() != 4)
        return parsed;
    parsed.x = ReadInteger(pieces[0]);
    parsed.y = ReadInteger(pieces[1]);
    parsed.width = ReadInteger(pieces[2]);
    parsed.height = ReadInteger(pieces[3]);
    return parsed;
}

std::wstring BuildSliderDefinition(int x, int y, int width, int height, bool vertical)
{
    return platform::NarrowToWide(platform::CFormat(vertical ? "DefineSliderY(%d,%d,%d,%d)" : "DefineSlider(%d,%d,%d,%d)",
                                                    x, y, width, height));
}

std::wstring ReplaceSliderCall(std::wstring_view selection, const SliderSelection& parsed, std::wstring_view definition)
{
    if (!parsed.HasCall() || parsed.callEnd > selection.size())
        return std::wstring(definition);
    std::wstring text(selection.substr(0, parsed.callStart));
    text += definition;
    text += selection.substr(parsed.callEnd);
    return text;
}

std::wstring BuildSliderPositionText(float position)
{
    return platform::NarrowToWide(platform::CFormat("fPos = %.1f ", static_cast<double>(position)));
}

unsigned RoundSliderPosition(float position)
{
    // The handle never leaves 0 to 100, but a position is never read below 0 either.
    return position <= 0.0f ? 0u : static_cast<unsigned>(position + 0.5f);
}

std::wstring BuildPositionsText(const std::vector<unsigned>& positions)
{
    std::wstring text = L"nPos[] = {";
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i > 0)
            text += L',';
        text += std::to_wstring(positions[i]);
    }
    return text + L"}";
}

std::array<platform::ScreenPoint, 3> SliderTestPoints(int x, int y, int width, int height, bool vertical)
{
    // 64-bit sums: the fields take any integer the user types.
    const auto at = [](long long base, long long offset) {
        return static_cast<int>(std::clamp<long long>(base + offset, INT_MIN, INT_MAX));
    };
    if (vertical) {
        const int cx = at(x, width / 2);
        return {{{cx, y}, {cx, at(y, static_cast<long long>(height * 0.5))}, {cx, at(y, height)}}};
    }
    const int cy = at(y, height / 2);
    return {{{x, cy}, {at(x, static_cast<long long>(width * 0.5)), cy}, {at(x, width), cy}}};
}
