#include "ui/controls/GridListBox.h"

#include "platform/ui/DialogUnits.h"
#include "ui/controls/DcDrawing.h"
#include "ui/controls/MemDC2.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(CGridListBox, wxVListBox)
    EVT_PAINT(CGridListBox::OnPaint)
    EVT_LEFT_DOWN(CGridListBox::OnLeftDown)
    EVT_MOTION(CGridListBox::OnMotion)
    EVT_LEAVE_WINDOW(CGridListBox::OnLeave)
wxEND_EVENT_TABLE()

namespace {

constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Black = 0x000000;
constexpr uint32_t SelectedFill = 0xE99856;
constexpr uint32_t GreyRowText = 0xAAAAAA;
constexpr uint32_t GreyedFill = 0xC8C8C8;
constexpr uint32_t GridLine = 0xC0C0C0;
constexpr uint32_t GreyedGridLine = 0x808080;
constexpr uint32_t ShortenedBoxFill = 0xD3BEB5;
constexpr uint32_t BracketMarkText = 0xFFC59D;
constexpr int IndentWidth = 20;
constexpr int ImageHeight = 18;
constexpr int ShortenedBoxWidth = 20;
constexpr int BracketMarkShift = 14;
constexpr int kCellInsets = 5 + 5;  // room left of a cell's text and after it

uint32_t MapChannels(uint32_t colour, int (*change)(int channel))
{
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        result |= static_cast<uint32_t>(change((colour >> shift) & 0xFF)) << shift;
    return result;
}

uint32_t Darken(uint32_t colour)
{
    return MapChannels(colour, [](int channel) { return std::max(channel - 30, 0); });
}

uint32_t Lighten(uint32_t colour)
{
    return MapChannels(colour, [](int channel) { return std::min(channel + 40, 255); });
}

uint32_t Blend(uint32_t colour2, uint32_t colour)
{
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        result |= ((((colour2 >> shift) & 0xFF) + ((colour >> shift) & 0xFF) + 1) / 2) << shift;
    return result;
}

// The row's rectangle, moved right when the row is indented.
wxRect Indented(const wxRect& rect, const CGridRowData& data)
{
    return data.indent ? wxRect(rect.x + IndentWidth, rect.y, rect.width - IndentWidth, rect.height) : rect;
}

bool IsLight(uint32_t colour)
{
    return ((colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF)) / 3 > 127;
}

}  // namespace

// Takes the sideways scroll events before the list's vertical scrolling sees them: it handles
// one direction only and takes any other for a fault.
class CGridListBox::SidewaysScroll final : public wxEvtHandler {
public:
    explicit SidewaysScroll(CGridListBox& list) : m_list(list) {}

    bool ProcessEvent(wxEvent& event) override
    {
        if (auto* scroll = dynamic_cast<wxScrollWinEvent*>(&event); scroll && scroll->GetOrientation() == wxHORIZONTAL) {
            m_list.ScrollSideways(*scroll);
            return true;
        }
        return GetNextHandler() && GetNextHandler()->ProcessEvent(event);
    }

private:
    CGridListBox& m_list;
};

CGridListBox::CGridListBox(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : rowHeight(static_cast<int>(platform::MenuFontHeight() * 1.5 - 1.0))
{
    // Made here, not by the base's constructor, so that the window asks this class for its
    // default look while it is made.
    Create(parent, id, position, size, style);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(platform::DialogFont());
    if (HasFlag(wxHSCROLL)) {
        m_pSidewaysScroll = new SidewaysScroll(*this);
        PushEventHandler(m_pSidewaysScroll);
    }
}

wxVisualAttributes CGridListBox::GetDefaultAttributes() const
{
    // The list paints every pixel of its rows itself. The base would ask the theme for a list
    // box's look, which makes the toolkit set up its tree view first: tens of milliseconds at
    // the program's start for colours that never show.
    wxVisualAttributes look;
    look.font = platform::DialogFont();
    look.colFg = ColourOf(Black);
    look.colBg = ColourOf(White);
    return look;
}

CGridListBox::~CGridListBox()
{
    if (m_pSidewaysScroll)
        PopEventHandler(true);
}

int CGridListBox::CellWidthFor(const std::wstring& text) const
{
    wxClientDC dc(const_cast<CGridListBox*>(this));
    dc.SetFont(GetFont());
    return SingleLineTextWidth(dc, text) + kCellInsets;
}

void CGridListBox::WidenColumnsToTexts()
{
    const auto widen = [&](int column, const std::wstring& text) {
        if (column >= MaxColumns || text.empty())
            return;
        columnWidth[column] = std::max(columnWidth[column], CellWidthFor(text));
    };
    for (const auto& row : m_rows) {
        if (!row || row->text1 == GRID_HEADER_ROW_MARK)
            continue;
        widen(1, row->text1);
        widen(2, row->text2);
        widen(3, row->text3);
        widen(4, row->text4);
    }
    Refresh();
}

void CGridListBox::UpdateSidewaysScrollbar()
{
    if (!m_pSidewaysScroll)
        return;
    const int width = ColumnsWidth(columnCount) + 1;
    const int visible = GetClientSize().x;
    const int range = width > visible ? width : 0;
    m_nScrollX = std::clamp(m_nScrollX, 0, std::max(0, width - visible));
    if (GetScrollRange(wxHORIZONTAL) != range || GetScrollThumb(wxHORIZONTAL) != visible ||
        GetScrollPos(wxHORIZONTAL) != m_nScrollX)
        SetScrollbar(wxHORIZONTAL, m_nScrollX, visible, range);
}

void CGridListBox::ScrollSideways(const wxScrollWinEvent& event)
{
    const int visible = GetClientSize().x;
    const int last = std::max(0, ColumnsWidth(columnCount) + 1 - visible);
    const wxEventType type = event.GetEventType();
    int position = m_nScrollX;
    if (type == wxEVT_SCROLLWIN_TOP)
        position = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        position = last;
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        position -= rowHeight;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        position += rowHeight;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        position -= visible;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        position += visible;
    else
        position = event.GetPosition();
    position = std::clamp(position, 0, last);
    if (position == m_nScrollX)
        return;
    m_nScrollX = position;
    SetScrollPos(wxHORIZONTAL, m_nScrollX);
    Refresh();
}

int CGridListBox::AddRow(int image, uint32_t colour, const std::wstring& text1, const std::wstring& text2,
                         const std::wstring& text3, const std::wstring& text4, const std::wstring& text5, int indent)
{
    m_rows.push_back(std::make_unique<CGridRowData>(
        CGridRowData {image, text1, text2, text3, text4, text5, colour, colour, indent}));
    if (!m_filling)
        SetItemCount(m_rows.size());
    return static_cast<int>(m_rows.size()) - 1;
}

void CGridListBox::EndFill()
{
    m_filling = false;
    SetItemCount(m_rows.size());
}

void CGridListBox::ResetContent()
{
    DeleteRowData();
    m_rows.clear();
    SetItemCount(0);
}

void CGridListBox::DeleteRowData()
{
    for (auto& row : m_rows)
        row.reset();
    Refresh();
}

const CGridRowData* CGridListBox::Row(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    return m_rows[row].get();
}

std::wstring CGridListBox::RowText(int row, std::wstring CGridRowData::*text) const
{
    const CGridRowData* data = Row(row);
    return data ? data->*text : std::wstring();
}

std::wstring CGridListBox::GetRowText1(int row) const
{
    return RowText(row, &CGridRowData::text1);
}

std::wstring CGridListBox::GetRowText2(int row) const
{
    return RowText(row, &CGridRowData::text2);
}

std::wstring CGridListBox::GetRowText3(int row) const
{
    return RowText(row, &CGridRowData::text3);
}

std::wstring CGridListBox::GetRowText5(int row) const
{
    return RowText(row, &CGridRowData::text5);
}

void CGridListBox::SetRowColour2(int row, uint32_t colour2)
{
    if (Row(row)) {
        m_rows[row]->colour2 = colour2;
        RefreshRow(row);
    }
}

wxCoord CGridListBox::OnMeasureItem(size_t) const
{
    return rowHeight;
}

void CGridListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const
{
    DrawItem(dc, rect, static_cast<int>(row), IsSelected(row));
}

int CGridListBox::ColumnsWidth(int count) const
{
    int width = 0;
    for (int column = 0; column < std::min(count, MaxColumns); ++column)
        width += columnWidth[column];
    return width;
}

void CGridListBox::OnPaint(wxPaintEvent&)
{
    UpdateSidewaysScrollbar();
    wxPaintDC paint(this);
    CMemDC2 dc(paint, GetClientRect());
    PaintTo(dc);
}

void CGridListBox::PaintTo(wxDC& dc) const
{
    const wxRect client(GetClientSize());
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxRect rows = RowsRect();
    // The background carries the column lines on below the last row.
    FillSolidRect(dc, client, White);
    DrawGridLines(dc, rows);

    int top = 0;
    for (size_t row = GetVisibleBegin(); row < GetVisibleEnd() && top < client.height; ++row) {
        DrawItem(dc, wxRect(rows.x, top, rows.width, rowHeight), static_cast<int>(row), IsSelected(row));
        top += rowHeight;
    }
}

void CGridListBox::DrawItem(wxDC& dc, const wxRect& itemRect, int row, bool selected) const
{
    const CGridRowData* data = Row(row);
    if (!data)
        return;

    const wxRect rect = Indented(itemRect, *data);
    const uint32_t colour = data->colour;
    const bool headerRow = data->text1 == GRID_HEADER_ROW_MARK;
    const bool greyRow = data->text1 == GRID_GREY_ROW_MARK;

    uint32_t textColour = Black;
    if (selected && colour != 0) {
        FillSolidRect(dc, rect, Darken(colour));
    } else if (selected) {
        FillSolidRect(dc, rect, SelectedFill);
        textColour = White;
    } else {
        FillSolidRect(dc, rect, colour != 0 ? colour : White);
    }
    if (colour != 0)
        textColour = IsLight(colour) ? Black : White;

    if (colour != 0 && data->colour2 != colour && columnCount > 3) {
        // This cell keeps its place when the row is indented.
        const wxRect cell(itemRect.x + columnWidth[0] + columnWidth[1], itemRect.y, columnWidth[2], itemRect.height);
        FillSolidRect(dc, cell, selected ? Darken(data->colour2) : Blend(data->colour2, colour));
    }
    if (greyRow)
        textColour = GreyRowText;

    if (selected && colour != 0 && !headerRow && selectionFrame) {
        wxRect frame(rect.x, rect.y, rect.width, rect.height - 1);
        Draw3dRect(dc, frame, Black, Black);
        frame.Deflate(1);
        Draw3dRect(dc, frame, Lighten(colour), Lighten(colour));
    }
    if (greyed) {
        FillSolidRect(dc, rect, GreyedFill);
        textColour = Black;
    }
    if (!headerRow)
        DrawGridLines(dc, rect);

    dc.SetTextForeground(ColourOf(textColour));
    if (headerRow) {
        DrawCellText(dc, data->text2, rect, -1);
        return;
    }
    if (data->image >= 0) {
        if (hasImages)
            DrawRowImage(dc, rect, data->image);
    } else if (rowNumbers) {
        DrawCellText(dc, std::to_wstring(row + 1), rect, 0);
    }
    if (!greyRow)
        DrawCellText(dc, data->text1, rect, 1);
    DrawCellText(dc, data->text2, rect, 2);
    DrawCellText(dc, data->text3, rect, 3);
    if (!data->text4.empty() && columnCount > 4)
        DrawCellText(dc, data->text4, rect, 4);
}

void CGridListBox::DrawRowImage(wxDC& dc, const wxRect& rect, int image) const
{
    const wxBitmap bitmap = imageList.GetBitmap(image);
    if (!bitmap.IsOk())
        return;
    int top = rect.y;
    if (bitmap.GetHeight() < ImageHeight)
        top += (ImageHeight - bitmap.GetHeight()) / 2;
    wxDCClipper clip(dc, wxRect(rect.x, rect.y, rect.width, std::min(rect.height, ImageHeight)));
    dc.DrawBitmap(bitmap, rect.x, top, true);
}

void CGridListBox::DrawCellText(wxDC& dc, const std::wstring& text, const wxRect& rect, int column) const
{
    if (text.empty())
        return;
    const wxRect textRect = CellTextRect(rect, column);
    if (column == -1) {
        DrawSingleLineText(dc, text, textRect, wxALIGN_LEFT | wxALIGN_TOP);
        return;
    }

    // "Name [...] more" shows as "Name" with a "..." box at the cell's end; a text that opens
    // with a bracket stays whole.
    std::wstring shown = text;
    bool shortened = false;
    if (column == 2 && shortenBrackets) {
        const size_t mark = text.find(L"[...]");
        if (mark != std::wstring::npos && mark > 0) {
            const size_t bracket = text.find(L'[');
            if (bracket != 0)
                shown = text.substr(0, bracket);
            shortened = true;
        }
    }

    const int alignment = column == 0 && rowNumbers ? wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP : wxALIGN_LEFT | wxALIGN_TOP;
    DrawSingleLineText(dc, shown, textRect, alignment);
    if (!shortened)
        return;

    const int textEnd = textRect.x + SingleLineTextWidth(dc, shown);
    const wxRect box(textRect.GetRight() + 1 - ShortenedBoxWidth, textRect.y, ShortenedBoxWidth, textRect.height);
    FillSolidRect(dc, box, ShortenedBoxFill);
    DrawSingleLineText(dc, L"...", box, wxALIGN_CENTRE);
    if (textEnd < box.x - BracketMarkShift) {
        const wxColour previous = dc.GetTextForeground();
        dc.SetTextForeground(ColourOf(BracketMarkText));
        DrawSingleLineText(dc, L"[ ]", wxRect(box.x - BracketMarkShift, box.y, box.width, box.height),
                           wxALIGN_LEFT | wxALIGN_TOP);
        dc.SetTextForeground(previous);
    }
}

wxRect CGridListBox::CellTextRect(const wxRect& rect, int column) const
{
    if (column == -1)
        return wxRect(rect.x + 5, rect.y + 1, rect.width - 5, rect.height - 1);
    wxRect cell(rect.x, rect.y + 1, rect.width, rect.height - 1);
    if (column < columnCount) {
        cell.x = rect.x + ColumnsWidth(column);
        cell.width = ColumnsWidth(column + 1) - ColumnsWidth(column) + 1;
    }
    const int inset = cell.width > 30 ? 5 : 1;
    return wxRect(cell.x + inset, cell.y, cell.width - inset, cell.height);
}

wxRect CGridListBox::RowsRect() const
{
    const wxSize client = GetClientSize();
    return wxRect(-m_nScrollX, 0, std::max(client.x + m_nScrollX, ColumnsWidth(columnCount) + 1), client.y);
}

wxString CGridListBox::CutTexts(int row)
{
    const CGridRowData* data = Row(row);
    if (!data)
        return {};
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxRect rows = RowsRect();
    const wxRect rect = Indented(wxRect(rows.x, 0, rows.width, rowHeight), *data);
    const int clientWidth = GetClientSize().x;
    wxString cut;
    const auto add = [&](const std::wstring& text, int column) {
        if (text.empty())
            return;
        const wxRect room = CellTextRect(rect, column);
        const int end = room.x + SingleLineTextWidth(dc, text);
        const bool whole = text.find_first_of(L"\r\n") == std::wstring::npos && room.x >= 0 &&
                           end <= room.GetRight() + 1 && end <= clientWidth;
        if (!whole)
            cut += (cut.empty() ? L"" : L"\n") + wxString(text);
    };
    if (data->text1 == GRID_HEADER_ROW_MARK) {
        add(data->text2, -1);
        return cut;
    }
    if (data->text1 != GRID_GREY_ROW_MARK)
        add(data->text1, 1);
    add(data->text2, 2);
    add(data->text3, 3);
    if (columnCount > 4)
        add(data->text4, 4);
    return cut;
}

void CGridListBox::ShowRowToolTip(int row)
{
    const wxString tip = row == wxNOT_FOUND ? wxString() : CutTexts(row);
    if (tip == GetToolTipText())
        return;
    if (tip.empty()) {
        UnsetToolTip();
        return;
    }
    SetToolTip(tip);
    // The toolkit asks about a tool tip on the next motion only: the pointer that just came to
    // the row may rest there.
    gtk_widget_trigger_tooltip_query(static_cast<GtkWidget*>(GetHandle()));
}

void CGridListBox::OnMotion(wxMouseEvent& event)
{
    ShowRowToolTip(VirtualHitTest(event.GetY()));
    event.Skip();
}

void CGridListBox::OnLeave(wxMouseEvent& event)
{
    ShowRowToolTip(wxNOT_FOUND);
    event.Skip();
}

void CGridListBox::DrawGridLines(wxDC& dc, const wxRect& rect) const
{
    const uint32_t colour = greyed ? GreyedGridLine : GridLine;
    for (int column = 0; column < std::min(columnCount, MaxColumns); ++column) {
        const int x = rect.x + ColumnsWidth(column + 1);
        if (x < rect.GetRight() + 1)
            FillSolidRect(dc, wxRect(x, rect.y, 1, rect.height), colour);
    }
    if (!greyed)
        FillSolidRect(dc, wxRect(rect.x, rect.GetBottom(), rect.width, 1), colour);
}

void CGridListBox::OnLeftDown(wxMouseEvent& event)
{
    clickedColumn = columnCount - 1;
    for (int column = 0; column < std::min(columnCount, MaxColumns); ++column) {
        if (event.GetX() + m_nScrollX < ColumnsWidth(column + 1)) {
            clickedColumn = column;
            break;
        }
    }
    event.Skip();
}
