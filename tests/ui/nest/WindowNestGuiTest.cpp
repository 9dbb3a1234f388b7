// The nest from the main window to each command editor and back, as a person walks it: the
// macro editor keeps its loop and what was typed into it while a command's editor is open, and
// only the window on top takes input.
#include "tests/ui/nest/NestFixture.h"

#include "core/imaging/QuickBitmap.h"
#include "ui/dialogs/ActivateWindowDlg.h"
#include "ui/dialogs/SimpleKeyDlg.h"


namespace {

// The share of the picture's pixels in the rectangle that equal the bitmap's (bottom-up BGRA).
double ShareOfSamePixels(const platform::RgbPicture& before, const CQuickBitmap& frozen, const wxRect& rect)
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frozen.m_nWidth) * frozen.m_nHeight * 3);
    frozen.ToRGB24(rgb.data(), frozen.m_nWidth, frozen.m_nHeight);
    int same = 0;
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const std::uint8_t* a = before.pixels.data() + (static_cast<std::size_t>(y) * rect.width + x) * 3;
            const std::uint8_t* b = rgb.data() + (static_cast<std::size_t>(rect.y + y) * frozen.m_nWidth + rect.x + x) * 3;
            same += a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
        }
    }
    return static_cast<double>(same) / (rect.width * rect.height);
}

}  // namespace

// Point and match captures from the macro editor: the editor and the main window leave the
// screen before the grab, the editor keeps its loop and the name typed before, a picked point
// reaches the command, and Cancel afterwards still puts the macro back as it was.
TEST_F(NestTest, ACaptureKeepsTheMacroEditorAndWhatWasTypedInIt)
{
    CMacroCommand& click = Add(*macro, CMD_MOUSE_CLICK);
    click.x = 5;
    click.y = 6;
    Add(*macro, CMD_MATCH_AND_CLICK);
    struct Case {
        const char* what;
        int row;
        const char* input;  // xdotool's, once the capture holds the pointer
    };
    const Case cases[] = {
        {"a point picked", 0, "mousemove 700 500 click 1"},
        {"a point capture left with Esc", 0, "key Escape"},
        {"a match capture left with Esc", 1, "key Escape"},
    };
    EditFromMainWindow([&] {
        TypeInto(IDC_MACRO_NAME, "Typed Name");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const wxRect editorRect = editor->GetScreenRect();
            const std::unique_ptr<platform::ScreenGrab> grab = platform::CreateScreenGrab();
            const std::optional<platform::RgbPicture> editorPicture =
                grab->GrabArea({editorRect.x, editorRect.y, editorRect.width, editorRect.height});
            ASSERT_TRUE(editorPicture);

            bool picked = false;
            wxTimer driver;
            driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                CCaptureWindow* capture = picked ? nullptr : FindPickingCapture();
                if (!capture)
                    return;
                picked = true;
                EXPECT_FALSE(editor->IsShown());
                EXPECT_FALSE(window->IsShown());
                EXPECT_TRUE(editor->IsModal()) << "hiding ended the macro editor's loop";
                // The frozen picture shows what lay beneath the macro editor, not the editor.
                EXPECT_LT(ShareOfSamePixels(*editorPicture, capture->m_Screen, editorRect), 0.5);
                EXPECT_TRUE(testsupport::Xdotool(c.input));
            });
            driver.Start(50);
            ClickRow(c.row);
            ClickIn(IDC_EDIT_COMMAND);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return picked && editor->IsShown() && window->IsShown(); }, 60000));
            driver.Stop();
            ExpectTopTakesInput(*editor, {window});
            EXPECT_EQ(dynamic_cast<wxTextCtrl*>(Control(IDC_MACRO_NAME))->GetValue(), "Typed Name");
        }
        EXPECT_EQ(macro->commands[0]->x, 700);
        EXPECT_EQ(macro->commands[0]->y, 500);
        ClickIn(IDC_COMMAND_CANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(macro->name, L"My Macro");
    ASSERT_EQ(macro->commands.size(), 2u);
    EXPECT_EQ(macro->commands[0]->x, 5) << "Cancel puts the macro back";
    EXPECT_EQ(macro->commands[0]->y, 6);
    EXPECT_TRUE(testsupport::WaitUntilReadyForInput(*window));
    EXPECT_EQ(WindowNest::Top(), nullptr);
}

// Each command editor the macro editor opens becomes the top of the nest: the only window that
// takes input, above the macro editor, whose loop and typed name stay; closing it gives the
// input back to the macro editor, never to the main window.
TEST_F(NestTest, EachCommandEditorTakesTheInputAndGivesItBackToTheMacroEditor)
{
    Add(*macro, CMD_KEYBOARD_SHORTCUT);
    Add(*macro, CMD_TYPE_TEXT, L"hello");
    Add(*macro, CMD_ACTIVATE_WINDOW, L"Editor");

    struct Case {
        const char* what;
        int row;
        std::function<wxTopLevelWindow*()> find;
        const char* closeKey;  // xdotool's key that ends the editor without a change
    };
    const auto findModal = [](const wxString& title) {
        return [title]() -> wxTopLevelWindow* {
            wxDialog* dialog = testsupport::FindModalDialog();
            // A file chooser's title is its message.
            const auto* chooser = dynamic_cast<wxFileDialog*>(dialog);
            const wxString shown = chooser ? chooser->GetMessage() : dialog ? dialog->GetTitle() : wxString();
            return dialog && shown == title ? dialog : nullptr;
        };
    };
    const Case cases[] = {
        {"Define Shortcut", 0, findModal("Define Shortcut"), nullptr},
        {"Text Editor", 1, findModal("Text Editor"), "Escape"},
        {"Activate Window", 2, findModal("Activate Window"), "Escape"},
    };
    EditFromMainWindow([&] {
        TypeInto(IDC_MACRO_NAME, "Typed Name");
        UncoverMainControl(IDC_EDIT);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            OpenAndEndCommandEditor(c.row, c.find, [&](wxTopLevelWindow& top) {
                ExpectTopTakesInput(top, {editor, window});
                // The close of a dialog the test cannot reach otherwise: the Define Shortcut
                // dialog takes every key as the shortcut.
                if (c.closeKey)
                    EXPECT_TRUE(testsupport::Xdotool(std::string("key ") + c.closeKey));
                else
                    ClickOn(*platform::FindTemplateControl(top, 2));
            });
            ExpectTopTakesInput(*editor, {window});
            ExpectClickGoesNowhere(Find(IDC_EDIT), Control(IDC_MACRO_NAME));
            EXPECT_EQ(dynamic_cast<wxTextCtrl*>(Control(IDC_MACRO_NAME))->GetValue(), "Typed Name");
        }
        ClickIn(IDC_COMMAND_CANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(macro->name, L"My Macro");
    EXPECT_EQ(macro->commands[1]->text, L"hello");
}

// The program and set choosers open over the macro editor.
TEST_F(NestTest, TheFileChoosersOpenOverTheMacroEditor)
{
    Add(*macro, CMD_RUN_APPLICATION, L"/bin/true");
    Add(*macro, CMD_SWAP_MACRO_SET, L"");
    EditFromMainWindow([&] {
        for (int row = 0; row < 2; ++row) {
            ExpectChooserOver overEditor(editor);
            wxTestingModalHook hook(__FILE__, __LINE__, "a file chooser");
            hook.AddExpectation(overEditor);
            ClickRow(row);
            ClickIn(IDC_EDIT_COMMAND);
            ASSERT_TRUE(testsupport::PumpUntil([&] { return overEditor.Invoked(); }));
            hook.CheckUnmetExpectations();
            ExpectTopTakesInput(*editor, {window});
        }
        ClickIn(IDC_COMMAND_CANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(macro->commands[0]->text, L"/bin/true");
}
