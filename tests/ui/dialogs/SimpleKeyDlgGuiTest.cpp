// The "Define Shortcut" dialog as a person uses it: keys pressed on the keyboard (through
// XTest, so the server's key state is real) become the shortcut with their modifiers; Enter
// and Esc are keys like any other; OK and "or Edit Macro ..." end it.
#include "core/engine/PadwrightDlg.h"
#include "core/engine/WindowMessages.h"
#include "platform/x11/KeyboardInput.h"
#include "res/SimpleKeyDialogTemplate.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PointerInput.h"
#include "tests/support/WxTestMain.h"
#include "ui/dialogs/SimpleKeyDlg.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

using platform::KeyDirection;
using platform::KeyRecord;

constexpr std::uint16_t kShift = 0x10;
constexpr std::uint16_t kControl = 0x11;
constexpr std::uint16_t kF5 = 0x74;

class SimpleKeyDlgTest : public testing::Test {
protected:
    // Presses the keys in order and holds them until the shortcut edit shows the text, as a
    // person holds a chord until it is taken; then lets them go in reverse order.
    bool PressChord(wxDialog& dialog, std::vector<KeyRecord> downs, const wxString& shown)
    {
        std::vector<KeyRecord> ups;
        for (auto it = downs.rbegin(); it != downs.rend(); ++it)
            ups.push_back({it->virtualKey, KeyDirection::Up, it->extended});
        keyboard->SendKeys(downs);
        const bool taken = WaitForShortcut(dialog, shown);
        keyboard->SendKeys(ups);
        return taken;
    }
    static wxTextCtrl& ShortcutEdit(wxDialog& dialog)
    {
        return *dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(dialog, IDC_SIMPLE_KEY_SHORTCUT));
    }
    // Waits until the shortcut edit shows the text.
    static bool WaitForShortcut(wxDialog& dialog, const wxString& text)
    {
        return testsupport::PumpUntil([&] { return ShortcutEdit(dialog).GetValue() == text; },
                                      testsupport::kWindowWaitMs);
    }
    void Click(wxWindow& button)
    {
        EXPECT_TRUE(testsupport::ClickAt(sim, &button, wxPoint(button.GetClientSize().x / 2, button.GetClientSize().y / 2)));
    }

    std::unique_ptr<platform::KeyboardInput> keyboard = platform::CreateKeyboardInput();
    wxUIActionSimulator sim;
};

TEST_F(SimpleKeyDlgTest, KeysWithTheirModifiersBecomeTheShortcut)
{
    ASSERT_TRUE(keyboard);
    CSimpleKeyDlg dlg;
    dlg.m_bCapture = 1;
    dlg.m_strTriggerText = L"Note: 36";
    dlg.m_strDeviceName = L"Pad Controller";
    testsupport::ModalDriver driver([&](wxDialog& dialog) {
        EXPECT_EQ(platform::FindTemplateControl(dialog, IDC_SIMPLE_KEY_TRIGGER)->GetLabel(), "");
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(dialog, IDC_SIMPLE_KEY_TRIGGER))->GetValue(),
                  "Note: 36");
        EXPECT_TRUE(platform::FindTemplateControl(dialog, IDC_SIMPLE_KEY_EDIT_MACRO)->IsShown());

        // Control alone shows only its word and stores no key.
        EXPECT_TRUE(PressChord(dialog, {{kControl, KeyDirection::Down}}, "Control + "));
        EXPECT_EQ(dlg.m_Command.virtualKey, 0);
        EXPECT_EQ(dlg.m_Command.ctrl, 1);

        // Enter and Esc are shortcuts too: they do not end the dialog.
        EXPECT_TRUE(PressChord(dialog, {{0x0D, KeyDirection::Down}}, "Enter"));
        EXPECT_TRUE(PressChord(dialog, {{0x1B, KeyDirection::Down}}, "Esc"));
        EXPECT_TRUE(dialog.IsModal());

        // The right-hand Control key is told apart.
        EXPECT_TRUE(PressChord(dialog, {{kControl, KeyDirection::Down, true}, {kF5, KeyDirection::Down}}, "Right Control + F5"));
        EXPECT_EQ(dlg.m_Command.ctrl, 2);

        // Shift does not change which key is stored.
        EXPECT_TRUE(PressChord(dialog, {{kControl, KeyDirection::Down}, {kShift, KeyDirection::Down}, {kF5, KeyDirection::Down}}, "Control + Shift + F5"));
        EXPECT_TRUE(PressChord(dialog, {{kShift, KeyDirection::Down}, {'1', KeyDirection::Down}}, "Shift + 1"));
        EXPECT_EQ(dlg.m_Command.virtualKey, '1');
        EXPECT_TRUE(PressChord(dialog, {{kControl, KeyDirection::Down}, {kShift, KeyDirection::Down}, {kF5, KeyDirection::Down}}, "Control + Shift + F5"));

        Click(*platform::FindTemplateControl(dialog, 1));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(dlg.m_strShortcut, L"Control + Shift + F5");
    EXPECT_EQ(dlg.m_Command.kind, CMD_KEYBOARD_SHORTCUT);
    EXPECT_EQ(dlg.m_Command.virtualKey, 116);
    EXPECT_EQ(dlg.m_Command.ctrl, 1);
    EXPECT_EQ(dlg.m_Command.shift, 1);
    EXPECT_EQ(dlg.m_Command.alt, 0);
    EXPECT_EQ(dlg.m_Command.win, 0);
    EXPECT_EQ(dlg.m_bEditMacroRequested, 0);
}

TEST_F(SimpleKeyDlgTest, EditMacroEndsLikeOkAndCanBeHidden)
{
    {
        CSimpleKeyDlg dlg;
        dlg.m_bCapture = 1;
        testsupport::ModalDriver driver(
            [&](wxDialog& dialog) { Click(*platform::FindTemplateControl(dialog, IDC_SIMPLE_KEY_EDIT_MACRO)); });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_bEditMacroRequested, 1);
        EXPECT_EQ(dlg.m_Command.virtualKey, 0) << "nothing pressed, nothing stored";
    }
    {
        CSimpleKeyDlg dlg;
        dlg.m_bHideEditMacro = 1;
        testsupport::ModalDriver driver([&](wxDialog& dialog) {
            EXPECT_FALSE(platform::FindTemplateControl(dialog, IDC_SIMPLE_KEY_EDIT_MACRO)->IsShown());
            // A pad of the controller while the dialog is the learn target: the code is the key.
            platform::SendWindowMessage(&dlg, {WM_LEARNED_TRIGGER, 1007, 0, {}, {}});
            EXPECT_TRUE(WaitForShortcut(dialog, "0x00EF"));
            Click(*platform::FindTemplateControl(dialog, 2));
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_Command.virtualKey, 1007);
    }
}

}  // namespace
