// Keys pressed in a window nested over others stay in it: the windows below see none of them and
// none of the events the nested window's own controls send, and they keep their loops. Each
// window is reached as a person reaches it, from the main window through the macro editor.
#include "tests/editor/window/NestedScriptEditorFixture.h"

#include "editor/slider/SliderAdjustWnd.h"
#include "editor/slider/SliderHelperDlg.h"
#include "editor/tabs/MicroTab.h"
#include "tests/editor/tabs/DrawnTabs.h"
#include "res/SliderHelperDialogTemplate.h"
#include "tests/support/RenderedPixels.h"
#include "ui/macro-editor/EditorDlg.h"

#include <wx/uiaction.h>

#include <map>
#include <string>
#include <thread>

namespace {

// Records the events that reach a window from a window of another top-level window: events
// passed up from a nested window's controls arrive this way, through the window's handler.
class ForeignEvents final : public wxEvtHandler {
public:
    explicit ForeignEvents(wxWindow& window) : m_window(window) { m_window.PushEventHandler(this); }
    ~ForeignEvents() override { m_window.RemoveEventHandler(this); }
    ForeignEvents(const ForeignEvents&) = delete;
    ForeignEvents& operator=(const ForeignEvents&) = delete;

    // The types of the events seen, with how many of each.
    const std::map<std::string, int>& Seen() const { return m_seen; }

    bool ProcessEvent(wxEvent& event) override
    {
        // The toolkit asks every window up from the one under the pointer which pointer to show:
        // a question, not an event of the window below.
        const auto* from = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (from && event.GetEventType() != wxEVT_SET_CURSOR && wxGetTopLevelParent(const_cast<wxWindow*>(from)) != &m_window)
            ++m_seen[wxString::Format("%s %d from %s %s", event.GetClassInfo()->GetClassName(), event.GetEventType(),
                                      from->GetClassInfo()->GetClassName(), from->GetName()).ToStdString()];
        return GetNextHandler() && GetNextHandler()->ProcessEvent(event);
    }

private:
    wxWindow& m_window;
    std::map<std::string, int> m_seen;
};

std::string Describe(const std::map<std::string, int>& seen)
{
    std::string text;
    for (const auto& [type, count] : seen)
        text += " " + type + " x" + std::to_string(count);
    return text;
}

class NestedWindowKeysTest : public NestedScriptEditorTest {
protected:
    // Presses the keys in the focused window and waits until the focused control has had every
    // one of them: by then anything passed down the nest would have arrived too.
    void PressKeys(wxWindow& focused, const std::vector<int>& keys)
    {
        testsupport::EventSeen<wxKeyEvent> releases(&focused, wxEVT_KEY_UP);
        for (int key : keys)
            sim.Char(key);
        EXPECT_TRUE(releases.WaitFor(static_cast<int>(keys.size()))) << "the keys did not reach " << focused.GetName();
    }
};

// Esc in the script text is the text's own key: the macro editor below stays open with its
// loop, the script editor stays on top, and Cancel of the script editor gives the input back to
// the macro editor (checked on the way out), whose own Cancel then puts the macro back.
TEST_F(NestedWindowKeysTest, EscInTheScriptTextLeavesTheMacroEditorOpen)
{
    EditScriptFromMainWindow([&] {
        FocusText();
        script->m_pEditCtrl->DocumentEnd();
        PressKeys(*script->m_pEditCtrl, {WXK_ESCAPE, 'z'});
        EXPECT_EQ(Text(), L"x = 1\nz");
        EXPECT_TRUE(editor->IsModal()) << "Esc ended the macro editor";
        EXPECT_TRUE(editor->IsShown());
        ExpectTopTakesInput(*script, {editor, window});
        ClickOn(*script->m_btnCancel);
    });
    EXPECT_EQ(macro->commands.back()->text, L"x = 1\n");
}

// Debug mode through the Debug tab, a click into the fourth line and F9: the line gets its break
// point, and a run in debug mode stops there.
TEST_F(NestedWindowKeysTest, F9AfterTheDebugTabSetsABreakPointWhereTheTextWasClicked)
{
    EditScriptFromMainWindow([&] {
        CScriptTextCtrl& text = *script->m_pEditCtrl;
        text.SetText("a = 1\nb = 2\nc = 3\nd = 4\ne = 5\n");
        CMicroTab& tabs = *script->m_TabStrip;
        const std::optional<wxPoint> debugTab = testsupport::DrawnTabPoint(tabs, 1);
        ASSERT_TRUE(debugTab);
        ASSERT_TRUE(testsupport::ClickAt(sim, &tabs, *debugTab));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return tabs.m_nSelected == 1; }));
        const wxPoint fourth = text.PointFromPosition(text.PositionFromLine(3) + 2);
        ASSERT_TRUE(testsupport::ClickAt(sim, &text, fourth + wxPoint(0, text.TextHeight(3) / 2)));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return text.HasFocus() && text.GetCurrentLine() == 3; }));
        PressKeys(text, {WXK_F9});
        std::vector<int> points;
        text.GetBreakpointLines(points);
        EXPECT_EQ(points, std::vector<int> {3});
        PressKeys(text, {WXK_F5});
        EXPECT_TRUE(testsupport::PumpUntil([&] { return script->IsPaused() && text.GetCurrentLine() == 3; }))
            << "the run did not stop at the break point";
        sim.Char(WXK_F5, wxMOD_SHIFT);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !script->IsPaused() && !script->IsRunInProgress(); }));
        ClickOn(*script->m_btnCancel);
    });
}

// After Esc in the script text, the slider helper's capture (two corner clicks) leaves no grab
// behind: a click reaches the helper again, and the helper is drawn whole above the windows below
// it, no control of it hidden under another window or a black area.
TEST_F(NestedWindowKeysTest, AfterEscTheSliderHelpersCaptureGivesThePointerBackAndDrawsTheHelper)
{
    EditScriptFromMainWindow([&] {
        FocusText();
        PressKeys(*script->m_pEditCtrl, {WXK_ESCAPE});
        bool checked = false;
        WhenShown<CSliderHelperDlg>([&](CSliderHelperDlg& helper) {
            ClickOn(*platform::FindTemplateControl(helper, IDC_SLIDER_CAPTURE));
            std::thread corners([] {
                ASSERT_TRUE(testsupport::WaitFor(testsupport::PointerIsGrabbed, 30000));
                ASSERT_TRUE(testsupport::Xdotool("mousemove 300 200 click 1 mousemove 700 240 click 1"));
            });
            const bool captured = testsupport::PumpUntil([&] { return helper.m_Preview->m_Model.m_bCaptured; }, 40000);
            corners.join();
            ASSERT_TRUE(captured);
            ASSERT_TRUE(testsupport::WaitUntilReadyForInput(helper));
            EXPECT_FALSE(testsupport::PointerIsGrabbed()) << "a grab outlived the capture window";
            wxWindow* field = platform::FindTemplateControl(helper, IDC_SLIDER_X);
            testsupport::EventSeen<wxMouseEvent> downs(field, wxEVT_LEFT_DOWN);
            ClickOn(*field);
            EXPECT_TRUE(downs.WaitFor()) << "the click did not reach the slider helper";
            // No window of the program comes over the helper: one freshly shown there shows black
            // until it has painted itself.
            EXPECT_TRUE(testsupport::PumpUntil([&] {
                return StackedInOrder({window->GetHandle(), editor->GetHandle(), script->GetHandle(), helper.GetHandle()});
            })) << "the nest is not back in its order";
            for (int id : {IDC_SLIDER_TEST, IDC_SLIDER_HORIZONTAL, IDC_SLIDER_X, IDC_SLIDER_HEIGHT}) {
                wxWindow* control = platform::FindTemplateControl(helper, id);
                const wxRect rect = control->GetScreenRect();
                EXPECT_TRUE(testsupport::PumpUntil([&] {
                    const wxImage shown = testsupport::GrabScreen(rect);
                    return testsupport::CountPixels(shown, wxRect(shown.GetSize()), 0) < rect.width * rect.height / 2;
                }, 5000)) << control->GetLabel() << " lies under a black area";
            }
            testsupport::SaveScreenshot("nest-slider-helper-after-capture.png", {0, 0, 1920, 1080});
            checked = true;
            sim.Char(WXK_ESCAPE);
        });
        MenuPick('t', 's');
        ASSERT_TRUE(testsupport::PumpUntil([&] { return checked && WindowNest::Top() == script; }, 60000));
        ClickOn(*script->m_btnCancel);
    });
}

// Each nested window takes the keys it does not use itself and the events of its own controls
// for itself: the macro editor and the main window below see none of them.
TEST_F(NestedWindowKeysTest, NoKeyOrEventOfANestedWindowReachesTheWindowsBelow)
{
    // Keys that no window below may take for its own: Enter and Esc end dialogs, F1 asks for help.
    const std::vector<int> keys = {WXK_RETURN, WXK_ESCAPE, WXK_F1, 'q'};
    // The Type Text command first: the script editor opens on the last row.
    Add(*macro, CMD_TYPE_TEXT, L"typed");
    std::swap(macro->commands.front(), macro->commands.back());
    EditFromMainWindow([&] {
        ForeignEvents atEditor(*editor);
        ForeignEvents atMain(*window);
        const auto expectNoneBelow = [&](const char* what) {
            EXPECT_TRUE(atEditor.Seen().empty()) << what << ": the macro editor saw" << Describe(atEditor.Seen());
            EXPECT_TRUE(atMain.Seen().empty()) << what << ": the main window saw" << Describe(atMain.Seen());
            EXPECT_TRUE(editor->IsModal()) << what << " ended the macro editor";
        };

        // The text editor of the Type Text command, a dialog over the macro editor.
        WhenShown<CEditorDlg>([&](CEditorDlg& textEditor) {
            ASSERT_TRUE(testsupport::PumpUntil([&] { return textEditor.m_Edit->HasFocus(); }));
            PressKeys(*textEditor.m_Edit, {WXK_F1, WXK_F2});
            expectNoneBelow("the text editor");
            ClickOn(*platform::FindTemplateControl(textEditor, 1));
        });
        ClickRow(0);
        ClickIn(IDC_EDIT_COMMAND);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return WindowNest::Top() == editor; }));

        // The script editor, a window with a loop of its own: with the focus in the text, in
        // the variable assignment field and on the catalogue.
        EditScriptInMacroEditor([&] {
            const std::pair<const char*, wxWindow*> places[] = {
                {"the script text", script->m_pEditCtrl},
                {"the assignment field", script->m_AssignEdit},
                {"the catalogue", script->m_CatalogueList},
            };
            for (const auto& [what, place] : places) {
                SCOPED_TRACE(what);
                ClickOn(*place);
                ASSERT_TRUE(testsupport::PumpUntil([&, place = place] { return place->HasFocus(); }));
                PressKeys(*place, keys);
                expectNoneBelow(what);
                EXPECT_EQ(WindowNest::Top(), script);
            }
            // The slider helper over the script editor, with the focus in its X field.
            bool helped = false;
            WhenShown<CSliderHelperDlg>([&](CSliderHelperDlg& helper) {
                wxWindow* field = platform::FindTemplateControl(helper, IDC_SLIDER_X);
                ClickOn(*field);
                ASSERT_TRUE(testsupport::PumpUntil([&] { return field->HasFocus(); }));
                PressKeys(*field, {WXK_F1, WXK_F2});
                expectNoneBelow("the slider helper");
                helped = true;
                sim.Char(WXK_ESCAPE);
            });
            MenuPick('t', 's');
            ASSERT_TRUE(testsupport::PumpUntil([&] { return helped && WindowNest::Top() == script; }));
            ClickOn(*script->m_btnCancel);
        });
        expectNoneBelow("the script editor's Cancel");
        ClickIn(IDC_COMMAND_CANCEL);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !editor->IsModal(); }));
    });
    EXPECT_EQ(macro->commands[0]->text, L"typed");
}

}  // namespace
