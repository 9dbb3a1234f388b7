#include "core/engine/ScriptHost.h"

#include "core/engine/CommandExecutor.h"
#include "core/engine/KeyStrokeSpec.h"
#include "core/model/MacroCommand.h"
#include "core/engine/MacroRunContext.h"
#include "core/engine/WindowMessages.h"
#include "platform/x11/KeyboardInput.h"
#include "platform/midi/MidiService.h"
#include "platform/files/TextEncoding.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

std::atomic<int> g_nScriptMidiOutDevice = -1;

namespace {

using platform::KeyDirection;
using platform::KeyRecord;

// The Script command running on this thread. Host callbacks are plain functions: this is how
// they find the run they act for.
thread_local MacroRunContext* t_pScriptRun = nullptr;

// While a Script command runs: the host callbacks find its run, and the run's stop request ends
// the script as a terminate request would, wherever the script is.
class ScriptRunScope {
public:
    explicit ScriptRunScope(MacroRunContext& run) : m_run(run), m_previous(t_pScriptRun)
    {
        t_pScriptRun = &run;
        run.basic->ShareStopRequest(&run.stop.RequestFlag());
    }
    ~ScriptRunScope()
    {
        m_run.basic->ShareStopRequest(nullptr);
        t_pScriptRun = m_previous;
    }
    ScriptRunScope(const ScriptRunScope&) = delete;
    ScriptRunScope& operator=(const ScriptRunScope&) = delete;

private:
    MacroRunContext& m_run;
    MacroRunContext* m_previous;
};

struct HostFunction {
    const char* name;
    int paramCount;
};

// Registered in this order for every Script command and every script editor run.
constexpr std::array<HostFunction, 7> kHostFunctions = {{
    {"SendKeyStroke", 1},
    {"SendText", 1},
    {"CallMacroBlock", 1},
    {"DisplayText", 1},
    {"SendMIDI", 4},
    {"SetSliderPos", 2},
    {"SetSliderPosDL", 3},
}};

// ---- SendKeyStroke ------------------------------------------------------------------------------

constexpr std::uint16_t VK_SHIFT = 0x10;
constexpr std::uint16_t VK_CONTROL = 0x11;
constexpr std::uint16_t VK_LWIN = 0x5B;
constexpr std::uint16_t VK_RSHIFT = 0xA1;
constexpr std::uint16_t VK_LMENU = 0xA4;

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
std::optional<KeyStroke> ParseKeyStroke(const std::string& text)
{
    const KeyStrokeSpec spec = ParseKeyStrokeSpec(text);
    if (spec.NamesUnknownKey())
        return std::nullopt;
    KeyStroke stroke;
    stroke.hold = spec.hold;
    stroke.release = spec.release;
    stroke.pause = spec.pause;
    auto add = [&stroke](std::uint16_t key, bool extended) { stroke.downs.push_back({key, KeyDirection::Down, extended}); };
    if (spec.rightShift)
        add(VK_RSHIFT, false);
    if (spec.shift)
        add(VK_SHIFT, false);
    if (spec.rightCtrl)
        add(VK_CONTROL, true);
    if (spec.ctrl)
        add(VK_CONTROL, false);
    if (spec.rightAlt)
        add(VK_LMENU, true);
    if (spec.alt)
        add(VK_LMENU, false);
    if (spec.win)
        add(VK_LWIN, false);
    if (spec.virtualKey)
        add(static_cast<std::uint16_t>(spec.virtualKey), IsExtendedKeyStrokeKey(spec.virtualKey));
    return stroke;
}

void SendKeyStroke(MacroRunContext& run, const _Variable& keys)
{
    const std::optional<KeyStroke> stroke = ParseKeyStroke(keys.text);
    platform::KeyboardInput* input = run.desktop.Input();
    if (!stroke || stroke->downs.empty() || !input)
        return;
    const auto stopRequested = [&run] { return run.IsStopRequested(); };
    if (!stroke->release) {
        input->SendKeys(stroke->downs, stopRequested);
        run.Sleep(100);
    }
    if (!stroke->hold)
        input->SendKeys(ReleasesInReverse(stroke->downs), stopRequested);
    if (stroke->pause)
        run.Sleep(100);
}

// ---- The other host functions ---------------------------------------------------------------------

void SendText(MacroRunContext& run, const _Variable& text)
{
    if (platform::KeyboardInput* input = run.desktop.Input())
        TypeTextWithPause(run, *input, platform::NarrowToWide(text.text), 5);
}

void DisplayText(MacroRunContext& run, const _Variable& text)
{
    run.SendToHost({WM_SHOW_OSD, 0, 0, platform::NarrowToWide(text.text), {}});
}

void SendMidi(MacroRunContext& run, const _Variable& status, const _Variable& channel, const _Variable& code,
              const _Variable& value)
{
    const std::uint32_t message = ScriptMidiMessage(HostArgumentNumber(status), HostArgumentNumber(channel),
                                                    HostArgumentNumber(code), HostArgumentNumber(value));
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
    const int id = HostArgumentNumber(slider);
    if (id < 0 || id >= static_cast<int>(basic.m_Sliders.size()))
        return;
    platform::KeyboardInput* input = run.desktop.Input();
    if (!input)
        return;
    const CBasic::_SliderSet& set = basic.m_Sliders[static_cast<std::size_t>(id)];
    const platform::ScreenPoint saved = input->GetCursorPosition();
    const double share = std::clamp(static_cast<double>(HostArgumentFloat(percent)), 0.0, 100.0) / 100.0;
    const platform::ScreenPoint point =
        set.vertical ? platform::ScreenPoint{set.x + set.width / 2, set.y + static_cast<int>(share * set.height)}
                     : platform::ScreenPoint{set.x + static_cast<int>(share * set.width), set.y + set.height / 2};
    SendMouseClickAt(*input, point, holdMs, run.stop);
    run.Sleep(pauseMs);
    SendMouseMoveTo(*input, saved);
}

}  // namespace

int HostArgumentNumber(const _Variable& value)
{
    if (value.type == VAR_INT)
        return value.iValue;
    if (value.type == VAR_FLOAT) {
        const double number = value.fValue;
        if (std::isnan(number))
            return 0;
        return static_cast<int>(std::clamp(std::trunc(number), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    }
    return 0;
}

float HostArgumentFloat(const _Variable& value)
{
    if (value.type == VAR_FLOAT)
        return value.fValue;
    if (value.type == VAR_INT)
        return static_cast<float>(value.iValue);
    return 0.0f;
}

ScriptMidi MakeScriptMidi(int status, int channel, int code, int value)
{
    ScriptMidi midi;
    if (code >= 2000)
        code -= 2000;
    if (code >= 1000) {
        code -= 1000;
        if (status == 0x80 || status == 0x90)
            status = 0xB0;
    }
    midi.status = status;
    // A channel above 16 ORed into the status byte would change the kind of message, and a
    // data byte above 127 would be read as a status byte: both are kept in their range.
    midi.channel = std::clamp(channel - 1, 0, 15);
    midi.data1 = std::clamp(code, 0, 127);
    midi.data2 = std::clamp(value, 0, 127);
    midi.message = (static_cast<std::uint32_t>(status) & 0xFF) | static_cast<std::uint32_t>(midi.channel) |
                   static_cast<std::uint32_t>(midi.data1) << 8 | static_cast<std::uint32_t>(midi.data2) << 16;
    return midi;
}

std::uint32_t ScriptMidiMessage(int status, int channel, int code, int value)
{
    return MakeScriptMidi(status, channel, code, value).message;
}

void RegisterHostFunctions(CBasic& basic, HostFunctionCallback callback)
{
    basic.RemoveAllFunctions();
    for (const HostFunction& function : kHostFunctions)
        basic.AddFunction(function.name, function.paramCount, callback);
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
            const int hold = HostArgumentNumber(*arg3);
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
    RegisterHostFunctions(*basic, &ScriptHostCallback);
    basic->m_nMIDIValue = value;
    basic->m_nMIDINote = trigger;
    basic->m_pOutputWnd = nullptr;

    // The command runs what its text says. A stored token list is only a compile of that text
    // (the script editor's last run), and one that is not - a stale compile, or a file made to
    // run code its visible script does not contain - must never run, so the text is compiled
    // here; for a current list this runs exactly the same tokens.
    std::string text = platform::WideToNarrow(command.text.Wide());
    ScriptRunScope scope(*this);
    basic->Run(text, nullptr, nullptr, false, false);

    // A failing script simply ends the command; its message is not shown anywhere.
    if (basic->m_strHostResult.empty())
        return {};
    return platform::NarrowToWide(basic->m_strHostResult);
}
