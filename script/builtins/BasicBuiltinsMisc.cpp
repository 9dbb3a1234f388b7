// Built-ins of the clipboard, the time, Base64, the type query and slider definitions.
#include "script/builtins/BasicBuiltins.h"

#include "platform/system/Clipboard.h"
#include "platform/system/Clock.h"
#include "script/support/Base64.h"

#include <ctime>

namespace {

constexpr std::uint32_t kTickRangeFold = 0x80000000u;

std::string FormatLocalTime(const CBasic& basic, const char* format)
{
    const std::tm now = basic.GetClock().LocalTime();
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &now);
    return std::string(text, length);
}

// Milliseconds since the interpreter was made, within 0 to INT_MAX.
int TickCountSinceStart(CBasic& basic)
{
    const std::uint32_t now = basic.GetClock().TickCount();
    // The system tick count wrapped around since the start.
    if (basic.m_nStartTick > now)
        basic.m_nStartTick = 0;
    std::uint32_t elapsed = now - basic.m_nStartTick;
    if (elapsed > static_cast<std::uint32_t>(INT_MAX))
        elapsed += kTickRangeFold;
    return static_cast<int>(elapsed);
}

void DefineSlider(CBasic& basic, BuiltInCall& call, int vertical)
{
    CBasic::_SliderSet slider;
    slider.x = IntegerValue(call.args[0]);
    slider.y = IntegerValue(call.args[1]);
    slider.width = IntegerValue(call.args[2]);
    slider.height = IntegerValue(call.args[3]);
    slider.vertical = vertical;
    basic.m_Sliders.push_back(slider);
    SetInt(call.out, static_cast<int>(basic.m_Sliders.size()) - 1);
}

}  // namespace

std::string CBasic::GetClipboardText()
{
    if (!m_pClipboard)
        return {};
    return m_pClipboard->GetText().value_or(std::string());
}

void CBasic::SetClipboardText(const std::string& text)
{
    if (m_pClipboard && !text.empty())
        m_pClipboard->SetText(text);
}

void BuiltInGetClipboardText(CBasic& basic, BuiltInCall& call) { SetString(call.out, basic.GetClipboardText()); }

void BuiltInSetClipboardText(CBasic& basic, BuiltInCall& call)
{
    basic.SetClipboardText(call.args[0].text);
    SetString(call.out, call.args[0].text);
}

void BuiltInGetTime(CBasic& basic, BuiltInCall& call) { SetString(call.out, FormatLocalTime(basic, "%H:%M")); }

void BuiltInGetDate(CBasic& basic, BuiltInCall& call) { SetString(call.out, FormatLocalTime(basic, "%m/%d/%Y")); }

void BuiltInGetTickCount(CBasic& basic, BuiltInCall& call) { SetInt(call.out, TickCountSinceStart(basic)); }

void BuiltInTimeElapsed(CBasic& basic, BuiltInCall& call)
{
    const int now = TickCountSinceStart(basic);
    const int earlier = IntegerValue(call.args[0]);
    int elapsed = scriptmath::WrapSub(now, earlier);
    if (elapsed < 0) {
        // The count passed INT_MAX and began again at 0 since the earlier reading.
        elapsed = scriptmath::WrapAdd(scriptmath::WrapSub(INT_MAX, earlier), now);
        if (elapsed < 0)
            elapsed = now;
    }
    SetInt(call.out, elapsed);
}

void BuiltInBase64(CBasic& basic, BuiltInCall& call)
{
    const std::string& text = call.args[0].text;
    CBasic::LongWork work(basic);
    SetString(call.out, text.empty() ? std::string() : ConvertBase64(text, TruncatedValue(call.args[1]), work));
}

void BuiltInType(CBasic&, BuiltInCall& call)
{
    const _Variable& value = call.args[0];
    if (!value.bInitialised)
        SetInt(call.out, 0);
    else if (value.IsRef())
        SetInt(call.out, -1);
    else
        SetInt(call.out, value.type + 1);
}

void BuiltInDefineSlider(CBasic& basic, BuiltInCall& call) { DefineSlider(basic, call, 0); }

void BuiltInDefineSliderY(CBasic& basic, BuiltInCall& call) { DefineSlider(basic, call, 1); }
