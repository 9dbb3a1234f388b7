// The main dialog's macro engine on fakes: a controller on virtual MIDI ports bound as the
// active device "Pad Controller", macros on its triggers, the player thread acting on a fake
// desktop, and a key recorder the test feeds. A macro can hold a "gate" key at which its run
// waits until the test opens the gate, so that a test can send events while a macro runs.
#pragma once

#include "core/engine/WindowMessages.h"
#include "tests/core/engine/MacroRunFixture.h"
#include "tests/core/engine/MidiDeviceFixture.h"
#include "tests/fakes/FakeKeyRecorder.h"

#include <condition_variable>
#include <mutex>
#include <sstream>

// The virtual key at which a run waits for the gate; it names no key.
constexpr int kGateKey = 0xE8;

// The fake desktop of every run; key batches that press the gate key wait until it opens.
class GatedDesktop final : public MacroDesktop, private platform::KeyboardInput {
public:
    platform::KeyboardInput* Input() override { return this; }
    platform::WindowList* Windows() override { return &fake.windows; }
    platform::ScreenGrab* Screen() override { return &fake.screen; }
    platform::Launcher* Launcher() override { return &fake.launcher; }

    // The runs' desktop: each run gets its own object acting on this one.
    std::unique_ptr<MacroDesktop> ForRun()
    {
        class Run final : public MacroDesktop {
        public:
            explicit Run(GatedDesktop& desktop) : m_desktop(desktop) {}
            platform::KeyboardInput* Input() override { return m_desktop.Input(); }
            platform::WindowList* Windows() override { return m_desktop.Windows(); }
            platform::ScreenGrab* Screen() override { return m_desktop.Screen(); }
            platform::Launcher* Launcher() override { return m_desktop.Launcher(); }

        private:
            GatedDesktop& m_desktop;
        };
        return std::make_unique<Run>(*this);
    }

    bool IsAtGate()
    {
        std::lock_guard lock(m_lock);
        return m_atGate;
    }
    void OpenGate()
    {
        std::lock_guard lock(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    void CloseGate()
    {
        std::lock_guard lock(m_lock);
        m_open = false;
    }
    // Lets the run waiting at the closed gate pass, and returns once it has left the gate.
    void PassOne()
    {
        std::unique_lock lock(m_lock);
        ++m_tickets;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_tickets == 0; });
    }

    // Key-down batches as their keys' letters, typed texts as themselves: "A C héllo".
    std::string Typed()
    {
        std::lock_guard lock(m_lock);
        std::string out;
        for (const FakeInputCall& call : fake.input.calls) {
            std::string item;
            if (call.kind == FakeInputCall::Kind::Text)
                item = platform::WideToNarrow(call.text);
            for (const platform::KeyRecord& key : call.keys) {
                if (key.direction == platform::KeyDirection::Down)
                    item += static_cast<char>(key.virtualKey);
            }
            if (!item.empty())
                out += (out.empty() ? "" : " ") + item;
        }
        return out;
    }
    void ClearTyped()
    {
        std::lock_guard lock(m_lock);
        fake.input.calls.clear();
    }

    FakeMacroDesktop fake;

private:
    void SendKeys(std::span<const platform::KeyRecord> records, const std::function<bool()>&) override
    {
        std::unique_lock lock(m_lock);
        if (!records.empty() && records.front().virtualKey == kGateKey) {
            if (records.front().direction == platform::KeyDirection::Down) {
                m_atGate = true;
                m_changed.wait(lock, [this] { return m_open || m_tickets > 0; });
                if (m_tickets > 0)
                    --m_tickets;
                m_atGate = false;
                m_changed.notify_all();
            }
            return;
        }
        fake.input.SendKeys(records);
    }
    platform::TypingEnd TypeText(std::wstring_view text, const std::function<bool()>& afterEachCharacter,
                                 const std::function<bool()>& stopRequested) override
    {
        std::lock_guard lock(m_lock);
        return fake.input.TypeText(text, afterEachCharacter, stopRequested);
    }
    void MoveMouse(platform::ScreenPoint point) override
    {
        std::lock_guard lock(m_lock);
        fake.input.MoveMouse(point);
    }
    void SendMouseButton(platform::MouseButton button, platform::KeyDirection direction) override
    {
        std::lock_guard lock(m_lock);
        fake.input.SendMouseButton(button, direction);
    }
    platform::ScreenPoint GetCursorPosition() override { return fake.input.cursor; }

    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_atGate = false;
    bool m_open = true;
    int m_tickets = 0;
};

// A dialog that learns triggers: it keeps every WM_LEARNED_TRIGGER it was sent.
class LearningWindow final : public platform::MessageWindow {
public:
    std::vector<int> learned;

protected:
    int64_t OnWindowMessage(const platform::WindowMessage& message) override
    {
        if (message.id == WM_LEARNED_TRIGGER)
            learned.push_back(static_cast<int>(message.wParam));
        return 0;
    }
};

class MacroEngineTest : public MidiDeviceTest {
protected:
    // Plugs the controller, makes the dialog with the fake desktop and key recorder, and binds
    // the controller as the active device.
    void StartEngine()
    {
        pad = PlugController("Pad Controller");
        MainDialogServices services {profile, midi};
        services.createMacroDesktop = [this] { return desktop.ForRun(); };
        services.createKeyRecorder = [this] {
            auto recorder = std::make_unique<FakeKeyRecorder>();
            keys = recorder.get();
            return recorder;
        };
        dlg = std::make_unique<CPadwrightDlg>(services);
        dlg->AttachView(view);
        ASSERT_TRUE(dlg->OnInitDialog());
        device = &AddActiveDevice(kPadId);
        dlg->EnumerateMidiDevices(1);
        ASSERT_EQ(device->deviceIndex, 0);
    }
    void TearDown() override
    {
        desktop.OpenGate();
        if (dlg)
            WaitIdle();
    }

    // A macro on the controller. Its commands, separated by blanks: a single character is a
    // shortcut of that virtual key, "gate" waits for the gate, "block:<label>", "rec",
    // "play", "show", "swap:<path>", "text:<text>".
    CMacro& AddMacro(int trigger, const std::wstring& name, const std::string& commands, int threshold = 0)
    {
        CMacro& macro = *device->AddMacro();
        macro.trigger = trigger;
        macro.name = name;
        macro.threshold = threshold;
        std::istringstream words(commands);
        for (std::string word; words >> word;) {
            CMacroCommand& command = *macro.AddCommand();
            command.delayMs = 0;
            const auto text = [&](std::size_t from) { return platform::NarrowToWide(word.substr(from)); };
            if (word.size() == 1) {
                command.virtualKey = word[0];
            } else if (word == "gate") {
                command.virtualKey = kGateKey;
            } else if (word.starts_with("block:")) {
                command.kind = CMD_MACRO_BLOCK;
                command.text = text(6);
            } else if (word == "rec" || word == "play" || word == "show") {
                command.kind = word == "rec" ? CMD_RECORD_QUICK_MACRO : word == "play" ? CMD_PLAY_QUICK_MACRO : CMD_SHOW_INTERFACE;
            } else if (word.starts_with("swap:")) {
                command.kind = CMD_SWAP_MACRO_SET;
                command.text = text(5);
            } else if (word.starts_with("text:")) {
                command.kind = CMD_TYPE_TEXT;
                command.text = text(5);
            } else {
                ADD_FAILURE() << "unknown command " << word;
            }
        }
        macro.UpdateKeyOffFlag();
        return macro;
    }

    // Appends a Script command with the text.
    static void AddScript(CMacro& macro, const std::wstring& script)
    {
        CMacroCommand& command = *macro.AddCommand();
        command.kind = CMD_SCRIPT;
        command.text = script;
    }

    // A Note On, and the run it starts to its end.
    void Press(int note, int velocity = 100)
    {
        Send(0x90, note, velocity);
        WaitIdle();
    }

    // Feeds a message into the controller's input port and lets the UI thread handle it.
    void Send(int status, int data1, int data2)
    {
        midi.Feed(pad.input, static_cast<std::uint32_t>(status | data1 << 8 | data2 << 16));
        ui.RunPending();
    }

    // Runs the UI thread until the player is idle; fails after ten seconds.
    void WaitIdle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Both every time: the player may wait for the UI thread to handle a message.
        for (;;) {
            const bool handled = ui.RunPending() > 0;
            if (!handled && !dlg->IsRunning())
                return;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the player did not become idle";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Runs the UI thread until the running macro waits at the gate.
    void WaitAtGate()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!desktop.IsAtGate()) {
            ui.RunPending();
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "no run reached the gate";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    GatedDesktop desktop;
    FakeKeyRecorder* keys = nullptr;  // the dialog's
    Controller pad;
    CMacroDevice* device = nullptr;
};
