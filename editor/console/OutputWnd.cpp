#include "editor/console/OutputWnd.h"

#include "editor/console/OutputColorCode.h"
#include "platform/files/TextEncoding.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/WxClipboard.h"
#include "ui/controls/DcDrawing.h"
#include "ui/controls/MemDC2.h"
#include "ui/controls/PlaceholderRect.h"

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(COutputWnd, wxWindow)
    EVT_PAINT(COutputWnd::OnPaint)
    EVT_SCROLLWIN(COutputWnd::OnScroll)
    EVT_SIZE(COutputWnd::OnSize)
    EVT_LEFT_DOWN(COutputWnd::OnLeftDown)
wxEND_EVENT_TABLE()

namespace {

constexpr uint32_t SelectedLineColour = 0x7B5229;
constexpr uint32_t EndCursorColour = 0xA15F49;
constexpr int TextLeft = 4;
// A line is wrapped only when it comes within this many pixels of the right edge.
constexpr int WrapMargin = 40;

}  // namespace

COutputWnd::COutputWnd() = default;

int COutputWnd::CreateInPlace(wxWindow* placeholder, wxWindow* parent)
{
    const wxRect rect = PlaceholderRect(placeholder, parent);
    // The background is painted whole on every paint, never erased first: no flicker while a
    // script prints in a loop.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!Create(parent, IDC_OUTPUT_WINDOW, rect.GetPosition(), rect.GetSize(), wxVSCROLL | wxCLIP_CHILDREN,
                "Output Window"))
        return -1;
    InitFont();
    SetCursor(wxCursor(wxCURSOR_ARROW));
    SetScrollbar(wxHORIZONTAL, 0, 0, 0);
    UpdateScrollRange();
    Show();
    placeholder->Hide();
    return 1;
}

void COutputWnd::InitFont()
{
    m_Font = platform::UiFont(platform::MenuFontHeight());
    wxClientDC dc(this);
    dc.SetFont(m_Font);
    m_nLineHeight = std::max(1, dc.GetCharHeight());
}

bool COutputWnd::IsAlive() const { return !IsBeingDeleted() && GetHandle() != nullptr; }

bool COutputWnd::IsTooWide(const std::wstring& line)
{
    if (!GetHandle())
        return false;
    wxClientDC dc(this);
    dc.SetFont(m_Font);
    return dc.GetTextExtent(wxString(line)).x > GetClientSize().x - WrapMargin;
}

void COutputWnd::AddText(std::wstring text, bool bEndLine)
{
    m_nSelectedLine = -1;
    m_Lines.AddText(text, !m_bLineComplete, [this](const std::wstring& line) { return IsTooWide(line); });
    m_bLineComplete = bEndLine;
    // Always to the newest output, even when the user had scrolled up.
    m_nBottomLine = m_Lines.Count() - 1;
    if (GetHandle()) {
        UpdateScrollRange();
        Refresh();
    }
}

void COutputWnd::SetStatusText(std::wstring text)
{
    m_strStatus = std::move(text);
    if (GetHandle())
        Refresh();
}

void COutputWnd::ClearStatusText()
{
    if (m_strStatus.empty())
        return;
    m_strStatus.clear();
    if (GetHandle())
        Refresh();
}

void COutputWnd::Clear()
{
    m_Lines.Clear();
    m_nBottomLine = -1;
    if (GetHandle()) {
        UpdateScrollRange();
        Refresh();
    }
}

std::wstring COutputWnd::GetAllText() const
{
    std::wstring text;
    for (const std::wstring& line : m_Lines.Lines()) {
        text += PlainOutputLine(line);
        text += L"\r\n";
    }
    return text;
}

void COutputWnd::CopySelectedLine()
{
    if (m_nSelectedLine >= 0 && m_nSelectedLine < m_Lines.Count())
        CopyToClipboard(PlainOutputLine(m_Lines.Lines()[m_nSelectedLine]));
}

void COutputWnd::CopyAll() { CopyToClipboard(GetAllText()); }

void COutputWnd::CopyToClipboard(const std::wstring& text)
{
    if (text.empty())
        return;
    platform::WxClipboard().SetText(platform::WideToNarrow(text));
}

void COutputWnd::UpdateScrollRange()
{
    // One scroll position per line: the position is the bottom line. Once the console is full
    // neither changes while a script prints, and the toolkit is not asked again.
    const int position = std::max(m_nBottomLine, 0);
    if (position == m_nScrollPosition && m_Lines.Count() == m_nScrollRange)
        return;
    m_nScrollPosition = position;
    m_nScrollRange = m_Lines.Count();
    SetScrollbar(wxVERTICAL, position, 1, m_nScrollRange);
}

void COutputWnd::SetBottomLine(int line)
{
    m_nBottomLine = std::clamp(line, -1, m_Lines.Count() - 1);
    m_nScrollPosition = std::max(m_nBottomLine, 0);
    SetScrollPos(wxVERTICAL, m_nScrollPosition);
    Refresh();
}

void COutputWnd::OnScroll(wxScrollWinEvent& event)
{
    const wxEventType type = event.GetEventType();
    // A page step moves one line, like a line step.
    if (type == wxEVT_SCROLLWIN_LINEUP || type == wxEVT_SCROLLWIN_PAGEUP) {
        if (m_nBottomLine > 0)
            SetBottomLine(m_nBottomLine - 1);
    } else if (type == wxEVT_SCROLLWIN_LINEDOWN || type == wxEVT_SCROLLWIN_PAGEDOWN) {
        if (m_nBottomLine < m_Lines.Count() - 1)
            SetBottomLine(m_nBottomLine + 1);
    } else if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE) {
        SetBottomLine(event.GetPosition());
    } else if (type == wxEVT_SCROLLWIN_TOP) {
        SetBottomLine(m_Lines.Count() > 0 ? 0 : -1);
    } else if (type == wxEVT_SCROLLWIN_BOTTOM) {
        SetBottomLine(m_Lines.Count() - 1);
    }
}

void COutputWnd::OnSize(wxSizeEvent& event)
{
    m_nScrollRange = -1;
    UpdateScrollRange();
    Refresh();
    event.Skip();
}

void COutputWnd::OnLeftDown(wxMouseEvent& event)
{
    m_nSelectedLine = -1;
    const int y = event.GetY();
    if (y < m_nHitTestY + m_nLineHeight) {
        // Upwards from the line recorded at the last paint; a click on a line's topmost pixel
        // row counts for the line above, as the tops are compared with "less than".
        int top = m_nHitTestY;
        int index = m_nHitTestLine;
        const int steps = (m_nHitTestY + m_nLineHeight) / m_nLineHeight + 1;
        for (int step = 0; step < steps && index >= 0; ++step, top -= m_nLineHeight, --index) {
            if (top < y) {
                m_nSelectedLine = index;
                break;
            }
        }
    }
    Refresh();
    event.Skip();
}

void COutputWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC paint(this);
    CMemDC2 dc(paint, wxRect(GetClientSize()));
    PaintTo(dc);
}

void COutputWnd::PaintTo(wxDC& dc)
{
    const wxSize client = GetClientSize();
    FillSolidRect(dc, wxRect(client), m_crBackground);
    if (m_nBottomLine == -1)
        return;
    dc.SetFont(m_Font);
    const int count = m_Lines.Count();
    const int status = m_strStatus.empty() ? 0 : 1;
    int index = m_nBottomLine + status;
    int y = client.y;
    if (count + status < client.y / m_nLineHeight) {
        // Everything fits: drawn from the top down instead of from the bottom up.
        index = count + status - 1;
        y = (count + status) * m_nLineHeight;
    }
    for (bool first = true; index >= 0; --index, first = false) {
        if (y < 0)
            break;
        y -= m_nLineHeight;
        const std::wstring* text = nullptr;
        static const std::wstring empty;
        if (first && status)
            text = &m_strStatus;
        else
            text = index < count ? &m_Lines.Lines()[index] : &empty;
        const int endX = DrawColoredLine(dc, *text, TextLeft, y, index == m_nSelectedLine);
        if (index == count - 1 && m_bCursorOn)
            FillSolidRect(dc, wxRect(endX + 4, y, 8, m_nLineHeight), EndCursorColour);
        if (index == m_nBottomLine + status) {
            m_nHitTestY = y;
            m_nHitTestLine = index;
        }
    }
}

int COutputWnd::DrawColoredLine(wxDC& dc, const std::wstring& text, int x, int y, bool selected)
{
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextForeground(ColourOf(OUTPUT_PALETTE[m_nDefaultColor]));
    dc.SetTextBackground(ColourOf(m_crBackground));
    if (selected) {
        FillSolidRect(dc, wxRect(0, y, GetClientSize().x, m_nLineHeight), SelectedLineColour);
        dc.SetTextBackground(ColourOf(SelectedLineColour));
    }
    std::wstring_view rest(text);
    for (;;) {
        const size_t bel = rest.find(OUTPUT_COLOR_ESCAPE);
        const std::wstring_view part = rest.substr(0, bel);
        if (!part.empty()) {
            const wxString partText(part.data(), part.size());
            dc.DrawText(partText, x, y);
            x += dc.GetTextExtent(partText).x;
        }
        if (bel == std::wstring_view::npos)
            return x;
        rest.remove_prefix(bel);
        const OutputColorCode code = ParseColorCode(rest);
        rest.remove_prefix(std::min(code.length, rest.size()));
        if (code.foreground >= 0)
            dc.SetTextForeground(ColourOf(OUTPUT_PALETTE[code.foreground]));
        if (code.background >= 0)
            dc.SetTextBackground(ColourOf(OUTPUT_PALETTE[code.background]));
        if (selected)
            dc.SetTextBackground(ColourOf(SelectedLineColour));
    }
}
