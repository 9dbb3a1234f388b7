// The script editor's actions: lines typed into the text, the caret put on a line, the keys of
// runs and debugging (F5, Shift+F5, F9, F11, F8), a click in the break point margin, Debug Mode
// from the Build menu, the tabs, Open and Save through the file chooser, the slider helper, Esc
// in the text and elsewhere, the close box and Alt+F4 (during a run too), OK and Cancel.
#include "tests/ui/walk/WalkActions.h"

#include "editor/tabs/MicroTab.h"
#include "editor/text/ScriptTextCtrl.h"
#include "editor/window/ScriptEditor.h"
#include "platform/files/TextEncoding.h"
#include "tests/support/WindowManagerClose.h"
#include "ui/nest/WindowNest.h"

#include <wx/button.h>

#include <algorithm>
#include <vector>

namespace {

// Lines a person types: plain ones, one that does not compile, and a loop that runs until it is
// stopped.
constexpr const char* kLines[] = {
    "x = x + 1",
    "println \"walk \", x",
    "for i = 1 to 3\nprintln i\nnext i",
    "goto nowhere",
    "SETTIMEOUT_MS = -1\nagain:\ngoto again",
};

// The middle of the tab's area on the strip, found through the strip's own hit test.
std::optional<wxPoint> TabPoint(CMicroTab& strip, int tab)
{
    const int width = strip.GetClientSize().x;
    int left = -1;
    int right = -1;
    for (int x = 0; x < width; ++x) {
        if (strip.HitTest(x) == tab) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    if (left < 0)
        return std::nullopt;
    return wxPoint((left + right) / 2, strip.GetClientSize().y - 6);
}

}  // namespace

WalkActions OfferScriptEditor(WalkSession& session, CScriptEditor& editor)
{
    WalkActions actions;
    const std::string name = "Script editor: ";
    CScriptTextCtrl* text = editor.m_pEditCtrl;
    const bool running = editor.IsRunInProgress();
    const bool paused = editor.IsPaused();
    wxWeakRef<wxTopLevelWindow> weak(&editor);

    // The caret on a line: a click at the line's start.
    const auto lineStart = [text](int line) {
        wxPoint point = text->PointFromPosition(text->PositionFromLine(line));
        point.x += 2;
        point.y += text->TextHeight(line) / 2;
        return point;
    };
    // Only lines on the screen: a scrolled text has its first lines above the control, where a
    // click would land on the toolbar.
    std::vector<int> shownLines;
    for (int shown = text->GetFirstVisibleLine(); shown < text->GetFirstVisibleLine() + std::clamp(text->LinesOnScreen(), 1, 6); ++shown) {
        const int line = text->DocLineFromVisible(shown);
        if (line >= text->GetLineCount() || (!shownLines.empty() && line <= shownLines.back()))
            break;
        shownLines.push_back(line);
    }
    for (const int line : shownLines) {
        actions.push_back({name + "click into line " + std::to_string(line + 1), session.ClickOn(text, lineStart(line))});
        const int marginLeft = text->GetMarginWidth(0);
        const wxPoint margin(marginLeft + text->GetMarginWidth(1) / 2, lineStart(line).y);
        if (text->GetMarginWidth(1) > 2)
            actions.push_back({name + "click the margin of line " + std::to_string(line + 1), session.ClickOn(text, margin)});
    }
    if (!running) {
        for (const char* line : kLines) {
            std::vector<WalkPhase> phases = session.ClickOn(text, lineStart(shownLines.front()));
            phases.push_back(session.Key("End", "ctrl"));
            phases.push_back(session.Type(std::string("\n") + line));
            std::string shown = line;
            for (char& c : shown)
                if (c == '\n')
                    c = '|';
            actions.push_back({name + "type \"" + shown + "\"", phases});
        }
        actions.push_back(KeyAction(session, "Script editor", "F5"));
        actions.push_back(KeyAction(session, "Script editor", "F9"));
    } else {
        actions.push_back(KeyAction(session, "Script editor", "F5", "shift"));
        if (paused) {
            actions.push_back(KeyAction(session, "Script editor", "F11"));
            actions.push_back(KeyAction(session, "Script editor", "F8"));
            actions.push_back(KeyAction(session, "Script editor", "F9"));
        }
    }
    // Debug Mode from the Build menu, its letter once the menu has the keyboard.
    if (!running) {
        actions.push_back({name + "Build > Debug Mode",
                           {{session.RawKey("b", "alt").act, MenuHasGrab}, session.RawKey("d"),
                            WalkSession::Until([] { return !AMenuIsOpen(); })}});
        actions.push_back({name + "Tools > Slider Helper",
                           {{session.RawKey("t", "alt").act, MenuHasGrab}, session.RawKey("s"),
                            WalkSession::Until([] { return !AMenuIsOpen(); })}});
    }
    for (int tab = 0; tab < editor.m_TabStrip->GetTabCount(); ++tab) {
        if (const auto point = TabPoint(*editor.m_TabStrip, tab))
            actions.push_back({name + "tab " + std::to_string(tab + 1), session.ClickOn(editor.m_TabStrip, *point)});
    }
    if (!running) {
        const std::wstring opened = session.folder + L"/walk.script";
        const std::wstring saved = session.folder + L"/saved.script";
        const auto open = [&](const std::string& label, std::optional<std::wstring> answer) {
            WalkPhase press = session.Key("o", "ctrl");
            auto act = press.act;
            press.act = [&session, answer, act] {
                session.ExpectChooser(answer);
                act();
            };
            actions.push_back({name + label, {press}});
        };
        open("Ctrl+O, walk.script chosen", opened);
        open("Ctrl+O, chooser cancelled", std::nullopt);
        // Saved under its name typed whole or without its extension: the second save of either
        // replaces the file.
        for (const std::wstring& typed : {saved, saved.substr(0, saved.rfind(L'.'))}) {
            const ChooserSave save = SaveThroughChooser(session, typed, saved);
            WalkPhase press = session.Key("s", "ctrl");
            press.act = [before = save.before, act = press.act] {
                before();
                act();
            };
            actions.push_back({name + "Ctrl+S, " + FileName(typed) + " typed", {press}, save.done});
        }
    }
    {
        std::vector<WalkPhase> phases = session.ClickOn(text, lineStart(shownLines.front()));
        phases.push_back(session.Key("Escape"));
        actions.push_back({name + "Esc in the text", phases});
    }
    actions.push_back(KeyAction(session, "Script editor", "Escape"));
    // A close during a run only stops the run; the next one ends the editor.
    const auto closed = [weak, running] { return !weak || WindowNest::Top() != weak.get() || (running && !static_cast<CScriptEditor*>(weak.get())->IsRunInProgress()); };
    WalkAction closeBox {name + "close box", {{[weak] {
                                                   if (weak)
                                                       testsupport::CloseFromTheWindowManager(weak.get());
                                               },
                                               {}},
                                              WalkSession::Until(closed)}};
    // A run holds Cancel back: a walk that ends during one leaves through the close box, which
    // stops the run, and then through Cancel.
    closeBox.leaves = running;
    actions.push_back(std::move(closeBox));
    actions.push_back({name + "Alt+F4", {session.RawKey("F4", "alt"), WalkSession::Until(closed)}});
    if (editor.m_btnRun->IsShownOnScreen() && editor.m_btnRun->IsEnabled())
        actions.push_back({name + "Run", session.ClickOn(editor.m_btnRun)});
    if (editor.m_btnOk->IsShownOnScreen() && editor.m_btnOk->IsEnabled())
        actions.push_back({name + "OK", session.ClickOn(editor.m_btnOk)});
    if (editor.m_btnCancel->IsShownOnScreen() && editor.m_btnCancel->IsEnabled()) {
        WalkAction cancel {name + "Cancel", session.ClickOn(editor.m_btnCancel)};
        cancel.phases.push_back(WalkSession::Until(closed));
        cancel.leaves = true;
        actions.push_back(std::move(cancel));
    }
    return actions;
}
