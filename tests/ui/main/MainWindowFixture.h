// The main window on a real X server: the engine's dialog with the real profile store in a
// temporary home, its window built from template 102, and a person's clicks and keys.
#pragma once

#include "core/engine/PadwrightDlg.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/midi/VirtualMidiService.h"
#include "platform/ui/ProfileValues.h"
#include "res/MainDialogTemplate.h"
#include "tests/fakes/DispatchRecordingDlg.h"
#include "tests/fakes/UserFiles.h"
#include "tests/support/ExpectMessage.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PointerInput.h"
#include "tests/support/WindowManagerClose.h"
#include "tests/support/WxTestMain.h"
#include "ui/main/MainDialogWindow.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/eventfilter.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

// Sees any popup menu of the program open, while it exists.
class MenuOpenWatch final : public wxEventFilter {
public:
    MenuOpenWatch() { wxEvtHandler::AddFilter(this); }
    ~MenuOpenWatch() override { wxEvtHandler::RemoveFilter(this); }
    MenuOpenWatch(const MenuOpenWatch&) = delete;
    MenuOpenWatch& operator=(const MenuOpenWatch&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU_OPEN) {
            opened = true;
            if (!menu)
                menu = static_cast<wxMenuEvent&>(event).GetMenu();
        }
        return Event_Skip;
    }

    bool opened = false;
    wxMenu* menu = nullptr;  // the first one opened
};

class MainWindowTest : public testing::Test, protected UserFiles {
protected:
    void TearDown() override
    {
        if (window && !destroyed)
            window->DestroyDialog();
        // A window goes at the next idle time after its Destroy.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !wxTopLevelWindows.Find(window); }));
        dlg.reset();
    }

    // Makes the dialog (or a test's subclass of it) and its window and runs the start-up; the
    // window shows unless it is to start hidden.
    template <class Dialog = CPadwrightDlg>
    void Start()
    {
        dlg = std::make_unique<Dialog>(MainDialogServices {profile, midi});
        window = new MainDialogWindow(*dlg);
        ASSERT_TRUE(window->StartDialog());
    }
    // Shown, placed by the window manager and in front, so that clicks reach it.
    bool WaitUntilShown() { return testsupport::WaitUntilReadyForInput(*window); }

    wxWindow* Find(int id) const { return platform::FindTemplateControl(*window, id); }

    // Clicks the control's middle once the pointer is over it.
    void Click(int id)
    {
        wxWindow* control = Find(id);
        ASSERT_TRUE(testsupport::ClickAt(sim, control, wxPoint(control->GetClientSize().x / 2, control->GetClientSize().y / 2)));
    }
    // Right-clicks there (a point of the screen) and picks the popup menu's item by position
    // (1 = the first). The menu runs a loop of its own until it closes, so the keys are sent
    // from a timer that loop runs, once the menu has opened and taken the keyboard, whichever
    // window owns it. (The toolkit's grab tells that: the program's menu-open event does not
    // come for the notification area's menu while a dialog is modal.)
    void PickFromPopupMenu(const wxPoint& where, int item)
    {
        sim.MouseMove(where);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return wxGetMousePosition() == where; }));
        bool picked = false;
        wxTimer keys;
        keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            GtkWidget* grab = gtk_grab_get_current();
            if (!grab || !GTK_IS_MENU_SHELL(grab) || picked)
                return;
            for (int down = 0; down < item; ++down)
                sim.Char(WXK_DOWN);
            sim.Char(WXK_RETURN);
            picked = true;
        });
        keys.Start(20);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return picked; }));
    }
    void CloseFromTheWindowManager() { testsupport::CloseFromTheWindowManager(window); }
    // A Note On at velocity 100 from the port, as its own thread delivers it; returns once the
    // dialog, started as a DispatchRecordingDlg, has dispatched it.
    void FeedNoteOn(platform::VirtualMidiService::PortId port, int note)
    {
        auto& watched = static_cast<DispatchRecordingDlg&>(*dlg);
        const std::size_t before = watched.dispatched.size();
        std::thread([&] { midi.Feed(port, static_cast<std::uint32_t>(0x90 | note << 8 | 100 << 16)); }).join();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return watched.dispatched.size() > before; }, 5000));
    }
    bool Ended() const { return window->GetEndResult().has_value(); }
    // Once the dialog ended, the window goes as the program's loop would make it go.
    void EndWindow()
    {
        window->DestroyDialog();
        destroyed = true;
    }

    platform::ProfileValues profile;
    platform::VirtualMidiService midi;
    std::unique_ptr<CPadwrightDlg> dlg;
    MainDialogWindow* window = nullptr;  // a wx window: it goes through DestroyDialog
    bool destroyed = false;
    wxUIActionSimulator sim;
};
