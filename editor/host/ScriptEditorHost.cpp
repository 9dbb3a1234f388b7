#include "editor/host/ScriptEditorHost.h"

#include "core/engine/KeyStrokeSpec.h"
#include "core/engine/ScriptHost.h"
#include "platform/files/NumberText.h"
#include "platform/midi/MidiService.h"
#include "script/builtins/KeyNames.h"

#include <algorithm>
#include <memory>
#include <optional>

int g_bDisplayTextUsed = 0;
int g_nTestMidiOutDevice = -1;
platform::MidiService* g_pTestMidiService = nullptr;

namespace {

using platform::CFormat;

constexpr char kUnrecognizedKey[] = "Unrecognized keyboard key: ";

void PrintLine(CBasic& basic, const std::string& line) { basic.OutputText(line, true, true); }

void CallMacroBlock(CBasic& basic, const _Variable& label)
{
    PrintLine(basic, ">\a04,01Quit Script and Continue running Macro Block: \a01,14 " + label.text + " ");
    basic.m_strHostResult = label.text;
    basic.m_bStop = true;
}

// A message that cannot be sent is told as an error line, never as sent; the script goes on.
void SendMidi(CBasic& basic, const _Variable& status, const _Variable& channel, const _Variable& code,
              const _Variable& value)
{
    const ScriptMidi midi = MakeScriptMidi(HostArgumentNumber(status), HostArgumentNumber(channel),
                                           HostArgumentNumber(code), HostArgumentNumber(value));
    const int device = g_nTestMidiOutDevice;
    if (device >= 0) {
        std::unique_ptr<platform::MidiOutput> output;
        if (!g_pTestMidiService || !g_pTestMidiService->OpenOutput(device, output).Succeeded() || !output) {
            PrintLine(basic, CFormat(">\a00,04MIDI error - device %d is unreachable", device));
            return;
        }
        const platform::MidiResult sent = output->SendShortMessage(midi.message);
        if (!sent.Succeeded()) {
            PrintLine(basic, CFormat(">\a00,04MIDI error - device %d did not take the message: ", device) +
                                 sent.ErrorText());
            return;
        }
    }
    PrintLine(basic, ">\a15,01SendMIDI: \a00,06 " + CFormat("MSG: %d  CH: %d Note: %d, Value: %d (0x%08X)", midi.status,
                                                             midi.channel, midi.data1, midi.data2, midi.message));
}

void SendText(CBasic& basic, const _Variable& text)
{
    PrintLine(basic, ">\a15,01Send Text to Keyboard buffer: \a00,06 " + text.text + " ");
}

void SendKeyStroke(CBasic& basic, const _Variable& keys)
{
    const KeyStrokeSpec spec = ParseKeyStrokeSpec(keys.text);
    if (spec.NamesUnknownKey())
        basic.RaiseError(BASIC_ERR_SCRIPT, kUnrecognizedKey + spec.keyName, -1);

    std::string tags;
    const std::pair<bool, const char*> modifiers[] = {
        {spec.shift, "<SHIFT>"},       {spec.ctrl, "<CTRL>"},         {spec.alt, "<ALT>"},         {spec.win, "<WIN>"},
        {spec.rightShift, "<RSHIFT>"}, {spec.rightCtrl, "<RCTRL>"}, {spec.rightAlt, "<RALT>"},
    };
    for (const auto& [set, tag] : modifiers) {
        if (set)
            tags += tag;
    }
    const bool hasKey = spec.virtualKey != 0;
    const std::string keyName = hasKey ? KeyCodeToName(static_cast<std::uint16_t>(spec.virtualKey)) : std::string();
    const std::string stroke = tags + (hasKey && spec.HasLeftModifier() ? " + " : "") + keyName;
    // Right-hand modifiers alone press nothing in a macro run, so they print nothing either.
    const bool pressesSomething = hasKey || spec.HasLeftModifier();

    std::string line = ">\a15,01Send Key Stroke to Windows: ";
    if (pressesSomething && !spec.release)
        line += "\a00,05 Key Down ( " + stroke + " ) " + (spec.hold ? "" : " \a15,01  <100ms>  ");
    if (pressesSomething && !spec.hold)
        line += "\a00,06 Key Up ( " + stroke + " )";
    if (spec.pause)
        line += "\a15,01 <100ms> ";
    PrintLine(basic, line + " ");
}

void DisplayText(CBasic& basic, const _Variable& text)
{
    PrintLine(basic, ">\a01,15" + text.text);
    g_bDisplayTextUsed = 1;
}

// SetSliderPos has no delay; SetSliderPosDL prints its delay, shown capped at 200 ms.
void SetSliderPos(CBasic& basic, const _Variable& slider, const _Variable& position, std::optional<int> delay)
{
    const int id = HostArgumentNumber(slider);
    float percent = HostArgumentFloat(position);
    if (id < 0 || id >= static_cast<int>(basic.m_Sliders.size())) {
        PrintLine(basic, CFormat(">\a07,01SliderID %d is not defined. Use \a15,01'slider = DefineSlider(x,y,W,H)'\a07,01 "
                                 "first. Skipping...",
                                 id));
        return;
    }
    if (percent > 100.0f || percent < 0.0f) {
        PrintLine(basic, delay ? CFormat(">\a07,01Outside SLIDER boundaries: SetSliderPosDL(%d,fPos,%d)- fPos <float> "
                                         "must be between 0....100, Value clamped!",
                                         id, *delay)
                               : CFormat(">\a07,01Outside SLIDER boundaries: SetSliderPos(%d,fPos)- fPos <float> must "
                                         "be between 0....100, Value clamped!",
                                         id));
        percent = std::clamp(percent, 0.0f, 100.0f);
    }
    const CBasic::_SliderSet& set = basic.m_Sliders[static_cast<std::size_t>(id)];
    const double share = static_cast<double>(percent) / 100.0;
    std::string text;
    if (set.vertical) {
        text = CFormat("Vertical SliderID = %d, Clicking at x: %d, y: <%d.....[%d].....%d>", id, set.x + set.width / 2,
                       set.y, set.y + static_cast<int>(share * set.height), set.y + set.height);
    } else {
        text = CFormat("Horizontal SliderID = %d, Clicking at x: <%d.....[%d].....%d>, y: %d", id, set.x,
                       set.x + static_cast<int>(share * set.width), set.x + set.width, set.y + set.height / 2);
    }
    if (delay)
        text += CFormat(", delay = %d ms", std::min(*delay, 200));
    PrintLine(basic, ">\a15,01" + text);
}

}  // namespace

void RegisterScriptEditorHostFunctions(CBasic& basic) { RegisterHostFunctions(basic, &ScriptEditorHostCallback); }

void ScriptEditorHostCallback(std::string name, _Variable* result, _Variable* arg1, _Variable* arg2, _Variable* arg3,
                              _Variable* arg4, CBasic* basic)
{
    if (result) {
        *result = _Variable{};
        result->type = VAR_INT;
    }
    if (!basic)
        return;
    if (name == "SendKeyStroke") {
        if (arg1)
            SendKeyStroke(*basic, *arg1);
    } else if (name == "SendText") {
        if (arg1)
            SendText(*basic, *arg1);
    } else if (name == "CallMacroBlock") {
        if (arg1)
            CallMacroBlock(*basic, *arg1);
    } else if (name == "DisplayText") {
        if (arg1)
            DisplayText(*basic, *arg1);
    } else if (name == "SendMIDI") {
        if (arg1 && arg2 && arg3 && arg4)
            SendMidi(*basic, *arg1, *arg2, *arg3, *arg4);
    } else if (name == "SetSliderPos") {
        if (arg1 && arg2)
            SetSliderPos(*basic, *arg1, *arg2, std::nullopt);
    } else if (name == "SetSliderPosDL") {
        if (arg1 && arg2 && arg3)
            SetSliderPos(*basic, *arg1, *arg2, HostArgumentNumber(*arg3));
    }
}
