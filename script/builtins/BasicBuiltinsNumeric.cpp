// Built-ins of numbers: RND, the conversions INT, FLT, CHAR, ASC, STR, VAL and Format, ABS, SIN,
// COS, MIN, MAX, the colour functions and the hexadecimal texts.
#include "script/builtins/BasicBuiltins.h"

#include "platform/files/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

// Format pads to the width the script asks for; beyond this the width is taken as this, so a
// typo cannot ask for gigabytes.
constexpr int kMaxFormatWidth = 65536;

// The scale of the generator's 32-bit draw to a number above 0 and below 1.
constexpr double kRandomScale = 2.328306435454494e-10;

}  // namespace

// ---- Shared with the element-wise engine ---------------------------------------------------------

int DrawRandom(CBasic& basic, int lo, int hi)
{
    std::uint32_t& z = basic.m_nRandomZ;
    std::uint32_t& w = basic.m_nRandomW;
    z = 36969u * (z & 65535u) + (z >> 16);
    w = 18000u * (w & 65535u) + (w >> 16);
    const std::uint32_t u = (z << 16) + w;
    const double x = (static_cast<double>(u) + 1.0) * kRandomScale;
    const double span = static_cast<double>(scriptmath::WrapSub(hi, lo));
    const int result = scriptmath::WrapAdd(lo, static_cast<int>(span * x));
    const int highest = scriptmath::WrapSub(hi, 1);
    return result > highest ? highest : result;
}

std::string CharFromCode(int code)
{
    const std::uint32_t magnitude = code < 0 ? 0u - static_cast<std::uint32_t>(code) : static_cast<std::uint32_t>(code);
    return std::string(1, static_cast<char>(magnitude % 255u));
}

int FirstByteCode(std::string_view text) { return text.empty() ? 0 : static_cast<signed char>(text[0]); }

int ParseLong(std::string_view text) { return platform::ParseIntSaturating(text); }

float ParseFloat(std::string_view text) { return scriptmath::DoubleToFloat(platform::ParseDouble(text).value_or(0.0)); }

// ---- Members --------------------------------------------------------------------------------------

void CBasic::FormatZeroPadded(_Variable& out, const _Variable& value, const _Variable& width)
{
    int number = 0;
    switch (value.type) {
    case VAR_INT:
        number = value.iValue;
        break;
    case VAR_FLOAT:
        number = scriptmath::FloatToInt(value.fValue);
        break;
    case VAR_STRING:
        number = ParseLong(value.text);
        break;
    default:
        break;
    }
    // A negative width left-justifies in blanks, as "%0-5d" does.
    const int cappedWidth = std::clamp(width.iValue, -kMaxFormatWidth, kMaxFormatWidth);
    SetString(out, platform::CFormat("%0*d", cappedWidth, number));
}

int CBasic::Hex2Dec(const std::string& text)
{
    const std::string lower = LowerCased(text);
    std::size_t at = lower.find_first_not_of('0');
    at = at == std::string::npos ? lower.size() : at;
    while (at < lower.size() && lower[at] == 'x')
        ++at;
    std::uint32_t value = 0;
    for (; at < lower.size(); ++at) {
        const char c = lower[at];
        if (c >= '0' && c <= '9')
            value = value * 16u + static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value * 16u + static_cast<std::uint32_t>(c - 'a' + 10);
        else
            break;
    }
    return static_cast<int>(value);
}

// ---- Handlers --------------------------------------------------------------------------------------

void BuiltInRnd(CBasic& basic, BuiltInCall& call)
{
    int lo = 0;
    int hi = 0;
    if (call.count == 1) {
        // The one-argument form never goes element-wise: an array counts as 0.
        hi = TruncatedValue(call.args[0]);
    } else {
        if (basic.ArrayFunctionIfArray(call.out, call.args[0], 35, &call.args[1], nullptr, nullptr))
            return;
        lo = TruncatedValue(call.args[0]);
        hi = TruncatedValue(call.args[1]);
    }
    SetInt(call.out, DrawRandom(basic, lo, hi));
}

void BuiltInInt(CBasic&, BuiltInCall& call) { SetInt(call.out, TruncatedValue(call.args[0])); }

void BuiltInFlt(CBasic&, BuiltInCall& call) { SetFloat(call.out, NumericValue(call.args[0])); }

void BuiltInChar(CBasic&, BuiltInCall& call) { SetString(call.out, CharFromCode(TruncatedValue(call.args[0]))); }

void BuiltInAsc(CBasic&, BuiltInCall& call) { SetInt(call.out, FirstByteCode(call.args[0].text)); }

void BuiltInStr(CBasic&, BuiltInCall& call) { call.out.ConvertToString(call.args[0]); }

void BuiltInVal(CBasic&, BuiltInCall& call)
{
    const float f = ParseFloat(call.args[0].text);
    const int i = ParseLong(call.args[0].text);
    if (static_cast<float>(i) == f)
        SetInt(call.out, i);
    else
        SetFloat(call.out, f);
}

void BuiltInFormat(CBasic& basic, BuiltInCall& call) { basic.FormatZeroPadded(call.out, call.args[0], call.args[1]); }

void BuiltInAbs(CBasic&, BuiltInCall& call)
{
    const _Variable& value = call.args[0];
    if (value.type == VAR_INT)
        SetInt(call.out, scriptmath::WrapAbs(TruncatedValue(value)));
    else if (value.type == VAR_FLOAT)
        SetFloat(call.out, std::fabs(value.fValue));
}

void BuiltInSin(CBasic&, BuiltInCall& call)
{
    SetFloat(call.out, static_cast<float>(std::sin(std::fabs(static_cast<double>(NumericValue(call.args[0]))))));
}

void BuiltInCos(CBasic&, BuiltInCall& call)
{
    SetFloat(call.out, static_cast<float>(std::cos(std::fabs(static_cast<double>(NumericValue(call.args[0]))))));
}

namespace {

template <typename Choose>
void MinOrMax(BuiltInCall& call, Choose choose)
{
    const _Variable& a = call.args[0];
    const _Variable& b = call.args[1];
    if (a.type == VAR_INT && b.type == VAR_INT)
        SetInt(call.out, choose(TruncatedValue(a), TruncatedValue(b)));
    else
        SetFloat(call.out, choose(NumericValue(a), NumericValue(b)));
}

int ColourComponent(const _Variable& value) { return std::clamp(IntegerValue(value), 0, 255); }

}  // namespace

void BuiltInMin(CBasic&, BuiltInCall& call)
{
    MinOrMax(call, [](auto a, auto b) { return b < a ? b : a; });
}

void BuiltInMax(CBasic&, BuiltInCall& call)
{
    MinOrMax(call, [](auto a, auto b) { return a < b ? b : a; });
}

void BuiltInRgb(CBasic&, BuiltInCall& call)
{
    SetInt(call.out, ColourComponent(call.args[0]) + 256 * ColourComponent(call.args[1]) +
                         65536 * ColourComponent(call.args[2]));
}

void BuiltInGetRValue(CBasic&, BuiltInCall& call) { SetInt(call.out, IntegerValue(call.args[0]) & 0xFF); }

void BuiltInGetGValue(CBasic&, BuiltInCall& call) { SetInt(call.out, (IntegerValue(call.args[0]) >> 8) & 0xFF); }

void BuiltInGetBValue(CBasic&, BuiltInCall& call) { SetInt(call.out, (IntegerValue(call.args[0]) >> 16) & 0xFF); }

void BuiltInHex2Dec(CBasic&, BuiltInCall& call) { SetInt(call.out, CBasic::Hex2Dec(call.args[0].text)); }

void BuiltInDec2Hex(CBasic&, BuiltInCall& call)
{
    SetString(call.out, platform::CFormat("%x", static_cast<unsigned>(IntegerValue(call.args[0]))));
}
