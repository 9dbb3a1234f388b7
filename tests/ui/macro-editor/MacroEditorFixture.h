// The macro editor on a real X server: the main window with an active pad controller on
// virtual MIDI ports, a macro on its note 60, and the editor run modally over the main window
// while a test drives it with clicks and keys. A guard ends every dialog a test leaves open.
#pragma once

#include "core/model/MacroFile.h"
#include "res/CommandDialogTemplate.h"
#include "tests/fakes/DispatchRecordingDlg.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PointerInput.h"
#include "tests/support/Sanitizers.h"
#include "tests/ui/main/MainWindowFixture.h"
#include "ui/controls/GridListBox.h"
#include "ui/macro-editor/CommandDlg.h"
#include "ui/macro-editor/EditorDlg.h"
#include "ui/nest/WindowNest.h"

#include <wx/app.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <thread>

class MacroEditorTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        const platform::MidiPortInfo info {"Pad Controller", 0x0036, 0x1235, 0x0100};
        input = midi.Plug(platform::MidiDirection::Input, info);
        output = midi.Plug(platform::MidiDirection::Output, info);
        Start<DispatchRecordingDlg>();
        ASSERT_TRUE(WaitUntilShown());
        device = dlg->m_MacroSet.AddOrUpdateDevice(kPadId, L"Pad Controller", -1);
        dlg->EnumerateMidiDevices(1);
        ASSERT_EQ(device->deviceIndex, 0);
        macro = AddMacro(60, L"My Macro");
    }
    void TearDown() override
    {
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !dlg->IsRunning(); }, 20000));
        MainWindowTest::TearDown();
    }

    CMacro* AddMacro(int trigger, const std::wstring& name)
    {
        CMacro* added = device->AddMacro();
        added->trigger = trigger;
        added->triggerText = FormatTriggerLabel(trigger);
        added->name = name;
        return added;
    }
    static CMacroCommand& Add(CMacro& into, int kind, const std::wstring& text = L"")
    {
        CMacroCommand& command = *into.AddCommand();
        command.kind = kind;
        command.text = text;
        return command;
    }

    // Runs the editor on the macro as the main window would and the steps inside it once it
    // takes input; the steps end it. Returns how it ended. In script mode the editor opens the
    // script editor over itself at its start, which a test works from a timer of its own: the
    // steps then run only once the script editor has closed again. Started earlier they could
    // run inside the script editor's loop, above the test's handler on the stack, and each would
    // wait for the other to return.
    int RunEditor(const std::function<void()>& steps, bool scriptMode = false)
    {
        CCommandDlg dialog;
        dialog.m_pMacro = macro;
        dialog.m_pMainDlg = dlg.get();
        dialog.m_pBasic = &dlg->m_Basic;
        dialog.m_strTriggerLabel = dlg->m_MacroSet.GetDeviceDisplayNameOfMacro(macro);
        dialog.m_strDeviceId = kPadId;
        dialog.m_bScriptMode = scriptMode ? 1 : 0;
        editor = &dialog;
        dialog.Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            ++menusOpened;
            event.Skip();
        });
        wxTimer guard;
        StartGuard(guard, 60000);
        bool scriptEditorShown = false;
        wxTimer start;
        start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (WindowNest::Top() != &dialog) {
                scriptEditorShown = scriptEditorShown || WindowNest::Top() != nullptr;
                return;
            }
            if ((scriptMode && !scriptEditorShown) || !testsupport::IsReadyForInput(dialog))
                return;
            start.Stop();
            steps();
            if (dialog.IsModal()) {
                ADD_FAILURE() << "the steps left the editor open";
                dialog.EndModal(wxID_CANCEL);
            }
        });
        start.Start(20);
        const int result = dialog.DoModal(window);
        editor = nullptr;
        return result;
    }

    // Every time the timer fires the test fails, and the menus and windows it left open end,
    // the innermost first, one each time: after the first time it fires every five seconds.
    void StartGuard(wxTimer& guard, int milliseconds)
    {
        guard.Bind(wxEVT_TIMER, [this, &guard](wxTimerEvent&) {
            ADD_FAILURE() << "a dialog or menu was left open";
            // A menu or message box left open closes with Esc.
            for (int i = 0; i < 3; ++i)
                sim.Char(WXK_ESCAPE);
            EndInnermostWindow();
            guard.Start(5000);
        });
        guard.Start(testsupport::TimeBound(milliseconds));
    }

    // Ends the top window of the nest: a dialog's loop, or a window with a loop of its own (the
    // script editor) through its title bar's close. Only the innermost loop can end: one ended
    // below it is left running for good.
    static void EndInnermostWindow()
    {
        wxTopLevelWindow* top = WindowNest::Top();
        if (auto* modal = dynamic_cast<wxDialog*>(top); modal && modal->IsModal())
            modal->EndModal(wxID_CANCEL);
        else if (top)
            top->Close();
    }

    wxWindow* Control(int id) const { return platform::FindTemplateControl(*editor, id); }

    // Clicks the control in its middle once the pointer is over it there.
    void ClickOn(wxWindow& control)
    {
        const wxSize size = control.GetClientSize();
        EXPECT_TRUE(testsupport::ClickAt(sim, &control, wxPoint(size.x / 2, size.y / 2)))
            << "the pointer never got over " << control.GetName();
    }
    void ClickIn(int id) { ClickOn(*Control(id)); }

    // Selects the row with a click on its text.
    void ClickRow(int row, bool twice = false)
    {
        CGridListBox& list = *editor->m_CommandList;
        list.ScrollToRow(0);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return list.GetVisibleRowsBegin() == 0; }));
        const wxPoint where(60, row * list.rowHeight + list.rowHeight / 2);
        EXPECT_TRUE(testsupport::ClickAt(sim, &list, where, twice ? testsupport::Clicks::Double : testsupport::Clicks::Single))
            << "the pointer never got over the command list";
    }

    // Replaces the text of an edit field as a person does: click, select all, type.
    void TypeInto(int id, const char* text)
    {
        auto* edit = dynamic_cast<wxTextCtrl*>(Control(id));
        // After the click has been handled whole, or its release moves the caret again.
        testsupport::EventSeen<wxMouseEvent> releases(edit, wxEVT_LEFT_UP);
        ClickOn(*edit);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return edit->HasFocus(); }));
        ASSERT_TRUE(releases.WaitFor());
        edit->SelectAll();
        sim.Text(text);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return edit->GetValue() == text; })) << edit->GetValue();
    }

    // Runs the action inside the next modal dialog of the type once it shows and is active.
    template <class Dialog>
    void WhenShown(std::function<void(Dialog&)> action)
    {
        auto timer = std::make_unique<wxTimer>();
        timer->Bind(wxEVT_TIMER, [this, timer = timer.get(), action](wxTimerEvent&) {
            for (wxWindow* top : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<Dialog*>(top);
                if (dialog && dialog->IsModal() && testsupport::IsReadyForInput(*dialog)) {
                    timer->Stop();
                    action(*dialog);
                    return;
                }
            }
        });
        timer->Start(50);
        timers.push_back(std::move(timer));
    }

    // Opens the Add Command menu and picks an item by position (1 = the first), and in a popup
    // item's menu the sub-item; returns once the command is in the list.
    void AddFromMenu(int item, int subItem, int kind)
    {
        // Keys only once the menu is open and has had a moment to take the keyboard.
        const int opensBefore = menusOpened;
        int ticksOpen = 0;
        bool sent = false;
        wxTimer keys;
        keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (sent || menusOpened == opensBefore || ++ticksOpen < 3)
                return;
            sent = true;
            for (int down = 0; down < item; ++down)
                sim.Char(WXK_DOWN);
            if (subItem > 0) {
                sim.Char(WXK_RIGHT);
                for (int down = 1; down < subItem; ++down)
                    sim.Char(WXK_DOWN);
            }
            sim.Char(WXK_RETURN);
        });
        keys.Start(50);
        ClickIn(IDC_ADD_COMMAND);
        EXPECT_TRUE(testsupport::PumpUntil(
            [&] {
                return sent && !macro->commands.empty() && macro->commands.back()->kind == kind &&
                       editor->m_CommandRows.size() == macro->commands.size();
            },
            20000));
        keys.Stop();
    }

    // Types into the text editor and closes it.
    void TypeInTextEditor(const char* text)
    {
        WhenShown<CEditorDlg>([this, text](CEditorDlg& textEditor) {
            ASSERT_TRUE(testsupport::PumpUntil([&] { return textEditor.m_Edit->HasFocus(); }));
            sim.Text(text);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return textEditor.m_Edit->GetText() == text; }));
            ClickOn(*platform::FindTemplateControl(textEditor, 1));
        });
    }

    // Note On messages the pad's output port got: the velocity of each.
    std::vector<int> PadColoursSent() const
    {
        std::vector<int> velocities;
        for (const auto& message : midi.Sent(output)) {
            if (const auto* shortMessage = std::get_if<std::uint32_t>(&message))
                velocities.push_back(static_cast<int>(*shortMessage >> 16 & 0x7F));
        }
        return velocities;
    }

    void Feed(int note) { FeedNoteOn(input, note); }

    platform::VirtualMidiService::PortId input = 0;
    platform::VirtualMidiService::PortId output = 0;
    CMacroDevice* device = nullptr;
    CMacro* macro = nullptr;
    CCommandDlg* editor = nullptr;  // while RunEditor runs
    int menusOpened = 0;            // popup menus of the editor so far
    std::vector<std::unique_ptr<wxTimer>> timers;
    static inline const std::wstring kPadId = L"Pad Controller#003612350100";
};
