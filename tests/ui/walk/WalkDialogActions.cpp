// The actions of the smaller windows: the Key Input window, the command editors (text, Define
// Shortcut, Activate Window), the capture window, the slider helper, any other dialog, and the
// toolkit's message boxes; and what the windows share: saves through the file chooser, and Exit
// from the notification area's menu.
#include "tests/ui/walk/WalkActions.h"

#include "core/engine/PadwrightDlg.h"
#include "editor/slider/SliderHelperDlg.h"
#include "platform/files/FileIo.h"
#include "platform/files/TextEncoding.h"
#include "res/SliderHelperDialogTemplate.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TrayIconOnScreen.h"
#include "tests/support/WindowManagerClose.h"
#include "ui/capture/CaptureWindow.h"
#include "ui/macro-editor/EditorDlg.h"
#include "ui/main/MainDialogWindow.h"
#include "ui/nest/WindowNest.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

namespace {

bool IsTop(wxTopLevelWindow* window)
{
    return WindowNest::Top() == window && !ShownMessageBox();
}

// The first trigger from note 65 up that no macro of the model has.
int FreeTrigger(const WalkSession& session)
{
    int note = 65;
    while (session.model.set.count(note))
        ++note;
    return note;
}

// What a struck pad does in each flow, to the model: a new macro for Add, a moved one for Remap.
void Learned(WalkSession& session, int note, bool free)
{
    WalkSetModel& model = session.model;
    const LearnFlow flow = session.flow;
    session.flow = LearnFlow::Nothing;
    if (!free)
        return;
    if (flow == LearnFlow::AddMacro)
        model.set[note] = {L"My Macro", {}};
    else if (flow == LearnFlow::AddScript) {
        model.set[note] = {L"My Script", {}};
        session.awaitScriptEditor = true;
    }
    else if (flow == LearnFlow::Remap && session.remapFrom && model.set.count(*session.remapFrom)) {
        model.set[note] = model.set[*session.remapFrom];
        model.set.erase(*session.remapFrom);
    }
}

WalkActions OfferKeyInput(WalkSession& session, wxTopLevelWindow& window)
{
    WalkActions actions;
    const int free = FreeTrigger(session);
    const std::string name = "Key Input: ";
    actions.push_back(LeavingWindow({name + "strike a free pad", {{[&session, free] { session.StrikePad(free); }, {}}},
                                     [&session, free] { Learned(session, free, true); }},
                                    window));
    if (!session.model.set.empty()) {
        const int assigned = session.model.set.begin()->first;
        actions.push_back(LeavingWindow({name + "strike the first macro's pad",
                                         {{[&session, assigned] { session.StrikePad(assigned); }, {}}},
                                         [&session, assigned] { Learned(session, assigned, false); }},
                                        window));
    }
    // Every key is swallowed here, Esc too; the button and the close box end it.
    actions.push_back(KeyAction(session, "Key Input", "Escape"));
    AddButtonActions(session, window, "Key Input", actions);
    actions.push_back(CloseBoxAction(session, window, "Key Input"));
    for (WalkAction& action : actions) {
        if (action.leaves)
            action.done = [&session] { session.flow = LearnFlow::Nothing; };
    }
    return actions;
}

// Text typed into the text editor: a word of a few, and a second line.
WalkActions OfferTextEditor(WalkSession& session, CEditorDlg& editor)
{
    WalkActions actions;
    const std::string name = "Text editor: ";
    for (const char* text : {"hello", "two\nlines"}) {
        std::vector<WalkPhase> phases = session.ClickOn(editor.m_Edit);
        phases.push_back(session.Key("End", "ctrl"));
        phases.push_back(session.Type(text));
        std::string shown = text;
        std::replace(shown.begin(), shown.end(), '\n', '|');
        actions.push_back({name + "type \"" + shown + "\"", phases});
    }
    AddButtonActions(session, editor, "Text editor", actions);
    WalkAction escape = LeavingWindow(KeyAction(session, "Text editor", "Escape"), editor);
    escape.leaves = true;
    actions.push_back(escape);
    actions.push_back(CloseBoxAction(session, editor, "Text editor"));
    return actions;
}

// Every key is the shortcut here; the buttons end it.
WalkActions OfferDefineShortcut(WalkSession& session, wxTopLevelWindow& dialog)
{
    WalkActions actions;
    for (const auto& [key, modifiers] : std::vector<std::pair<std::string, std::string>> {
             {"a", ""}, {"F2", ""}, {"Escape", ""}, {"Return", ""}, {"c", "ctrl"}, {"Tab", "shift"}})
        actions.push_back(KeyAction(session, "Define Shortcut", key, modifiers));
    AddButtonActions(session, dialog, "Define Shortcut", actions);
    actions.push_back(CloseBoxAction(session, dialog, "Define Shortcut"));
    return actions;
}

// The capture window takes its input through the pointer grab: points and drags anywhere.
WalkActions OfferCapture(WalkSession& session, wxTopLevelWindow& capture)
{
    WalkActions actions;
    const std::string name = "Capture: ";
    using End = WalkSession::XdotoolEnd;
    actions.push_back(LeavingWindow({name + "Esc", {session.Xdotool("key Escape", End::KeyUp)}}, capture));
    actions.back().leaves = true;
    actions.push_back({name + "click at 700,500", {session.Xdotool("mousemove 700 500 click 1", End::MouseUp)}});
    actions.push_back({name + "click at 900,620", {session.Xdotool("mousemove 900 620 click 1", End::MouseUp)}});
    actions.push_back({name + "drag from 600,400 to 760,520",
                       {session.Xdotool("mousemove 600 400 mousedown 1 mousemove 680 460 mousemove 760 520 mouseup 1",
                                        End::MouseUp)}});
    return actions;
}

WalkActions OfferSliderHelper(WalkSession& session, CSliderHelperDlg& helper)
{
    WalkActions actions;
    // Test moves the pointer over the screen on its own for a while: not a person's step here.
    // Capture opens the capture window a moment after the click: the action waits for it.
    auto* capture = dynamic_cast<wxControl*>(platform::FindTemplateControl(helper, IDC_SLIDER_CAPTURE));
    const std::string captureLabel = capture ? capture->GetLabelText().ToStdString() : std::string();
    AddButtonActions(session, helper, "Slider Helper", actions, {"Test", captureLabel});
    if (capture && capture->IsShownOnScreen() && capture->IsEnabled()) {
        WalkAction action {"Slider Helper: " + captureLabel, session.ClickOn(capture)};
        action.phases.push_back(WalkSession::Until([] { return dynamic_cast<CCaptureWindow*>(WindowNest::Top()) != nullptr; }));
        actions.push_back(std::move(action));
    }
    for (int id : {IDC_SLIDER_HORIZONTAL, IDC_SLIDER_VERTICAL}) {
        wxWindow* radio = platform::FindTemplateControl(helper, id);
        if (radio && radio->IsShownOnScreen() && radio->IsEnabled())
            actions.push_back({"Slider Helper: " + radio->GetLabel().ToStdString(), session.ClickOn(radio)});
    }
    WalkAction escape = LeavingWindow(KeyAction(session, "Slider Helper", "Escape"), helper);
    escape.leaves = true;
    actions.push_back(escape);
    actions.push_back(CloseBoxAction(session, helper, "Slider Helper"));
    return actions;
}

WalkActions OfferOtherDialog(WalkSession& session, wxTopLevelWindow& dialog, const std::string& name,
                             const std::vector<std::string>& except)
{
    WalkActions actions;
    AddButtonActions(session, dialog, name, actions, except);
    WalkAction escape = LeavingWindow(KeyAction(session, name, "Escape"), dialog);
    escape.leaves = true;
    actions.push_back(escape);
    actions.push_back(CloseBoxAction(session, dialog, name));
    return actions;
}

// The middle of a widget of the toolkit's on the screen.
std::vector<std::uint8_t> FileBytes(const std::wstring& path)
{
    return platform::ReadWholeFile(std::filesystem::path(path), testsupport::kTestFileBytes).value_or(std::vector<std::uint8_t> {});
}

std::optional<wxPoint> ScreenCentre(GtkWidget* widget)
{
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window || !gtk_widget_get_mapped(widget))
        return std::nullopt;
    int x = 0;
    int y = 0;
    gdk_window_get_origin(window, &x, &y);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    if (!gtk_widget_get_has_window(widget)) {
        x += allocation.x;
        y += allocation.y;
    }
    return wxPoint(x + allocation.width / 2, y + allocation.height / 2);
}

}  // namespace

WalkAction KeyAction(WalkSession& session, const std::string& windowName, const std::string& key,
                     const std::string& modifiers)
{
    const std::string shown = modifiers.empty() ? key : modifiers + "+" + key;
    return {windowName + ": " + shown, {session.Key(key, modifiers)}};
}

WalkAction LeavingWindow(WalkAction action, wxTopLevelWindow& window)
{
    wxWeakRef<wxTopLevelWindow> weak(&window);
    action.phases.push_back(WalkSession::Until([weak] { return !weak || !IsTop(weak.get()); }));
    return action;
}

WalkAction CloseBoxAction(WalkSession& session, wxTopLevelWindow& window, const std::string& windowName)
{
    wxWeakRef<wxTopLevelWindow> weak(&window);
    WalkAction action = LeavingWindow({windowName + ": close box", {{[weak] {
                                                                          if (weak)
                                                                              testsupport::CloseFromTheWindowManager(weak.get());
                                                                      },
                                                                      {}}}},
                                      window);
    action.leaves = true;
    return action;
}

void AddButtonActions(WalkSession& session, wxWindow& window, const std::string& windowName, WalkActions& actions,
                      const std::vector<std::string>& except)
{
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel())
            continue;
        auto* button = dynamic_cast<wxButton*>(child);
        if (button && button->IsShownOnScreen() && button->IsEnabled()) {
            const std::string label = button->GetLabelText().ToStdString();
            if (std::find(except.begin(), except.end(), label) != except.end())
                continue;
            WalkAction action {windowName + ": " + label, session.ClickOn(button)};
            action.leaves = button->GetId() == wxID_CANCEL || label == "Cancel";
            actions.push_back(std::move(action));
        }
        AddButtonActions(session, *child, windowName, actions, except);
    }
}

WalkActions OfferDialog(WalkSession& session, const TopWindow& top)
{
    wxTopLevelWindow& window = *top.window;
    switch (top.kind) {
    case WalkWindow::KeyInput: return OfferKeyInput(session, window);
    case WalkWindow::TextEditor: return OfferTextEditor(session, static_cast<CEditorDlg&>(window));
    case WalkWindow::DefineShortcut: return OfferDefineShortcut(session, window);
    case WalkWindow::Capture: return OfferCapture(session, window);
    case WalkWindow::SliderHelper: return OfferSliderHelper(session, static_cast<CSliderHelperDlg&>(window));
    // Test brings the windows it finds to the front, the program's own among them.
    case WalkWindow::ActivateWindow: return OfferOtherDialog(session, window, "Activate Window", {"Test"});
    default: return OfferOtherDialog(session, window, WindowName(top.kind), {});
    }
}

WalkActions OfferMessageBox(WalkSession& session, GtkWidget* box)
{
    WalkActions actions;
    gchar* message = nullptr;
    g_object_get(box, "text", &message, nullptr);
    std::string text = message ? message : "";
    g_free(message);
    if (text.size() > 40)
        text = text.substr(0, 40) + "...";
    const std::string name = "Message box \"" + text + "\": ";
    const auto gone = [box] { return ShownMessageBox() != box; };
    // The question before a save replaces a file: the file is written on Yes alone.
    const auto answered = [&session](const std::string& label) {
        return [&session, label] {
            const auto question = std::exchange(session.replaceQuestion, std::nullopt);
            if (!question)
                return;
            if (label == "Yes")
                question->learnOnYes();
            else if (FileBytes(question->path) != question->before)
                session.saveFault = platform::WideToNarrow(question->path) + " was written although the question "
                                    "before replacing it was answered " + label;
        };
    };
    const std::pair<GtkResponseType, const char*> answers[] = {
        {GTK_RESPONSE_YES, "Yes"}, {GTK_RESPONSE_NO, "No"}, {GTK_RESPONSE_OK, "OK"}, {GTK_RESPONSE_CANCEL, "Cancel"}};
    for (const auto& [response, label] : answers) {
        GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), response);
        if (!button || !gtk_widget_is_visible(button))
            continue;
        auto where = std::make_shared<wxPoint>();
        WalkAction action {name + label,
                           {{[&session, button, where] {
                                 if (const auto centre = ScreenCentre(button)) {
                                     *where = *centre;
                                     session.input.MoveTo(where->x, where->y);
                                 }
                             },
                             [where] { return wxGetMousePosition() == *where; }},
                            {[&session] { session.input.Click(); }, gone}},
                           answered(label)};
        action.leaves = response == GTK_RESPONSE_NO || response == GTK_RESPONSE_CANCEL;
        actions.push_back(std::move(action));
    }
    WalkAction escape {name + "Esc", {session.RawKey("Escape"), WalkSession::Until(gone)}, answered("Esc")};
    escape.leaves = true;
    actions.push_back(std::move(escape));
    return actions;
}

std::string FileName(const std::wstring& path)
{
    return platform::WideToNarrow(path.substr(path.rfind(L'/') + 1));
}

ChooserSave SaveThroughChooser(WalkSession& session, const std::wstring& typed, const std::wstring& written,
                               std::function<void()> learn)
{
    auto before = std::make_shared<std::optional<std::vector<std::uint8_t>>>();
    ChooserSave save;
    save.before = [&session, typed, written, before] {
        session.ExpectChooser(typed);
        *before = std::filesystem::exists(written) ? std::optional(FileBytes(written)) : std::nullopt;
    };
    save.done = [&session, typed, written, before, learn] {
        // The chooser asks of the name typed; only where that is not the file written does the
        // program ask, and it asks only of a file that is there.
        const bool mustAsk = typed != written && before->has_value();
        const bool asked = ShownMessageBox() != nullptr;
        const std::string file = platform::WideToNarrow(written);
        if (asked != mustAsk)
            session.saveFault = asked ? "the program asked before writing " + file + ", where the chooser asks"
                                      : file + " was replaced without a question";
        if (asked)
            session.replaceQuestion = WalkSession::ReplaceQuestion {written, before->value_or(std::vector<std::uint8_t> {}), learn};
        else
            learn();
    };
    return save;
}

std::optional<WalkAction> TrayExitAction(WalkSession& session, const TopWindow& top)
{
    // A capture window holds the pointer; a menu closes at a click elsewhere.
    if (session.exitRequested || top.kind == WalkWindow::Main || top.kind == WalkWindow::Menu ||
        top.kind == WalkWindow::Capture)
        return std::nullopt;
    const wxRect icon = testsupport::TrayIconScreenRect();
    if (icon.width <= 4)
        return std::nullopt;
    const wxPoint centre(icon.x + icon.width / 2, icon.y + icon.height / 2);
    MainDialogWindow& window = session.window;
    // The icon's menu: "Show", "Exit".
    return WalkAction {"Notification area: Exit",
                       {{[&session, centre] { session.input.MoveTo(centre.x, centre.y); },
                         [centre] { return wxGetMousePosition() == centre; }},
                        {[&session] { session.input.Click(3); }, MenuHasGrab},
                        session.RawKey("Down"),
                        session.RawKey("Down"),
                        {session.RawKey("Return").act, [&window] { return window.GetEndResult().has_value(); }}},
                       [&session] { session.exitRequested = true; },
                       false,
                       1,
                       true};
}

const WalkAction* FindLeavingAction(const WalkActions& actions)
{
    for (const WalkAction& action : actions) {
        if (action.leaves)
            return &action;
    }
    return nullptr;
}
