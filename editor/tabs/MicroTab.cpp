#include "editor/tabs/MicroTab.h"

#include "platform/ui/DialogUnits.h"
#include "ui/controls/DcDrawing.h"
#include "ui/controls/MemDC2.h"
#include "ui/controls/PlaceholderRect.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(CMicroTab, wxWindow)
    EVT_PAINT(CMicroTab::OnPaint)
    EVT_LEFT_DOWN(CMicroTab::OnLeftDown)
    EVT_LEFT_DCLICK(CMicroTab::OnLeftDown)
    EVT_LEFT_UP(CMicroTab::OnLeftUp)
    EVT_MOTION(CMicroTab::OnMouseMove)
    EVT_LEAVE_WINDOW(CMicroTab::OnMouseLeave)
    EVT_MOUSE_CAPTURE_LOST(CMicroTab::OnCaptureLost)
wxEND_EVENT_TABLE()

namespace {

constexpr int FirstTabLeft = 5;
constexpr int TabTop = 5;
constexpr int LabelPadding = 20;
constexpr int WidthBeforePaint = 10;

uint32_t MapChannels(uint32_t colour, int (*channel)(int))
{
    uint32_t mapped = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        mapped |= static_cast<uint32_t>(channel((colour >> shift) & 0xFF)) << shift;
    return mapped;
}

// A tab's own colour when it is selected, and under the mouse.
uint32_t Darker(uint32_t colour)
{
    return MapChannels(colour, [](int value) { return static_cast<int>(value * 0.9); });
}
uint32_t Lighter(uint32_t colour)
{
    return MapChannels(colour, [](int value) { return std::min(255, static_cast<int>((value + 60) * 1.2)); });
}

uint32_t Blend(uint32_t a, int weightA, uint32_t b, int weightB)
{
    uint32_t blended = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int value = ((((a >> shift) & 0xFF) * weightA) + (((b >> shift) & 0xFF) * weightB)) / (weightA + weightB);
        blended |= static_cast<uint32_t>(value) << shift;
    }
    return blended;
}

}  // namespace

CMicroTab::CMicroTab()
    : m_clrCorner(ColorrefOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)))
{
}

int CMicroTab::CreateInPlace(wxWindow* placeholder, wxWindow* parent, wxWindow* alignTo)
{
    wxRect rect = PlaceholderRect(placeholder, parent);
    m_pNotifyWnd = parent;
    if (alignTo) {
        const int height = rect.height;
        rect.y = PlaceholderRect(alignTo, parent).y - height;
        rect.height = height;
    }
    m_nCommandId = ID_MICROTAB;
    // Painted whole on every paint, never erased first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The window takes an id of the toolkit's: command ids of this size are not window ids there.
    if (!Create(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE, "Output Window"))
        return -1;
    m_Font = platform::UiFont(platform::MenuFontHeight());
    Show();
    placeholder->Hide();
    return 1;
}

void CMicroTab::AddTab(const wxString& label, wxWindow* window)
{
    m_Windows.push_back(window);
    m_Labels.push_back(label);
    m_Widths.push_back(WidthBeforePaint);
    m_Enabled.push_back(true);
    m_TabColours.push_back(0);
}

void CMicroTab::EnableTab(int index, bool bEnable)
{
    if (index >= 0 && index < GetTabCount()) {
        if (m_Enabled[index] == bEnable)
            return;
        m_Enabled[index] = bEnable;
        if (index == m_nSelected)
            m_nSelected = -1;
    }
    Refresh();
}

void CMicroTab::SetTabColor(int index, uint32_t colour)
{
    if (index >= 0 && index < GetTabCount()) {
        if (m_TabColours[index] == colour)
            return;
        m_TabColours[index] = colour;
    }
    Refresh();
}

void CMicroTab::SelectTab(int index)
{
    if (index == m_nSelected)
        return;
    if (index < GetTabCount())
        m_nSelected = index;
    ShowTabWindows();
    m_nHover = -1;
    Refresh();
}

void CMicroTab::ShowTabWindows()
{
    if (m_nSelected < 0)
        return;
    for (int tab = 0; tab < GetTabCount(); ++tab) {
        if (m_Windows[tab])
            m_Windows[tab]->Show(tab == m_nSelected);
    }
}

int CMicroTab::HitTest(int x) const
{
    // The areas are where the tabs are drawn, from the first tab's left edge on.
    int right = FirstTabLeft;
    if (x < right)
        return -1;
    for (int tab = 0; tab < GetTabCount(); ++tab) {
        if (!m_Enabled[tab])
            continue;
        right += m_Widths[tab];
        if (x < right)
            return tab;
    }
    return -1;
}

void CMicroTab::Notify()
{
    if (!m_pNotifyWnd || m_nCommandId == 0)
        return;
    wxCommandEvent event(wxEVT_BUTTON, m_nCommandId);
    event.SetEventObject(this);
    m_pNotifyWnd->GetEventHandler()->ProcessEvent(event);
}

void CMicroTab::SetHover(int index)
{
    if (index == m_nHover)
        return;
    m_nHover = index;
    Refresh();
}

void CMicroTab::OnLeftDown(wxMouseEvent& event)
{
    if (GetTabCount() < 2) {
        m_nHover = -1;
        m_nSelected = GetTabCount() - 1;
        return;
    }
    const int tab = HitTest(event.GetX());
    if (tab >= 0) {
        m_nSelected = tab;
        m_nHover = tab;
        m_bButtonUp = false;
        ShowTabWindows();
        Notify();
        m_bPressed = true;
    }
    Refresh();
    if (!HasCapture())
        CaptureMouse();
    event.Skip();
}

void CMicroTab::OnLeftUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    m_bPressed = false;
    m_nHover = m_nSelected;
    Refresh();
    if (m_bNotifyOnButtonUp) {
        m_bButtonUp = true;
        Notify();
    }
    event.Skip();
}

void CMicroTab::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another window took the mouse before the release: the press is over, without a release
    // notification.
    m_bPressed = false;
    m_nHover = -1;
    Refresh();
}

void CMicroTab::OnMouseMove(wxMouseEvent& event)
{
    if (GetTabCount() < 2) {
        m_nHover = -1;
        return;
    }
    SetHover(HitTest(event.GetX()));
    event.Skip();
}

void CMicroTab::OnMouseLeave(wxMouseEvent& event)
{
    m_nHover = -1;
    Refresh();
    event.Skip();
}

void CMicroTab::OnPaint(wxPaintEvent&)
{
    wxPaintDC paint(this);
    CMemDC2 dc(paint, wxRect(GetClientSize()));
    PaintTo(dc);
}

void CMicroTab::PaintCorners(wxDC& dc, int right)
{
    const uint32_t blendA = Blend(m_clrCorner, 2, m_clrBack, 1);
    const uint32_t blendB = Blend(m_clrCorner, 1, m_clrBack, 2);
    const struct {
        int dx;
        int dy;
        uint32_t colour;
    } pattern[] = {
        {0, 0, m_clrCorner}, {1, 0, m_clrCorner}, {2, 0, m_clrCorner}, {0, 1, m_clrCorner}, {1, 1, m_clrCorner},
        {0, 2, m_clrCorner}, {3, 0, blendA},      {0, 3, blendA},      {4, 0, blendB},      {0, 4, blendB},
        {2, 1, blendB},      {1, 2, blendB},
    };
    for (const auto& pixel : pattern) {
        FillSolidRect(dc, wxRect(pixel.dx, pixel.dy, 1, 1), pixel.colour);
        FillSolidRect(dc, wxRect(right - 1 - pixel.dx, pixel.dy, 1, 1), pixel.colour);
    }
}

void CMicroTab::PaintTo(wxDC& dc)
{
    const wxSize client = GetClientSize();
    FillSolidRect(dc, wxRect(client), m_clrBack);
    if (m_bRoundCorners)
        PaintCorners(dc, client.x);
    dc.SetFont(m_Font);
    FillSolidRect(dc, wxRect(0, client.y - 2, client.x, 1), m_clrLine);

    int x = FirstTabLeft;
    for (int tab = 0; tab < GetTabCount(); ++tab) {
        if (!m_Enabled[tab]) {
            m_Widths[tab] = 0;
            continue;
        }
        const int width = SingleLineTextWidth(dc, m_Labels[tab]) + LabelPadding;
        m_Widths[tab] = width;
        wxRect fillRect(x, TabTop, width, client.y - TabTop);
        const wxRect textRect = fillRect;
        x += width;

        uint32_t fill = m_clrBack;
        uint32_t text = m_clrText;
        const uint32_t own = m_TabColours[tab];
        if (tab == m_nSelected) {
            fill = m_clrSelBack;
            text = m_clrSelText;
            if (own) {
                fill = Darker(own);
                text = m_clrColouredText;
            }
            // A one-pixel frame; the selected tab covers the bottom line.
            FillSolidRect(dc, fillRect, m_clrLine);
            fillRect.x += 1;
            fillRect.width -= 2;
            fillRect.y += 1;
            fillRect.height -= 1;
            if (m_bPressedLook && tab == m_nHover && !m_bPressed) {
                fill = m_clrPressedBack;
                text = m_clrColouredText;
            }
        } else if (tab == m_nHover && !m_bPressed) {
            fill = m_clrLine;
            text = m_clrHoverText;
            if (own) {
                fill = Lighter(own);
                text = m_clrColouredText;
            }
        } else {
            fillRect.height -= 2;  // the bottom line stays visible under a plain tab
            if (own) {
                fill = own;
                text = m_clrColouredText;
            }
        }
        FillSolidRect(dc, fillRect, fill);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(ColourOf(text));
        DrawSingleLineText(dc, m_Labels[tab], textRect, wxALIGN_CENTRE);
    }
}
