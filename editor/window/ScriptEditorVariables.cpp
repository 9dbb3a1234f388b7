// The variables view: the grid list filled from the interpreter's display rows, arrays opened
// and closed by clicks, and assignments typed into the box below it.
#include "editor/window/ScriptEditor.h"

#include "editor/variables/VariableRows.h"
#include "script/interpreter/Basic.h"
#include "ui/controls/GridListBox.h"

#include <wx/textctrl.h>

void CScriptEditor::FillVariableList(const std::wstring& arrayName)
{
    std::vector<std::wstring> display;
    // While a macro run still holds the interpreter its variables are not the editor's to read.
    if (m_bHoldsInterpreter) {
        if (!arrayName.empty())
            display.push_back(arrayName);
        // Paused inside a function call, the view shows that call's variables.
        m_pBasic->FillActiveVariableDisplay(&display);
    }
    m_VariableList->ResetContent();
    for (const VariableViewRow& row : BuildVariableViewRows(display)) {
        const int index = m_VariableList->AddRow(-1, row.colour, row.type, row.name, row.value, L"", L"", 0);
        if (row.nameColour)
            m_VariableList->SetRowColour2(index, row.nameColour);
    }
    m_VariableList->Refresh();
}

void CScriptEditor::OnVariableSelChange(wxCommandEvent&)
{
    const int row = m_VariableList->GetSelection();
    const std::wstring name = m_VariableList->GetRowText2(row);
    if (m_VariableList->clickedColumn == 2 && IsArraySummaryName(name)) {
        FillVariableList(name);
        return;
    }
    const std::wstring text = AssignmentTextForRow(name, m_VariableList->GetRowText3(row));
    // Put in as text the program wrote: only what the user then types is assigned.
    if (!text.empty())
        m_AssignEdit->ChangeValue(text);
}

void CScriptEditor::OnVariableDblClk(wxCommandEvent&)
{
    const std::wstring name = m_VariableList->GetRowText2(m_VariableList->GetSelection());
    if (IsArraySummaryName(name))
        FillVariableList(name);
    else if (IsArrayItemName(name))
        FillVariableList(L"");
}

void CScriptEditor::AssignVariableFromEdit()
{
    // A row's text is shortened and escaped for display: sent back untouched, it would write a
    // damaged copy of the value. Only a text the user changed is assigned, and never while a run
    // goes on: the run may be walking its variables while it lets the window in.
    if (!m_bHoldsInterpreter || m_bInRun || !m_AssignEdit->IsModified())
        return;
    const auto assignment = ParseVariableAssignment(m_AssignEdit->GetValue().ToStdWstring());
    if (!assignment)
        return;
    // Paused inside a function, the names the view shows are that function's.
    if (InnermostCall(*m_pBasic).SetVariableFromText(assignment->name, assignment->value)) {
        m_AssignEdit->DiscardEdits();
        FillVariableList(L"");
    }
}
