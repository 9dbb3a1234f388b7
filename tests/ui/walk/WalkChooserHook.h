// Answers the program's file choosers for a walk, as the action that opened one planned: a path
// or Cancel. A real chooser would wait long for a session bus that the test's X server lacks.
#pragma once

#include "tests/ui/walk/WalkInvariants.h"
#include "tests/ui/walk/WalkSession.h"

#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include <utility>

class WalkChooserHook final : public wxModalDialogHook {
public:
    explicit WalkChooserHook(WalkSession& session) : m_session(session) { Register(); }
    ~WalkChooserHook() override { Unregister(); }
    WalkChooserHook(const WalkChooserHook&) = delete;
    WalkChooserHook& operator=(const WalkChooserHook&) = delete;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* chooser = dynamic_cast<wxFileDialog*>(dialog);
        if (!chooser)
            return wxID_NONE;
        if (!std::exchange(m_session.chooserExpected, false)) {
            m_session.unexpectedChooser = chooser->GetMessage().ToStdString();
            return wxID_CANCEL;
        }
        const std::optional<std::wstring> answer = std::exchange(m_session.chooserAnswer, std::nullopt);
        if (!answer)
            return wxID_CANCEL;
        WalkLogWatch::ExpectChooserListNoise(true);
        chooser->SetPath(*answer);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    WalkSession& m_session;
};
