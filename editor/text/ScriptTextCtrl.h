// The text control of the script editor, on wxStyledTextCtrl: the user's script with colouring
// and folding from the syntax settings, line numbers, links, and what the debugger needs: break
// points as red squares in a 16-pixel margin at the left, toggled by clicks there and kept on
// their line numbers while the text is edited, a dark-red square where a run stopped, and line
// colours. Markers are named by type words, as the editor removes them by mask. The text keeps
// LF line ends, and scrolls sideways as far as its widest line and no further.
#pragma once

#include "editor/syntax/OutlineScanner.h"
#include "editor/syntax/SyntaxSettings.h"
#include "editor/syntax/SyntaxStyler.h"
#include "platform/system/Launcher.h"

#include <wx/stc/stc.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Marker type words; a mask of them names several.
inline constexpr unsigned MARKER_STOP_LINE = 0x10000;
inline constexpr unsigned MARKER_STOP_LINE_COLOR = 0x20000;
inline constexpr unsigned MARKER_BREAKPOINT = 0x40000;
inline constexpr unsigned MARKER_BREAKPOINT_COLOR = 0x100000;

inline constexpr int MARKER_MARGIN_WIDTH = 16;
inline constexpr uint32_t BREAKPOINT_LINE_COLOR = 0xE5E9FF;  // 0x00BBGGRR

class CScriptTextCtrl : public wxStyledTextCtrl {
public:
    CScriptTextCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);

    // Break points. Lines count from 0; -1 is the caret line.
    // Toggles the break point on the caret line: 1 when one was added, 0 when one was removed
    // (which also takes away the line's stop colour, though not its stop square).
    int ToggleBreakpoint();
    // True when the line had a break point, which is then gone; its stop colour stays.
    bool RemoveBreakpoint(int line = -1);
    // Emptied, then every break point's line, ascending.
    void GetBreakpointLines(std::vector<int>& lines) const;
    // Set: break-point squares are not drawn and margin clicks do nothing; they stay in the
    // control. The editor writes it directly; the next paint shows it.
    bool m_bHideBreakpoints = false;

    // Markers by type word. A break point stays on its line number whatever is typed above it;
    // every other marker follows its text.
    int ToggleMarker(int line, unsigned type);            // 1 added, 0 removed
    bool HasMarker(int line, unsigned type);
    bool DeleteMarkers(int line, unsigned mask);          // true when any went
    void DeleteAllMarkers(unsigned mask);
    // Paints the line's background; of two line colours the one of higher priority shows.
    void SetLineColor(int line, uint32_t colour, unsigned type, int priority);
    void SetMarkerMarginColor(uint32_t colour);
    void RedrawMarkerArea();

    // Syntax settings: read from the settings text; the tables stay the control's own, and the
    // editor colours further words through them.
    bool LoadSettingsFromText(std::string_view text);
    const SyntaxSettings& GetSyntaxSettings() const { return m_Settings; }
    void SetWordColor(const std::string& word, uint32_t colour, bool caseSensitive = true);
    bool RemoveWordColor(const std::string& word);
    int RemoveWordsOfColor(uint32_t colour);
    // Colours and folds the whole text now instead of as it comes into view.
    void UpdateOutline();

    // The font of all text; line numbers, markers and margins follow it.
    void SetEditFont(const wxFont& font);
    // Sets the text with its line ends made LF.
    void SetScriptText(const wxString& text);

    // Copies place the selection's rich text beside its plain text when it is not too long.
    void Copy() override;
    void Cut() override;

    // The hyperlink at the text position, if any.
    std::optional<std::string> LinkAt(int position);
    void SetLauncher(std::unique_ptr<platform::Launcher> launcher) { m_pLauncher = std::move(launcher); }

private:
    struct LineColorMarker {
        unsigned type;
        uint32_t colour;
        int priority;
        int number;  // the control's marker number
    };

    void DefineMarkerImages();
    void ApplyBreakpointVisibility();
    void ShowBreakpointMarkers();
    void DefineStyles(bool all);
    void UpdateLineNumberWidth();
    void NoteChangedLines(int position, int linesAdded);
    void RemeasureAllLines();
    void RequestWidthMeasure();
    void UpdateScrollWidth();
    void MeasureAdvances();
    int LineWidthBound(const char* text, const char* end) const;
    void StyleLines(int firstLine, int lastLine);
    void Restyle();
    int LineAtPoint(const wxPoint& point);
    bool InMarkerMargin(const wxPoint& point) const { return point.x < MARKER_MARGIN_WIDTH; }
    void MoveCaretToLineAt(const wxPoint& point);
    std::string LineBytes(int line);

    void OnPaint(wxPaintEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnStyleNeeded(wxStyledTextEvent& event);
    void OnModified(wxStyledTextEvent& event);
    void OnZoom(wxStyledTextEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMarginClick(wxStyledTextEvent& event);
    void OnDwellStart(wxStyledTextEvent& event);
    void OnDwellEnd(wxStyledTextEvent& event);
    void OnReadOnlyModifyAttempt(wxStyledTextEvent& event);

    SyntaxSettings m_Settings;
    SyntaxStyler m_Styler{m_Settings};
    std::optional<OutlineScanner> m_Outline;  // made again whenever the settings are read
    int m_nDefinedStyles = 1;
    std::set<int> m_Breakpoints;  // line numbers; the squares are drawn from here
    std::vector<LineColorMarker> m_LineColors;
    bool m_bBreakpointsShown = true;  // what the break-point marker is defined as now
    int m_nLineNumberDigits = 0;
    // The width in pixels of each line's text, one entry per line. The sideways scroll range
    // follows the widest. Laying a line out is dear, so a line is measured only while a cheap
    // bound from its bytes, never below its width, is above the widest line measured; once a
    // change is done, only the lines it touched lose their figures (all of them after a new
    // font or zoom).
    static constexpr int kUnmeasured = -1;
    static constexpr int kNoBound = -1;
    struct LineExtent {
        int width = kUnmeasured;
        int bound = kNoBound;
    };
    std::vector<LineExtent> m_Lines{1};
    // The largest advance of each character over the fonts of the styles in use at the present
    // zoom, in 64ths of a pixel; empty until measured.
    std::array<int, 128> m_Advances{};
    bool m_bAdvancesKnown = false;
    int m_nTabBound = 0;  // the most one tab adds, in 64ths of a pixel
    bool m_bWidthMeasurePending = false;
    std::unique_ptr<platform::Launcher> m_pLauncher;

    wxDECLARE_EVENT_TABLE();
};
