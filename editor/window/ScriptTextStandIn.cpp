#include "editor/window/ScriptTextStandIn.h"

namespace {

// Marker numbers; the margin shows the first two, the others colour whole lines.
enum Marker { kBreakpoint = 0, kStopLine = 1, kBreakpointLine = 2, kStopLineColour = 3, kSecondLineColour = 4 };
constexpr int kMarkerMargin = 0;
constexpr int kLineNumberMargin = 1;

wxColour Colour(std::uint32_t colorref)
{
    return wxColour(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

}  // namespace

ScriptTextStandIn::ScriptTextStandIn(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxStyledTextCtrl(parent, id, position, size)
{
    SetEOLMode(wxSTC_EOL_LF);
    SetMarginType(kMarkerMargin, wxSTC_MARGIN_SYMBOL);
    SetMarginWidth(kMarkerMargin, 16);
    SetMarginSensitive(kMarkerMargin, true);
    SetMarginMask(kMarkerMargin, (1 << kBreakpoint) | (1 << kStopLine));
    SetMarginType(kLineNumberMargin, wxSTC_MARGIN_NUMBER);
    SetMarginWidth(kLineNumberMargin, 30);
    MarkerDefine(kBreakpoint, wxSTC_MARK_ROUNDRECT, Colour(0x0000FF), Colour(0x0000FF));
    MarkerDefine(kStopLine, wxSTC_MARK_ROUNDRECT, Colour(0x0000BE), Colour(0x0000BE));
    MarkerDefine(kBreakpointLine, wxSTC_MARK_BACKGROUND, Colour(0xE5E9FF), Colour(0xE5E9FF));
    MarkerDefine(kStopLineColour, wxSTC_MARK_BACKGROUND, Colour(0x7575FF), Colour(0x7575FF));
    MarkerDefine(kSecondLineColour, wxSTC_MARK_BACKGROUND, Colour(0xD9D9FF), Colour(0xD9D9FF));
    HideBreakpoints(true);
    Bind(wxEVT_STC_MARGINCLICK, &ScriptTextStandIn::OnMarginClick, this);
}

bool ScriptTextStandIn::ToggleBreakpoint()
{
    const int line = GetCurrentLine();
    if (MarkerGet(line) & (1 << kBreakpoint)) {
        RemoveBreakpoint(line);
        return false;
    }
    MarkerAdd(line, kBreakpoint);
    MarkerAdd(line, kBreakpointLine);
    return true;
}

bool ScriptTextStandIn::RemoveBreakpoint(int line)
{
    if (line < 0)
        line = GetCurrentLine();
    if (!(MarkerGet(line) & (1 << kBreakpoint)))
        return false;
    MarkerDelete(line, kBreakpoint);
    MarkerDelete(line, kBreakpointLine);
    return true;
}

void ScriptTextStandIn::RemoveAllBreakpoints()
{
    MarkerDeleteAll(kBreakpoint);
    MarkerDeleteAll(kBreakpointLine);
}

std::vector<int> ScriptTextStandIn::GetBreakpointLines() const
{
    std::vector<int> lines;
    auto* self = const_cast<ScriptTextStandIn*>(this);
    for (int line = self->MarkerNext(0, 1 << kBreakpoint); line >= 0; line = self->MarkerNext(line + 1, 1 << kBreakpoint))
        lines.push_back(line);
    return lines;
}

void ScriptTextStandIn::HideBreakpoints(bool hide)
{
    m_bHideBreakpoints = hide;
    MarkerDefine(kBreakpoint, hide ? wxSTC_MARK_EMPTY : wxSTC_MARK_ROUNDRECT, Colour(0x0000FF), Colour(0x0000FF));
    MarkerDefine(kBreakpointLine, hide ? wxSTC_MARK_EMPTY : wxSTC_MARK_BACKGROUND, Colour(0xE5E9FF), Colour(0xE5E9FF));
    Refresh();
}

void ScriptTextStandIn::SetMarginColour(std::uint32_t colour)
{
    SetFoldMarginColour(true, Colour(colour));
    StyleSetBackground(wxSTC_STYLE_LINENUMBER, Colour(colour));
    Refresh();
}

void ScriptTextStandIn::MarkStopLine(int line)
{
    MarkerAdd(line, kStopLine);
    MarkerAdd(line, kStopLineColour);
}

void ScriptTextStandIn::ColourSecondLine(int line) { MarkerAdd(line, kSecondLineColour); }

void ScriptTextStandIn::RemoveStopMarkers()
{
    MarkerDeleteAll(kStopLine);
    MarkerDeleteAll(kStopLineColour);
    MarkerDeleteAll(kSecondLineColour);
}

int ScriptTextStandIn::GetStopLine() const
{
    return const_cast<ScriptTextStandIn*>(this)->MarkerNext(0, 1 << kStopLine);
}

void ScriptTextStandIn::OnMarginClick(wxStyledTextEvent& event)
{
    if (m_bHideBreakpoints || event.GetMargin() != kMarkerMargin)
        return;
    GotoPos(PositionFromLine(LineFromPosition(event.GetPosition())));
    ToggleBreakpoint();
}
