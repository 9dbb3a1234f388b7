// The macro list's flows as a person uses them on a real X server with a window manager: a click
// on Add Macro or Add Shortcut, the "Key Input" dialog, a pad of a virtual MIDI port (the only
// thing not real), keys pressed through XTest, the new row in the list and the macro read back
// from "settings.ini"; and the "Run at Login" box with the autostart entry it writes.
#include "tests/ui/main/MainWindowFixture.h"

#include "core/engine/WindowMessages.h"
#include "platform/files/Archive.h"
#include "platform/x11/KeyboardInput.h"
#include "res/KeyInputDialogTemplate.h"
#include "res/SimpleKeyDialogTemplate.h"
#include "tests/support/ModalDriver.h"
#include "ui/controls/GridListBox.h"
#include "ui/dialogs/KeyInputDlg.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <fstream>

namespace {

using platform::KeyDirection;
using platform::MidiDirection;

constexpr std::uint16_t kShift = 0x10;
constexpr std::uint16_t kControl = 0x11;
constexpr std::uint16_t kEscape = 0x1B;
constexpr std::uint16_t kEnter = 0x0D;
constexpr std::uint16_t kF5 = 0x74;
const std::wstring kPadId = L"Pad Controller#003612350100";

// The macro editor that Add Macro and Add Script open after learning is not what these tests
// look at: it is cancelled once it shows, like any modal dialog but the ones a test drives.
class OtherDialogsCancelled {
public:
    OtherDialogsCancelled()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            wxDialog* dialog = testsupport::FindModalDialog();
            if (!dialog || dialog->GetTitle() == "Key Input" || dialog->GetTitle() == "Define Shortcut")
                return;
            if (testsupport::IsReadyForInput(*dialog))
                dialog->EndModal(wxID_CANCEL);
        });
        m_timer.Start(50);
    }

private:
    wxTimer m_timer;
};

class MacroFlows : public MainWindowTest {
protected:
    void SetUp() override
    {
        const platform::MidiPortInfo info {"Pad Controller", 0x0036, 0x1235, 0x0100};
        input = midi.Plug(MidiDirection::Input, info);
        midi.Plug(MidiDirection::Output, info);
        Start();
        ASSERT_TRUE(WaitUntilShown());
        dlg->m_MacroSet.AddOrUpdateDevice(kPadId, L"Pad Controller", -1);
        dlg->EnumerateMidiDevices(1);
        dlg->FillDeviceLists();
    }

    void StrikePad(int note, int velocity = 100)
    {
        midi.Feed(input, static_cast<std::uint32_t>(0x90 | note << 8 | velocity << 16));
    }
    void Keys(std::initializer_list<std::pair<std::uint16_t, KeyDirection>> keys, bool extended = false)
    {
        std::vector<platform::KeyRecord> records;
        for (const auto& [key, direction] : keys)
            records.push_back({key, direction, extended});
        keyboard->SendKeys(records);
    }
    static wxString HintOf(wxDialog& dialog)
    {
        return platform::FindTemplateControl(dialog, IDC_KEY_INPUT_HINT)->GetLabel();
    }
    static bool WaitForHint(wxDialog& dialog, const wxString& hint)
    {
        return testsupport::PumpUntil([&] { return HintOf(dialog) == hint; }, testsupport::kWindowWaitMs);
    }
    // Clicks a control of a dialog once the pointer is over it.
    void ClickIn(wxDialog& dialog, int id)
    {
        wxWindow* control = platform::FindTemplateControl(dialog, id);
        EXPECT_TRUE(testsupport::ClickAt(sim, control, wxPoint(control->GetClientSize().x / 2, control->GetClientSize().y / 2)));
    }
    // Clicks the button and waits until the flow it starts has run to its end.
    void RunFlow(int button, testsupport::ModalDriver& driver)
    {
        Click(button);
        EXPECT_TRUE(driver.WaitUntilDone());
    }

    CGridListBox& MacroList() { return *dynamic_cast<CGridListBox*>(Find(IDC_MACRO_LIST)); }
    std::unique_ptr<CMacroSet> SavedSet()
    {
        auto saved = std::make_unique<CMacroSet>();
        const auto bytes = ReadFile(SettingsFile());
        platform::Archive ar(bytes, "settings.ini");
        saved->Serialize(ar);
        return saved;
    }

    platform::VirtualMidiService::PortId input = 0;
    std::unique_ptr<platform::KeyboardInput> keyboard = platform::CreateKeyboardInput();
    OtherDialogsCancelled otherDialogs;
};

TEST_F(MacroFlows, AddMacroLearnsThePadAndSavesTheMacro)
{
    ASSERT_TRUE(keyboard);
    testsupport::ModalDriver driver("Key Input", [&](wxDialog& dialog) {
        EXPECT_EQ(platform::FindTemplateControl(dialog, IDC_KEY_INPUT_PROMPT)->GetLabel(),
                  "Press the pad/key on the MIDI device you want to use as the trigger for the Macro");
        // Holding Ctrl shows that a pad now learns its release; letting go takes it back.
        Keys({{kControl, KeyDirection::Down}});
        EXPECT_TRUE(WaitForHint(dialog, CKeyInputDlg::kNoteOffHint));
        Keys({{kControl, KeyDirection::Up}});
        EXPECT_TRUE(WaitForHint(dialog, ""));
        // Esc and Enter do nothing: once a later Ctrl has been seen, they were handled before it.
        Keys({{kEscape, KeyDirection::Down}, {kEscape, KeyDirection::Up}, {kEnter, KeyDirection::Down},
              {kEnter, KeyDirection::Up}, {kControl, KeyDirection::Down}});
        EXPECT_TRUE(WaitForHint(dialog, CKeyInputDlg::kNoteOffHint));
        Keys({{kControl, KeyDirection::Up}});
        EXPECT_TRUE(WaitForHint(dialog, ""));
        EXPECT_TRUE(dialog.IsModal()) << "Esc or Enter ended the dialog";
        StrikePad(36, 100);
    });
    RunFlow(IDC_ADD_MACRO, driver);

    ASSERT_EQ(MacroList().GetCount(), 1u);
    EXPECT_EQ(MacroList().GetRowText1(0), L"My Macro");
    EXPECT_EQ(MacroList().GetRowText2(0), L"Note: 36");
    const auto saved = SavedSet();
    const CMacro* macro = saved->FindMacro(36, kPadId);
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->name, L"My Macro");
    EXPECT_EQ(macro->threshold, 30);
    EXPECT_EQ(dlg->m_bLearnMode, 0);
    EXPECT_EQ(dlg->m_bSwallowKeys, 0);

    // Ctrl held while the pad is struck: the macro of its release.
    testsupport::ModalDriver release("Key Input", [&](wxDialog& dialog) {
        Keys({{kControl, KeyDirection::Down}});
        EXPECT_TRUE(WaitForHint(dialog, CKeyInputDlg::kNoteOffHint));
        StrikePad(40, 127);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !dialog.IsModal(); }, testsupport::kWindowWaitMs));
        Keys({{kControl, KeyDirection::Up}});
    });
    RunFlow(IDC_ADD_MACRO, release);
    ASSERT_EQ(MacroList().GetCount(), 2u);
    EXPECT_EQ(MacroList().GetRowText2(1), L"OFF: 40");
    ASSERT_NE(SavedSet()->FindMacro(2040, kPadId), nullptr);
    EXPECT_EQ(SavedSet()->FindMacro(2040, kPadId)->threshold, 0);
}

TEST_F(MacroFlows, TheCloseBoxAndCancelLearnNothing)
{
    testsupport::ModalDriver closed("Key Input", [&](wxDialog& dialog) { testsupport::CloseFromTheWindowManager(&dialog); });
    RunFlow(IDC_ADD_MACRO, closed);
    testsupport::ModalDriver cancelled("Key Input", [&](wxDialog& dialog) { ClickIn(dialog, IDC_KEY_INPUT_CANCEL); });
    RunFlow(IDC_ADD_SCRIPT, cancelled);
    EXPECT_EQ(MacroList().GetCount(), 0u);
    EXPECT_EQ(dlg->m_bLearnMode, 0);
    EXPECT_EQ(dlg->m_bSwallowKeys, 0);
    EXPECT_EQ(dlg->m_pLearnDialog, nullptr);
}

TEST_F(MacroFlows, AddShortcutStoresTheChordPressed)
{
    ASSERT_TRUE(keyboard);
    struct Chord {
        int note;
        bool rightControl;
        const wchar_t* text;
        int ctrl;
    };
    for (const Chord& chord : {Chord {36, false, L"Control + Shift + F5", 1}, Chord {37, true, L"Right Control + Shift + F5", 2}}) {
        SCOPED_TRACE(chord.note);
        testsupport::ModalDriver learn("Key Input", [&](wxDialog&) { StrikePad(chord.note); });
        testsupport::ModalDriver define("Define Shortcut", [&](wxDialog& dialog) {
            auto* trigger = dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(dialog, IDC_SIMPLE_KEY_TRIGGER));
            EXPECT_EQ(trigger->GetValue(), "Note: " + std::to_string(chord.note));
            // The chord is held until the dialog shows it, as a person holds it.
            Keys({{kControl, KeyDirection::Down}}, chord.rightControl);
            Keys({{kShift, KeyDirection::Down}, {kF5, KeyDirection::Down}});
            auto* shortcut = dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(dialog, IDC_SIMPLE_KEY_SHORTCUT));
            EXPECT_TRUE(testsupport::PumpUntil([&] { return shortcut->GetValue() == chord.text; },
                                               testsupport::kWindowWaitMs));
            Keys({{kF5, KeyDirection::Up}, {kShift, KeyDirection::Up}});
            Keys({{kControl, KeyDirection::Up}}, chord.rightControl);
            ClickIn(dialog, 1);
        });
        Click(IDC_ADD_SHORTCUT);
        EXPECT_TRUE(learn.WaitUntilDone());
        EXPECT_TRUE(define.WaitUntilDone());
        EXPECT_TRUE(testsupport::PumpUntil([&] { return SavedSet()->FindMacro(chord.note, kPadId) != nullptr; },
                                           testsupport::kWindowWaitMs));
        const auto saved = SavedSet();
        const CMacro* macro = saved->FindMacro(chord.note, kPadId);
        ASSERT_NE(macro, nullptr);
        EXPECT_EQ(macro->name, chord.text);
        ASSERT_EQ(macro->commands.size(), 1u);
        EXPECT_EQ(macro->commands[0]->virtualKey, 116);
        EXPECT_EQ(macro->commands[0]->ctrl, chord.ctrl);
        EXPECT_EQ(macro->commands[0]->shift, 1);
        EXPECT_EQ(macro->commands[0]->alt, 0);
    }
}

// A chord pressed at normal speed: Ctrl and Shift held, K tapped, all let go together, as
// xdotool sends it. The window sees the keys only after all are up again, so the modifiers
// must come with the K itself.
TEST_F(MacroFlows, AddShortcutKeepsTheModifiersOfAChordLetGoAtOnce)
{
    testsupport::ModalDriver learn("Key Input", [&](wxDialog&) { StrikePad(38); });
    testsupport::ModalDriver define("Define Shortcut", [&](wxDialog& dialog) {
        // Run while this thread waits: every key is up before the dialog handles the first.
        EXPECT_EQ(std::system("xdotool key ctrl+shift+k"), 0);
        auto* shortcut = dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(dialog, IDC_SIMPLE_KEY_SHORTCUT));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return shortcut->GetValue() == "Control + Shift + K"; },
                                           testsupport::kWindowWaitMs))
            << shortcut->GetValue();
        ClickIn(dialog, 1);
    });
    Click(IDC_ADD_SHORTCUT);
    EXPECT_TRUE(learn.WaitUntilDone());
    EXPECT_TRUE(define.WaitUntilDone());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return SavedSet()->FindMacro(38, kPadId) != nullptr; },
                                       testsupport::kWindowWaitMs));
    const auto saved = SavedSet();
    const CMacro* macro = saved->FindMacro(38, kPadId);
    EXPECT_EQ(macro->name, L"Control + Shift + K");
    ASSERT_EQ(macro->commands.size(), 1u);
    EXPECT_EQ(macro->commands[0]->virtualKey, 'K');
    EXPECT_EQ(macro->commands[0]->ctrl, 1);
    EXPECT_EQ(macro->commands[0]->shift, 1);
    EXPECT_EQ(macro->commands[0]->alt, 0);
    EXPECT_EQ(macro->commands[0]->win, 0);
}

TEST_F(MacroFlows, RunAtLoginWritesAndRemovesTheAutostartEntry)
{
    const std::filesystem::path entry = home.Path() / ".config" / "autostart" / "Padwright.desktop";
    auto* box = dynamic_cast<wxCheckBox*>(Find(IDC_RUN_AT_START));
    EXPECT_EQ(box->GetLabel(), "Run at Login");
    EXPECT_FALSE(box->GetValue());
    Click(IDC_RUN_AT_START);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return std::filesystem::exists(entry); }, testsupport::kWindowWaitMs));
    EXPECT_TRUE(box->GetValue());
    EXPECT_EQ(std::system(("desktop-file-validate '" + entry.string() + "'").c_str()), 0);
    std::ifstream file(entry);
    std::string line;
    std::string exec;
    while (std::getline(file, line)) {
        if (line.starts_with("Exec="))
            exec = line;
    }
    EXPECT_EQ(exec, "Exec=\"" + std::filesystem::read_symlink("/proc/self/exe").string() + "\"");

    // After a restart the box shows the entry.
    EndWindow();
    dlg.reset();
    destroyed = false;
    Start();
    ASSERT_TRUE(WaitUntilShown());
    box = dynamic_cast<wxCheckBox*>(Find(IDC_RUN_AT_START));
    EXPECT_TRUE(box->GetValue());

    Click(IDC_RUN_AT_START);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !std::filesystem::exists(entry); }, testsupport::kWindowWaitMs));
    EXPECT_FALSE(box->GetValue());
}

}  // namespace
