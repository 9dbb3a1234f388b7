// The language catalogue beside the text: filled once, and a double click inserts an entry's
// example (or its syntax) at the caret.
#include "editor/window/ScriptEditor.h"

#include "editor/catalogue/LanguageCatalogue.h"
#include "editor/text/ScriptTextCtrl.h"
#include "ui/controls/GridListBox.h"

void CScriptEditor::FillLanguageCatalogue()
{
    for (const CatalogueGroup& group : LanguageCatalogue()) {
        m_CatalogueList->AddRow(-1, CATALOGUE_HEADER_COLOR, GRID_HEADER_ROW_MARK, group.title, L"", L"", L"", 0);
        for (const CatalogueEntry& entry : group.entries)
            m_CatalogueList->AddRow(-1, group.colour, entry.syntax, entry.description, entry.example, L"", L"", 0);
    }
    m_CatalogueList->WidenColumnsToTexts();
}

void CScriptEditor::OnCatalogueDblClk(wxCommandEvent&) { InsertCatalogueEntry(m_CatalogueList->GetSelection()); }

void CScriptEditor::InsertCatalogueEntry(int row)
{
    // The text of a run in progress is the text it compiled: it stays as it is.
    if (m_bInRun)
        return;
    const std::wstring syntax = m_CatalogueList->GetRowText1(row);
    if (syntax.empty() || syntax == GRID_HEADER_ROW_MARK)
        return;
    const std::wstring example = m_CatalogueList->GetRowText3(row);
    m_pEditCtrl->AddText(example.empty() ? syntax : example);
}
