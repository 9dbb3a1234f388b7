#include "core/engine/ScriptHost.h"

#include "core/engine/CommandExecutor.h"
#include "core/model/MacroCommand.h"
#include "core/engine/MacroRunContext.h"
#include "core/engine/WindowMessages.h"
#include "platform/x11/KeyboardInput.h"
#include "platform/midi/MidiService.h"
#include "platform/files/TextEncoding.h"
#include "script/builtins/KeyNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

std::atomic<int> g_nScriptMidiOutDevice = -1;

namespace {

using platform::KeyDirection;
using platform::KeyRecord;

// The Script command running on this thread. Host callbacks are plain functions: this is how
// they find the run they act for.
thread_local MacroRunContext* t_pScriptRun = nullptr;

class ScriptRunScope {
public:
    explicit ScriptRunScope(MacroRunContext& run) : m_previous(t_pScriptRun) { t_pScriptRun = &run; }
    ~ScriptRunScope() { t_pScriptRun = m_previous; }
    ScriptRunScope(const ScriptRunScope&) = delete;
    ScriptRunScope& operator=(const ScriptRunScope&) = delete;

private:
    MacroRunContext* m_previous;
};

struct HostFunction {
    const char* name;
    int paramCount;
};

// Registered in this order for every Script command.
constexpr std::array<HostFunction, 7> kHostFunctions = {{
    {"SendKeyStroke", 1},
    {"SendText", 1},
    {"CallMacroBlock", 1},
    {"DisplayText", 1},
    {"SendMIDI", 4},
    {"SetSliderPos", 2},
    {"SetSliderPosDL", 3},
}};

int SaturatedInt(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// An argument as a number: an integer as it is, a float cut toward zero, anything else 0.
int NumberOf(const _Variable& value)
{
    if (value.type == VAR_INT)
        return value.iValue;
    if (value.type == VAR_FLOAT)
        return SaturatedInt(value.fValue);
    return 0;
}

float FloatOf(const _Variable& value)
{
    if (value.type == VAR_FLOAT)
        return value.fValue;
    if (value.type == VAR_INT)
        return static_cast<float>(value.iValue);
    return 0.0f;
}

// ---- SendKeyStroke ------------------------------------------------------------------------------

constexpr std::uint16_t VK_SHIFT = 0x10;
constexpr std::uint16_t VK_CONTROL = 0x11;
constexpr std::uint16_t VK_LWIN = 0x5B;
constexpr std::uint16_t VK_RSHIFT = 0xA1;
constexpr std::uint16_t VK_LMENU = 0xA4;

// Words of a key-stroke text that are no key name, removed in this order before the name is
// read ("RSHIFT" before "SHIFT", so that the one does not leave an "R" of the other).
constexpr std::array<std::string_view, 10> kKeyStrokeWords = {
    "RSHIFT", "RCTRL", "RALT", "SHIFT", "CTRL", "ALT", "WIN", "HOLD", "RELEASE", "PAUSE",
};

struct KeyStroke {
    std::vector<KeyRecord> downs;
    bool hold = false;     // press only
    bool release = false;  // release only
    bool pause = false;    // 100 ms after
};

bool IsExtendedKeyStrokeKey(int virtualKey)
{
    return (virtualKey >= 0x21 && virtualKey <= 0x28) || virtualKey == 0x2D || virtualKey == 0x2E;
}

// The key-downs a text such as "CTRL SHIFT F5" or "RALT 2 HOLD" asks for; nothing when it
// names a key that has no code.
std::optional<KeyStroke> ParseKeyStroke(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto has = [&text](std::string_view word) { return text.find(word) != std::string::npos; };
    const bool rightShift = has("RSHIFT");
    const bool rightCtrl = has("RCTRL");
    const bool rightAlt = has("RALT");
    const bool shift = has("SHIFT") && !rightShift;
    const bool ctrl = has("CTRL") && !rightCtrl;
    const bool alt = has("ALT") && !rightAlt;
    const bool win = has("WIN");
    KeyStroke stroke;
    stroke.hold = has("HOLD");
    stroke.release = has("RELEASE");
    stroke.pause = has("PAUSE");

    for (std::string_view word : kKeyStrokeWords) {
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at))
            text.erase(at, word.size());
    }
    const std::size_t first = text.find_first_not_of(' ');
    const std::string keyName = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    int virtualKey = 0;
    if (!keyName.empty()) {
        virtualKey = KeyNameToCode(keyName) & 0xFFFF;
        if (virtualKey == 0)
            return std::nullopt;
    }

    auto add = [&stroke](std::uint16_t key, bool extended) { stroke.downs.push_back({key, KeyDirection::Down, extended}); };
    if (rightShift)
        add(VK_RSHIFT, false);
    if (shift)
        add(VK_SHIFT, false);
    if (rightCtrl)
        add(VK_CONTROL, true);
    if (ctrl)
        add(VK_CONTROL, false);
    if (rightAlt)
        add(VK_LMENU, true);
    if (alt)
        add(VK_LMENU, false);
    if (win)
        add(VK_LWIN, false);
    if (virtualKey)
        add(static_cast<std::uint16_t>(virtualKey), IsExtendedKeyStrokeKey(virtualKey));
    return stroke;
}

void SendKeyStroke(MacroRunContext& run, const _Variable& keys)
{
    const std::optional<KeyStroke> stroke = ParseKeyStroke(keys.text);
    platform::KeyboardInput* input = run.desktop.Input();
    if (!stroke || stroke->downs.empty() || !input)
        return;
    if (!stroke->release) {
        input->SendKeys(stroke->downs);
        run.Sleep(100);
    }
    if (!stroke->hold)
        input->SendKeys(ReleasesInReverse(stroke->downs));
    if (stroke->pause)
        run.Sleep(100);
}

// ---- The other host functions ---------------------------------------------------------------------

void SendText(MacroRunContext& run, const _Variable& text)
{
    if (platform::KeyboardInput* input = run.desktop.Input())
        input->TypeText(platform::NarrowToWide(text.text), [&run] { return run.Sleep(5); });
}

void DisplayText(MacroRunContext& run, const _Variable& text)
{
    run.SendToHost({WM_SHOW_OSD, 0, 0, platform::NarrowToWide(text.text), {}});
}

void SendMidi(MacroRunContext& run, const _Variable& status, const _Variable& channel, const _Variable& code,
              const _Variable& value)
{
    const std::uint32_t message = ScriptMidiMessage(NumberOf(status), NumberOf(channel), NumberOf(code), NumberOf(value));
    const int port = g_nScriptMidiOutDevice;
    if (port < 0 || !run.midi)
        return;
    // Opened for this one message; a port that cannot be opened gets nothing, silently.
    std::unique_ptr<platform::MidiOutput> output;
    if (run.midi->OpenOutput(port, output).Succeeded() && output)
        (void)output->SendShortMessage(message);
}

// Clicks a slider the script defined at a percentage of its length (0 is the left or top end),
// then puts the pointer back.
void SetSliderPos(MacroRunContext& run, CBasic& basic, const _Variable& slider, const _Variable& percent,
                  int holdMs, int pauseMs)
{
    const int id = NumberOf(slider);
    if (id < 0 || id >= static_cast<int>(basic.m_Sliders.size()))
        return;
    platform::KeyboardInput* input = run.desktop.Input();
    if (!input)
        return;
    const CBasic::_SliderSet& set = basic.m_Sliders[static_cast<std::size_t>(id)];
    const platform::ScreenPoint saved = input->GetCursorPosition();
    const double share = std::clamp(static_cast<double>(FloatOf(percent)), 0.0, 100.0) / 100.0;
    const platform::ScreenPoint point =
        set.vertical ? platform::ScreenPoint{set.x + set.width / 2, set.y + static_cast<int>(share * set.height)}
                     : platform::ScreenPoint{set.x + static_cast<int>(share * set.width), set.y + set.height / 2};
    SendMouseClickAt(*input, point, holdMs, run.stop);
    run.Sleep(pauseMs);
    SendMouseMoveTo(*input, saved);
}

}  // namespace

std::uint32_t ScriptMidiMessage(int status, int channel, int code, int value)
{
    channel = std::max(channel - 1, 0);
    if (code >= 2000)
        code -= 2000;
    if (code >= 1000) {
        code -= 1000;
        if (status == 0x80 || status == 0x90)
            status = 0xB0;
    }
    // The channel is ORed in as a whole byte: channel numbers above 16 reach into the status.
    return (static_cast<std::uint32_t>(status) & 0xFF) | (static_cast<std::uint32_t>(channel) & 0xFF) |
           (static_cast<std::uint32_t>(code) & 0xFF) << 8 | (static_cast<std::uint32_t>(value) & 0xFF) << 16;
}

void ScriptHostCallback(std::string name, _Variable* result, _Variable* arg1, _Variable* arg2, _Variable* arg3,
                        _Variable* arg4, CBasic* basic)
{
    if (result) {
        *result = _Variable{};
        result->type = VAR_INT;
    }
    MacroRunContext* run = t_pScriptRun;
    if (!run)
        return;
    if (name == "SendKeyStroke") {
        if (arg1 && basic)
            SendKeyStroke(*run, *arg1);
    } else if (name == "SendText") {
        if (arg1)
            SendText(*run, *arg1);
    } else if (name == "CallMacroBlock") {
        if (arg1 && basic) {
            basic->m_strHostResult = arg1->text;
            basic->m_bStop = true;
        }
    } else if (name == "DisplayText") {
        if (arg1)
            DisplayText(*run, *arg1);
    } else if (name == "SendMIDI") {
        if (arg1 && arg2 && arg3 && arg4 && basic)
            SendMidi(*run, *arg1, *arg2, *arg3, *arg4);
    } else if (name == "SetSliderPos") {
        if (arg1 && arg2 && basic)
            SetSliderPos(*run, *basic, *arg1, *arg2, 10, 5);
    } else if (name == "SetSliderPosDL") {
        if (arg1 && arg2 && arg3 && basic) {
            const int hold = NumberOf(*arg3);
            SetSliderPos(*run, *basic, *arg1, *arg2, hold, std::min(hold, 20));
        }
    }
}

std::wstring MacroRunContext::RunScriptCommand(CMacroCommand& command, int value, int trigger, int outputDevice)
{
    if (!basic)
        return {};
    // The script editor may be running a script in the same interpreter: the command is then
    // skipped rather than waited for, so the run cannot stall behind the editor.
    std::unique_lock<CLock> guard;
    if (basicLock) {
        guard = std::unique_lock<CLock>(*basicLock, std::try_to_lock);
        if (!guard.owns_lock())
            return {};
    }

    g_nScriptMidiOutDevice = outputDevice;
    basic->Reset();
    basic->RemoveAllFunctions();
    for (const HostFunction& function : kHostFunctions)
        basic->AddFunction(function.name, function.paramCount, &ScriptHostCallback);
    basic->m_nMIDIValue = value;
    basic->m_nMIDINote = trigger;
    basic->m_pOutputWnd = nullptr;

    // The command runs what its text says. A stored token list is only a compile of that text
    // (the script editor's last run), and one that is not - a stale compile, or a file made to
    // run code its visible script does not contain - must never run, so the text is compiled
    // here; for a current list this runs exactly the same tokens. Between two statements the
    // run's stop request ends the script.
    std::string text = platform::WideToNarrow(command.text);
    ScriptRunScope scope(*this);
    basic->Run(text, [interpreter = basic, runStop = &stop] {
        if (runStop->IsRequested())
            interpreter->Terminate();
    }, nullptr, false, false);

    // A failing script simply ends the command; its message is not shown anywhere.
    if (basic->m_strHostResult.empty())
        return {};
    return platform::NarrowToWide(basic->m_strHostResult);
}
