// A message box answered in a test once its text has been checked.
#pragma once

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

// A message box whose text is checked before it is answered. Given a flag, it sets it once
// answered, so that a test can wait for the box.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(const wxString& text, int answer, bool* shown = nullptr)
        : m_text(text), m_answer(answer), m_shown(shown)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), m_text);
        if (m_shown)
            *m_shown = true;
        return m_answer;
    }

private:
    wxString m_text;
    int m_answer;
    bool* m_shown;
};
