#include "editor/syntax/SettingsTags.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace {

constexpr std::string_view WhiteSpace = " \t\r\n\v\f";

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(WhiteSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(WhiteSpace) - first + 1);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::string replaced;
    replaced.reserve(text.size());
    size_t at = 0;
    for (size_t found = text.find(from); found != std::string::npos; found = text.find(from, at)) {
        replaced.append(text, at, found - at);
        replaced += to;
        at = found + from.size();
    }
    replaced.append(text, at);
    text = std::move(replaced);
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

struct NamedColor {
    std::string_view name;
    COLORREF color;
};

// Looked up in this order; the first equal name decides.
constexpr std::array<NamedColor, 17> ColorNames = {{
    {"black", 0x000000},
    {"darkred", 0x000096},
    {"darkgreen", 0x008000},
    {"brown", 0x014474},
    {"darkblue", 0x800000},
    {"darkmagenta", 0x800080},
    {"darkcyan", 0x808000},
    {"gray", 0xC0C0C0},
    {"darkgray", 0x808080},
    {"red", 0x0000FF},
    {"green", 0x00FF00},
    {"yellow", 0x6E6EA8},
    {"darkpink", 0x595978},
    {"blue", 0xFF0000},
    {"magenta", 0xFF00FF},
    {"cyan", 0xFFFF00},
    {"white", 0xFFFFFF},
}};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

double HueToChannel(double m1, double m2, double hue)
{
    hue -= std::floor(hue);
    if (hue < 1.0 / 6)
        return m1 + (m2 - m1) * hue * 6;
    if (hue < 0.5)
        return m2;
    if (hue < 2.0 / 3)
        return m1 + (m2 - m1) * (2.0 / 3 - hue) * 6;
    return m1;
}

}  // namespace

std::string CharListValue(std::string value)
{
    if (value.size() > 1 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    ReplaceAll(value, "\\t", "\t");
    ReplaceAll(value, "\\n", "\n");
    ReplaceAll(value, "\\r", "\r");
    ReplaceAll(value, "\\b", "\b");
    ReplaceAll(value, "LT", "<");
    ReplaceAll(value, "GT", ">");
    ReplaceAll(value, "AMP", "&");
    return value;
}

bool ReadTagValue(std::string& buffer, std::string_view tag, std::string& value, bool bCharList)
{
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    const size_t start = buffer.find(open);
    if (start == std::string::npos)
        return false;
    const size_t inner = start + open.size();
    int depth = 1;
    size_t end = std::string::npos;
    for (size_t at = buffer.find('<', inner); at != std::string::npos && at + close.size() <= buffer.size();
         at = buffer.find('<', at)) {
        if (buffer.compare(at, open.size(), open) == 0) {
            ++depth;
            at += open.size();
        } else if (buffer.compare(at, close.size(), close) == 0) {
            if (depth == 1) {
                end = at;
                break;
            }
            --depth;
            at += close.size();
        } else {
            ++at;
        }
    }
    if (end == std::string::npos)
        return false;
    std::string text(Trim(std::string_view(buffer).substr(inner, end - inner)));
    value = bCharList ? CharListValue(std::move(text)) : std::move(text);
    buffer.erase(start, end + close.size() - start);
    return true;
}

bool ParseFlagValue(std::string_view value) { return Lower(value) == "true"; }

COLORREF ParseColorValue(std::string_view value)
{
    if (value.empty())
        return 0;
    if (value.front() == '"') {
        const std::string name = value.size() >= 2 ? Lower(value.substr(1, value.size() - 2)) : std::string();
        for (const NamedColor& named : ColorNames) {
            if (named.name == name)
                return named.color;
        }
        return 0;
    }
    if (value.size() != 6)
        return 0;
    COLORREF color = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const int high = HexDigit(value[channel * 2]);
        const int low = HexDigit(value[channel * 2 + 1]);
        // A component that is not hexadecimal makes the whole value black, like any other
        // value the rules do not know.
        if (high < 0 || low < 0)
            return 0;
        color |= static_cast<COLORREF>(high * 16 + low) << (channel * 8);
    }
    return color;
}

COLORREF LightenColor(COLORREF color)
{
    if (color == NO_COLOR)
        return NO_COLOR;
    if (color == 0)
        return 0x7F7F7F;
    const double red = (color & 0xFF) / 255.0;
    const double green = ((color >> 8) & 0xFF) / 255.0;
    const double blue = ((color >> 16) & 0xFF) / 255.0;

    // Red, green and blue to hue, lightness and saturation, each 0 to 1.
    const double high = std::max({red, green, blue});
    const double low = std::min({red, green, blue});
    double lightness = (high + low) / 2;
    double hue = 0;
    double saturation = 0;
    if (high != low) {
        const double range = high - low;
        saturation = lightness <= 0.5 ? range / (high + low) : range / (2 - high - low);
        if (red == high)
            hue = (green - blue) / range;
        else if (green == high)
            hue = 2 + (blue - red) / range;
        else
            hue = 4 + (red - green) / range;
        hue /= 6;
    }

    lightness = std::min(1.0, lightness * 1.5);
    saturation = std::min(1.0, saturation * 1.5);

    double channels[3] = {lightness, lightness, lightness};
    if (saturation != 0) {
        const double m2 = lightness <= 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
        const double m1 = 2 * lightness - m2;
        channels[0] = HueToChannel(m1, m2, hue + 1.0 / 3);
        channels[1] = HueToChannel(m1, m2, hue);
        channels[2] = HueToChannel(m1, m2, hue - 1.0 / 3);
    }
    COLORREF lighter = 0;
    for (int channel = 0; channel < 3; ++channel)
        lighter |= static_cast<COLORREF>(std::clamp(static_cast<int>(channels[channel] * 255), 0, 255)) << (channel * 8);
    return lighter;
}
