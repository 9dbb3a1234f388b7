// The owner-drawn list of the program's windows: rows of up to five texts in fixed-width
// columns, each row with a background colour of its own, grid lines, optional row numbers or
// images, header rows ("#H#") and grey rows ("#@#"). Row indices are insertion order.
// Selection and double-clicks arrive as wxEVT_LISTBOX and wxEVT_LISTBOX_DCLICK.
#pragma once

#include <wx/imaglist.h>
#include <wx/vlbox.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr const wchar_t* GRID_HEADER_ROW_MARK = L"#H#";
inline constexpr const wchar_t* GRID_GREY_ROW_MARK = L"#@#";

// One row. Colours are 0x00BBGGRR; a colour of 0 means the row has none of its own.
struct CGridRowData {
    int image = -1;  // index into the list's images; negative = none
    std::wstring text1;
    std::wstring text2;
    std::wstring text3;
    std::wstring text4;
    std::wstring text5;  // never drawn: the owner's data
    uint32_t colour = 0;
    uint32_t colour2 = 0;  // background of the column-2 cell
    int indent = 0;        // the row is drawn 20 pixels further right
};

class CGridListBox : public wxVListBox {
public:
    static constexpr int MaxColumns = 10;

    CGridListBox(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style = 0);
    ~CGridListBox() override;

    // The colours and font the list paints with.
    wxVisualAttributes GetDefaultAttributes() const override;

    int AddRow(int image, uint32_t colour, const std::wstring& text1, const std::wstring& text2,
               const std::wstring& text3, const std::wstring& text4, const std::wstring& text5, int indent);
    // Removes every row with its record.
    virtual void ResetContent();
    // Rows added between these two count into the list (its scroll range, its selection) at
    // the end only: setting the scroll range is most of the cost of adding a row.
    void BeginFill() { m_filling = true; }
    void EndFill();
    // Frees the record of every row and leaves the rows, which then draw nothing.
    void DeleteRowData();

    // A row's text, or "" for a bad index (-1 included) or a row without a record.
    std::wstring GetRowText1(int row) const;
    std::wstring GetRowText2(int row) const;
    std::wstring GetRowText3(int row) const;
    std::wstring GetRowText5(int row) const;
    void SetRowColour2(int row, uint32_t colour2);

    int GetCount() const { return static_cast<int>(m_rows.size()); }

    // Paints the whole client area as the window shows it.
    void PaintTo(wxDC& dc) const;

    // The width a column needs to show the text whole in one of its cells.
    int CellWidthFor(const std::wstring& text) const;
    // Widens each column to the widest of its texts. A list made with wxHSCROLL whose columns
    // are wider than it scrolls sideways to them.
    void WidenColumnsToTexts();
    // How far the list is scrolled sideways, in pixels.
    int GetSidewaysScroll() const { return m_nScrollX; }
    // The texts of the row that the list does not show whole where they stand now (cut by their
    // cell or by the list's edges), one a line; empty when it shows them all. The row's tool tip
    // shows them while the pointer is over it.
    wxString CutTexts(int row);

    // Settings owners change directly after construction, before the first paint.
    int columnCount = 4;
    int columnWidth[MaxColumns] = {18, 400, 200, 20, 100, 100, 100, 100, 100, 100};
    int clickedColumn = 0;    // column under the last left click
    wxImageList imageList;    // the owner creates it ...
    int hasImages = 0;        // ... and stores here whether that worked
    int selectionFrame = 1;   // frame a selected coloured row
    int rowHeight;            // height of every row
    int greyed = 0;           // the one-row header strip above a list
    int shortenBrackets = 0;  // column-2 texts with "[...]" end in a "..." box
    int rowNumbers = 0;       // column 0 shows the 1-based row number

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override;
    wxCoord OnMeasureItem(size_t row) const override;

private:
    class SidewaysScroll;

    const CGridRowData* Row(int row) const;
    std::wstring RowText(int row, std::wstring CGridRowData::*text) const;
    void DrawItem(wxDC& dc, const wxRect& itemRect, int row, bool selected) const;
    void DrawRowImage(wxDC& dc, const wxRect& rect, int image) const;
    void DrawCellText(wxDC& dc, const std::wstring& text, const wxRect& rect, int column) const;
    // Where a cell's text is drawn (and cut) in the row's rectangle; column -1 is the whole row
    // of a header row.
    wxRect CellTextRect(const wxRect& rect, int column) const;
    // The rows' span: as wide as the columns or the list, shifted by the sideways scroll.
    wxRect RowsRect() const;
    void DrawGridLines(wxDC& dc, const wxRect& rect) const;
    int ColumnsWidth(int count) const;

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void ShowRowToolTip(int row);
    void UpdateSidewaysScrollbar();
    void ScrollSideways(const wxScrollWinEvent& event);

    std::vector<std::unique_ptr<CGridRowData>> m_rows;  // a null entry is a row without a record
    bool m_filling = false;  // rows added now count into the list at EndFill
    int m_nScrollX = 0;
    SidewaysScroll* m_pSidewaysScroll = nullptr;  // pushed on the window's handlers; popped and deleted with it

    wxDECLARE_EVENT_TABLE();
};
