// Stands in for the script text control until that lands: a styled text control with the
// break-point margin, the stop line and the line colours the debugger needs, under the calls
// the editor makes. Line numbers are 0-based; -1 is the caret line.
#pragma once

#include <wx/stc/stc.h>

#include <vector>

class ScriptTextStandIn : public wxStyledTextCtrl {
public:
    ScriptTextStandIn(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

    // Toggles the break point on the caret line: true when one was added.
    bool ToggleBreakpoint();
    bool RemoveBreakpoint(int line);
    void RemoveAllBreakpoints();
    std::vector<int> GetBreakpointLines() const;
    // Break points stay while hidden; margin clicks then do nothing.
    void HideBreakpoints(bool hide);
    bool AreBreakpointsHidden() const { return m_bHideBreakpoints; }
    void SetMarginColour(std::uint32_t colour);

    // The line where a run stopped, and the second line an error refers to.
    void MarkStopLine(int line);
    void ColourSecondLine(int line);
    void RemoveStopMarkers();
    int GetStopLine() const;

private:
    void OnMarginClick(wxStyledTextEvent& event);

    bool m_bHideBreakpoints = true;
};
