// A macro run on fake desktop services: the executor's and the script host's tests build
// macros, run them in a context of their own and read back what reached the "desktop" as a
// short text, e.g. "keys(+17 +67) keys(-67 -17) move(5,7) L+ L- text(Grüße)".
#pragma once

#include "core/engine/CommandExecutor.h"
#include "core/model/Macro.h"
#include "platform/files/TextEncoding.h"
#include "script/interpreter/Basic.h"
#include "tests/fakes/FakeKeyboardInput.h"
#include "tests/fakes/FakeLauncher.h"
#include "tests/fakes/FakeScreenGrab.h"
#include "tests/fakes/FakeWindowList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

class FakeMacroDesktop final : public MacroDesktop {
public:
    platform::KeyboardInput* Input() override { return &input; }
    platform::WindowList* Windows() override { return &windows; }
    platform::ScreenGrab* Screen() override { return &screen; }
    platform::Launcher* Launcher() override { return &launcher; }

    FakeKeyboardInput input;
    FakeWindowList windows;
    FakeScreenGrab screen;
    FakeLauncher launcher;
};

// One record per call: "keys(+16 +65x)" (x: extended), "text(...)", "move(x,y)", "L+", "R-".
inline std::string RenderInput(const std::vector<FakeInputCall>& calls)
{
    std::string out;
    for (const FakeInputCall& call : calls) {
        if (!out.empty())
            out += ' ';
        switch (call.kind) {
        case FakeInputCall::Kind::Keys: {
            out += "keys(";
            for (std::size_t i = 0; i < call.keys.size(); ++i) {
                const platform::KeyRecord& key = call.keys[i];
                out += (i ? " " : "") + std::string(key.direction == platform::KeyDirection::Down ? "+" : "-") +
                       std::to_string(key.virtualKey) + (key.extended ? "x" : "");
            }
            out += ")";
            break;
        }
        case FakeInputCall::Kind::Text:
            out += "text(" + platform::WideToNarrow(call.text) + ")";
            break;
        case FakeInputCall::Kind::MouseMove:
            out += "move(" + std::to_string(call.point.x) + "," + std::to_string(call.point.y) + ")";
            break;
        case FakeInputCall::Kind::MouseButton:
            out += call.button == platform::MouseButton::Right ? "R" : call.button == platform::MouseButton::Left ? "L" : "M";
            out += call.direction == platform::KeyDirection::Down ? "+" : "-";
            break;
        }
    }
    return out;
}

class MacroRunTest : public testing::Test {
protected:
    CMacroCommand& Add(int kind, const std::wstring& text = L"", int delayMs = 0)
    {
        CMacroCommand& command = *macro.AddCommand();
        command.kind = kind;
        command.text = text;
        command.delayMs = delayMs;
        return command;
    }
    CMacroCommand& AddShortcut(int virtualKey, int delayMs = 0)
    {
        CMacroCommand& command = Add(CMD_KEYBOARD_SHORTCUT, L"", delayMs);
        command.virtualKey = virtualKey;
        return command;
    }

    // Runs the macro; a run that has not ended after ten seconds is stopped and fails the test,
    // so that a wait that never ends shows as a failure instead of a hung test.
    int Run(bool keyOffRun = false)
    {
        auto running = std::async(std::launch::async, [&] { return RunMacro(context, macro, keyOffRun); });
        if (running.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            stop.Request();
            ADD_FAILURE() << "the run did not end";
        }
        return running.get();
    }

    std::string Input() const { return RenderInput(desktop.input.calls); }

    CStopEvent stop;
    FakeMacroDesktop desktop;
    MacroRunContext context{desktop, stop};
    CMacro macro;
};
