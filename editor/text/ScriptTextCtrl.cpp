#include "editor/text/ScriptTextCtrl.h"

#include "editor/text/RichTextFormat.h"
#include "ui/controls/DcDrawing.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>
#include <unordered_map>

wxBEGIN_EVENT_TABLE(CScriptTextCtrl, wxStyledTextCtrl)
    EVT_PAINT(CScriptTextCtrl::OnPaint)
    EVT_SIZE(CScriptTextCtrl::OnSize)
    EVT_KEY_DOWN(CScriptTextCtrl::OnKeyDown)
    EVT_LEFT_DOWN(CScriptTextCtrl::OnLeftDown)
    EVT_LEFT_UP(CScriptTextCtrl::OnLeftUp)
    EVT_LEFT_DCLICK(CScriptTextCtrl::OnLeftDoubleClick)
    EVT_STC_STYLENEEDED(wxID_ANY, CScriptTextCtrl::OnStyleNeeded)
    EVT_STC_MODIFIED(wxID_ANY, CScriptTextCtrl::OnModified)
    EVT_STC_ZOOM(wxID_ANY, CScriptTextCtrl::OnZoom)
    EVT_STC_MARGINCLICK(wxID_ANY, CScriptTextCtrl::OnMarginClick)
    EVT_STC_DWELLSTART(wxID_ANY, CScriptTextCtrl::OnDwellStart)
    EVT_STC_DWELLEND(wxID_ANY, CScriptTextCtrl::OnDwellEnd)
    EVT_STC_ROMODIFYATTEMPT(wxID_ANY, CScriptTextCtrl::OnReadOnlyModifyAttempt)
wxEND_EVENT_TABLE()

namespace {

// Margins from the left: break points and the stop line, line numbers, folding.
enum Margin { MarkerMargin = 0, NumberMargin = 1, FoldMargin = 2 };
constexpr int MinNumberMarginWidth = 30;
constexpr int FoldMarginWidth = 20;
constexpr int kMarkerInset = 3;  // pixels between a marker square and its margin cell's edges

// The control's marker numbers. Line colours take numbers by priority: of two background
// markers on a line the control shows the higher-numbered one.
constexpr int BreakpointMarker = 1;
constexpr int StopLineMarker = 2;
constexpr int FirstLineColorMarker = 3;
constexpr int LineColorMarkersPerPriority = 7;
constexpr int LineColorPriorities = 3;

constexpr uint32_t BreakpointColour = 0x0000FF;
constexpr uint32_t StopLineColour = 0x0000BE;
constexpr uint32_t DefaultMarginColour = 0xE6E6E6;
constexpr int DwellMilliseconds = 500;
// How much of a collapsed block its tool tip shows.
constexpr int MaxTipLines = 20;
// Bounds of character advances are counted in this fraction of a pixel.
constexpr int AdvanceUnitsPerPixel = 64;

// The line state packs what the next line needs: the colour block it runs on in, the outline
// block it runs on in, and the outline depth.
int PackState(int colourState, int outlineState, int depth)
{
    return (colourState & 0xFF) | ((outlineState & 0xFF) << 8) | (std::min(depth, 0x7FFF) << 16);
}
int ColourState(int packed) { return packed & 0xFF; }
int OutlineState(int packed) { return (packed >> 8) & 0xFF; }
int Depth(int packed) { return packed >> 16; }

// A filled square centred in the marker margin's cell, as an RGBA image of the cell's size:
// the cell shrunk by the inset on every side, then made as wide as it is high.
std::vector<unsigned char> SquareImage(int width, int height, int inset, uint32_t colour)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0);
    const int innerWidth = width - 2 * inset;
    const int side = height - 2 * inset;
    const int left = inset + innerWidth / 2 - side / 2;
    for (int y = inset; y < inset + side; ++y) {
        for (int x = std::max(left, 0); x < std::min(left + side, width); ++x) {
            unsigned char* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            pixel[0] = colour & 0xFF;
            pixel[1] = (colour >> 8) & 0xFF;
            pixel[2] = (colour >> 16) & 0xFF;
            pixel[3] = 0xFF;
        }
    }
    return pixels;
}

wxString WithLineFeeds(const wxString& text)
{
    wxString normal = text;
    normal.Replace("\r\n", "\n");
    normal.Replace("\r", "\n");
    return normal;
}

}  // namespace

CScriptTextCtrl::CScriptTextCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxStyledTextCtrl(parent, id, position, size, wxBORDER_SUNKEN)
    , m_Outline(std::in_place, m_Settings.m_Outline)
    , m_pLauncher(platform::CreateLauncher())
{
    SetEOLMode(wxSTC_EOL_LF);
    SetPasteConvertEndings(true);
    SetLexer(wxSTC_LEX_CONTAINER);
    SetIdleStyling(wxSTC_IDLESTYLING_NONE);

    SetMarginType(MarkerMargin, wxSTC_MARGIN_COLOUR);
    SetMarginWidth(MarkerMargin, MARKER_MARGIN_WIDTH);
    SetMarginMask(MarkerMargin, (1 << BreakpointMarker) | (1 << StopLineMarker));
    SetMarginBackground(MarkerMargin, ColourOf(DefaultMarginColour));
    SetMarginType(NumberMargin, wxSTC_MARGIN_NUMBER);
    SetMarginMask(NumberMargin, 0);
    SetMarginType(FoldMargin, wxSTC_MARGIN_SYMBOL);
    SetMarginMask(FoldMargin, wxSTC_MASK_FOLDERS);
    SetMarginWidth(FoldMargin, FoldMarginWidth);
    SetMarginSensitive(FoldMargin, true);
    SetFoldFlags(wxSTC_FOLDFLAG_LINEAFTER_CONTRACTED);
    FoldDisplayTextSetStyle(wxSTC_FOLDDISPLAYTEXT_BOXED);
    const struct {
        int number;
        int symbol;
    } folders[] = {
        {wxSTC_MARKNUM_FOLDEROPEN, wxSTC_MARK_BOXMINUS},     {wxSTC_MARKNUM_FOLDER, wxSTC_MARK_BOXPLUS},
        {wxSTC_MARKNUM_FOLDERSUB, wxSTC_MARK_VLINE},         {wxSTC_MARKNUM_FOLDERTAIL, wxSTC_MARK_LCORNER},
        {wxSTC_MARKNUM_FOLDEREND, wxSTC_MARK_BOXPLUSCONNECTED}, {wxSTC_MARKNUM_FOLDEROPENMID, wxSTC_MARK_BOXMINUSCONNECTED},
        {wxSTC_MARKNUM_FOLDERMIDTAIL, wxSTC_MARK_TCORNER},
    };
    for (const auto& folder : folders)
        MarkerDefine(folder.number, folder.symbol, *wxWHITE, wxColour(128, 128, 128));

    for (int priority = 0; priority < LineColorPriorities; ++priority) {
        for (int slot = 0; slot < LineColorMarkersPerPriority; ++slot)
            MarkerDefine(FirstLineColorMarker + priority * LineColorMarkersPerPriority + slot, wxSTC_MARK_BACKGROUND);
    }

    SetMouseDwellTime(DwellMilliseconds);
    SetEditFont(GetFont());
}

// ---- Markers ----------------------------------------------------------------------------

void CScriptTextCtrl::DefineMarkerImages()
{
    const int height = TextHeight(0);
    RGBAImageSetWidth(MARKER_MARGIN_WIDTH);
    RGBAImageSetHeight(height);
    // The stop line's square is as large as a break point's: the line height here leaves a
    // smaller one only a dot or two.
    const auto stop = SquareImage(MARKER_MARGIN_WIDTH, height, kMarkerInset, StopLineColour);
    MarkerDefineRGBAImage(StopLineMarker, stop.data());
    m_bBreakpointsShown = !m_bHideBreakpoints;
    const auto square = SquareImage(MARKER_MARGIN_WIDTH, height, kMarkerInset, BreakpointColour);
    if (m_bBreakpointsShown)
        MarkerDefineRGBAImage(BreakpointMarker, square.data());
    else
        MarkerDefine(BreakpointMarker, wxSTC_MARK_EMPTY);
}

void CScriptTextCtrl::ApplyBreakpointVisibility()
{
    if (m_bBreakpointsShown != !m_bHideBreakpoints)
        DefineMarkerImages();
}

void CScriptTextCtrl::RedrawMarkerArea()
{
    ApplyBreakpointVisibility();
    Refresh();
}

void CScriptTextCtrl::OnPaint(wxPaintEvent& event)
{
    // The editor switches the squares by writing m_bHideBreakpoints; the paint shows it.
    ApplyBreakpointVisibility();
    event.Skip();
}

void CScriptTextCtrl::ShowBreakpointMarkers()
{
    MarkerDeleteAll(BreakpointMarker);
    const int lines = GetLineCount();
    for (int line : m_Breakpoints) {
        if (line < lines)
            MarkerAdd(line, BreakpointMarker);
    }
}

int CScriptTextCtrl::ToggleMarker(int line, unsigned type)
{
    if (line < 0)
        line = GetCurrentLine();
    if (type == MARKER_BREAKPOINT) {
        const bool added = m_Breakpoints.insert(line).second;
        if (!added)
            m_Breakpoints.erase(line);
        ShowBreakpointMarkers();
        return added ? 1 : 0;
    }
    if (type == MARKER_STOP_LINE) {
        if (MarkerGet(line) & (1 << StopLineMarker)) {
            MarkerDelete(line, StopLineMarker);
            return 0;
        }
        MarkerAdd(line, StopLineMarker);
        return 1;
    }
    return 0;
}

bool CScriptTextCtrl::HasMarker(int line, unsigned type)
{
    if (line < 0)
        line = GetCurrentLine();
    if (type & MARKER_BREAKPOINT && m_Breakpoints.count(line))
        return true;
    const int marks = MarkerGet(line);
    if (type & MARKER_STOP_LINE && marks & (1 << StopLineMarker))
        return true;
    return std::any_of(m_LineColors.begin(), m_LineColors.end(), [&](const LineColorMarker& marker) {
        return (marker.type & type) && (marks & (1 << marker.number));
    });
}

bool CScriptTextCtrl::DeleteMarkers(int line, unsigned mask)
{
    if (line < 0)
        line = GetCurrentLine();
    bool any = false;
    if (mask & MARKER_BREAKPOINT && m_Breakpoints.erase(line)) {
        ShowBreakpointMarkers();
        any = true;
    }
    const int marks = MarkerGet(line);
    if (mask & MARKER_STOP_LINE && marks & (1 << StopLineMarker)) {
        MarkerDelete(line, StopLineMarker);
        any = true;
    }
    for (const LineColorMarker& marker : m_LineColors) {
        if ((marker.type & mask) && (marks & (1 << marker.number))) {
            MarkerDelete(line, marker.number);
            any = true;
        }
    }
    return any;
}

void CScriptTextCtrl::DeleteAllMarkers(unsigned mask)
{
    if (mask & MARKER_BREAKPOINT) {
        m_Breakpoints.clear();
        MarkerDeleteAll(BreakpointMarker);
    }
    if (mask & MARKER_STOP_LINE)
        MarkerDeleteAll(StopLineMarker);
    for (const LineColorMarker& marker : m_LineColors) {
        if (marker.type & mask)
            MarkerDeleteAll(marker.number);
    }
    Refresh();
}

void CScriptTextCtrl::SetLineColor(int line, uint32_t colour, unsigned type, int priority)
{
    if (line < 0)
        line = GetCurrentLine();
    priority = std::clamp(priority, 0, LineColorPriorities - 1);
    auto marker = std::find_if(m_LineColors.begin(), m_LineColors.end(), [&](const LineColorMarker& known) {
        return known.type == type && known.colour == colour && known.priority == priority;
    });
    if (marker == m_LineColors.end()) {
        const int used = static_cast<int>(std::count_if(m_LineColors.begin(), m_LineColors.end(),
                                                        [&](const LineColorMarker& known) { return known.priority == priority; }));
        // More colours of one priority than marker numbers: the last number is used again.
        const int number = FirstLineColorMarker + priority * LineColorMarkersPerPriority +
                           std::min(used, LineColorMarkersPerPriority - 1);
        MarkerSetBackground(number, ColourOf(colour));
        marker = m_LineColors.insert(m_LineColors.end(), {type, colour, priority, number});
    }
    if (!(MarkerGet(line) & (1 << marker->number)))
        MarkerAdd(line, marker->number);
}

void CScriptTextCtrl::SetMarkerMarginColor(uint32_t colour) { SetMarginBackground(MarkerMargin, ColourOf(colour)); }

int CScriptTextCtrl::ToggleBreakpoint()
{
    const int line = GetCurrentLine();
    if (ToggleMarker(line, MARKER_BREAKPOINT)) {
        SetLineColor(line, BREAKPOINT_LINE_COLOR, MARKER_BREAKPOINT_COLOR, 1);
        return 1;
    }
    DeleteMarkers(line, MARKER_BREAKPOINT_COLOR);
    DeleteMarkers(line, MARKER_STOP_LINE_COLOR);
    return 0;
}

bool CScriptTextCtrl::RemoveBreakpoint(int line)
{
    if (line < 0)
        line = GetCurrentLine();
    if (!m_Breakpoints.count(line))
        return false;
    ToggleMarker(line, MARKER_BREAKPOINT);
    DeleteMarkers(line, MARKER_BREAKPOINT_COLOR);
    return true;
}

void CScriptTextCtrl::GetBreakpointLines(std::vector<int>& lines) const
{
    lines.assign(m_Breakpoints.begin(), m_Breakpoints.end());
}

void CScriptTextCtrl::OnModified(wxStyledTextEvent& event)
{
    // The control moves markers with their text; break points stay on their line numbers.
    if (event.GetLinesAdded() != 0) {
        ShowBreakpointMarkers();
        UpdateLineNumberWidth();
    }
    if (event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT))
        NoteChangedLines(event.GetPosition(), event.GetLinesAdded());
    event.Skip();
}

// ---- Mouse ------------------------------------------------------------------------------

int CScriptTextCtrl::LineAtPoint(const wxPoint& point)
{
    return LineFromPosition(PositionFromPoint(point));
}

void CScriptTextCtrl::MoveCaretToLineAt(const wxPoint& point)
{
    // A press in the marker margin puts the caret at the start of that line, without the line
    // selection the control would make there.
    SetFocus();
    GotoPos(PositionFromLine(LineAtPoint(point)));
}

void CScriptTextCtrl::OnLeftDown(wxMouseEvent& event)
{
    if (InMarkerMargin(event.GetPosition())) {
        MoveCaretToLineAt(event.GetPosition());
        return;
    }
    if (event.ControlDown()) {
        const int position = PositionFromPoint(event.GetPosition());
        if (const auto link = LinkAt(position)) {
            // An argument list to the desktop's opener, never a shell command.
            m_pLauncher->Open(*link);
            return;
        }
    }
    event.Skip();
}

void CScriptTextCtrl::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (!m_bHideBreakpoints && InMarkerMargin(event.GetPosition()))
        ToggleBreakpoint();
}

void CScriptTextCtrl::OnLeftDoubleClick(wxMouseEvent& event)
{
    // The two releases of a double click toggle as well: three toggles, one net change.
    if (!InMarkerMargin(event.GetPosition())) {
        event.Skip();
        return;
    }
    if (!m_bHideBreakpoints)
        ToggleBreakpoint();
    MoveCaretToLineAt(event.GetPosition());
}

// ---- Colouring and folding ----------------------------------------------------------------

bool CScriptTextCtrl::LoadSettingsFromText(std::string_view text)
{
    m_Settings.LoadSettingsFromText(text);
    m_Outline.emplace(m_Settings.m_Outline);
    DefineStyles(true);
    Restyle();
    return true;
}

void CScriptTextCtrl::SetWordColor(const std::string& word, uint32_t colour, bool caseSensitive)
{
    m_Settings.SetWordColor(word, colour, NO_COLOR, caseSensitive);
    Restyle();
}

bool CScriptTextCtrl::RemoveWordColor(const std::string& word)
{
    const bool removed = m_Settings.RemoveWordColor(word);
    if (removed)
        Restyle();
    return removed;
}

int CScriptTextCtrl::RemoveWordsOfColor(uint32_t colour)
{
    const int removed = m_Settings.RemoveWordsOfColor(colour);
    if (removed)
        Restyle();
    return removed;
}

void CScriptTextCtrl::Restyle()
{
    // Everything is unstyled again; what comes into view is styled before it is painted.
    StartStyling(0);
    Refresh();
}

void CScriptTextCtrl::UpdateOutline()
{
    if (GetLineCount() > 0)
        StyleLines(LineFromPosition(GetEndStyled()), GetLineCount() - 1);
}

void CScriptTextCtrl::DefineStyles(bool all)
{
    const std::vector<StyleColors>& styles = m_Styler.Styles();
    if (all) {
        StyleSetForeground(wxSTC_STYLE_DEFAULT, m_Settings.m_clrText == NO_COLOR ? *wxBLACK : ColourOf(m_Settings.m_clrText));
        StyleSetBackground(wxSTC_STYLE_DEFAULT, m_Settings.m_clrBack == NO_COLOR ? *wxWHITE : ColourOf(m_Settings.m_clrBack));
        StyleClearAll();
        if (m_Settings.m_clrSelText != NO_COLOR)
            SetSelForeground(true, ColourOf(m_Settings.m_clrSelText));
        if (m_Settings.m_clrSelBack != NO_COLOR)
            SetSelBackground(true, ColourOf(m_Settings.m_clrSelBack));
        m_nDefinedStyles = 1;
    }
    for (int style = m_nDefinedStyles; style < static_cast<int>(styles.size()); ++style) {
        const StyleColors& colors = styles[style];
        if (colors.color != NO_COLOR)
            StyleSetForeground(style, ColourOf(static_cast<uint32_t>(colors.color)));
        if (colors.backColor != NO_COLOR)
            StyleSetBackground(style, ColourOf(static_cast<uint32_t>(colors.backColor)));
        StyleSetUnderline(style, colors.link);
    }
    m_nDefinedStyles = std::max(m_nDefinedStyles, static_cast<int>(styles.size()));
}

void CScriptTextCtrl::StyleLines(int firstLine, int lastLine)
{
    if (firstLine > lastLine)
        return;
    int packed = firstLine > 0 ? GetLineState(firstLine - 1) : 0;
    int colourState = ColourState(packed);
    int outlineState = OutlineState(packed);
    int depth = Depth(packed);
    const int start = PositionFromLine(firstLine);
    const int end = GetLineEndPosition(lastLine);
    const wxCharBuffer bytes = GetTextRangeRaw(start, end);
    const std::string_view text(bytes.data(), end - start);

    std::vector<uint8_t> styles;
    size_t at = 0;
    for (int line = firstLine; line <= lastLine; ++line) {
        const size_t feed = std::min(text.find('\n', at), text.size());
        const std::string_view lineText = text.substr(at, feed - at);
        colourState = m_Styler.StyleLine(lineText, colourState, styles);
        const int lineStart = start + static_cast<int>(at);
        StartStyling(lineStart);
        if (!styles.empty())
            SetStyleBytes(static_cast<int>(styles.size()), reinterpret_cast<char*>(styles.data()));
        // The line end takes plain text.
        const int nextLine = line + 1 < GetLineCount() ? PositionFromLine(line + 1) : GetLength();
        if (nextLine > lineStart + static_cast<int>(styles.size()))
            SetStyling(nextLine - lineStart - static_cast<int>(styles.size()), SyntaxStyler::DefaultStyle);

        const LineOutline outline = m_Outline->ScanLine(lineText, depth, outlineState);
        int level = wxSTC_FOLDLEVELBASE + outline.depthStart;
        if (outline.depthEnd > outline.depthStart)
            level |= wxSTC_FOLDLEVELHEADERFLAG;
        if (GetFoldLevel(line) != level)
            SetFoldLevel(line, level);
        depth = outline.depthEnd;
        outlineState = outline.state;
        SetLineState(line, PackState(colourState, outlineState, depth));
        at = feed + 1;
    }
    DefineStyles(false);
}

void CScriptTextCtrl::OnStyleNeeded(wxStyledTextEvent& event)
{
    const int firstLine = LineFromPosition(GetEndStyled());
    const int lastLine = LineFromPosition(std::min(event.GetPosition(), GetLength()));
    StyleLines(firstLine, lastLine);
}

void CScriptTextCtrl::OnMarginClick(wxStyledTextEvent& event)
{
    if (event.GetMargin() != FoldMargin)
        return;
    // Folding needs the levels of the lines below the view too.
    UpdateOutline();
    const int line = LineFromPosition(event.GetPosition());
    if (!(GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG))
        return;
    const LineOutline outline = m_Outline->ScanLine(LineBytes(line), 0, 0);
    const std::string replace = outline.openedType >= 0 ? m_Settings.m_Outline.blockTypes[outline.openedType].replace : "";
    if (replace.empty())
        ToggleFold(line);
    else
        ToggleFoldShowText(line, wxString::FromUTF8(replace));
}

// ---- Text, font, links, tips --------------------------------------------------------------

void CScriptTextCtrl::SetScriptText(const wxString& text) { SetText(WithLineFeeds(text)); }

void CScriptTextCtrl::SetEditFont(const wxFont& font)
{
    StyleSetFont(wxSTC_STYLE_DEFAULT, const_cast<wxFont&>(font));
    DefineStyles(true);
    StyleSetFont(wxSTC_STYLE_LINENUMBER, const_cast<wxFont&>(font));
    DefineMarkerImages();
    m_nLineNumberDigits = 0;
    UpdateLineNumberWidth();
    RemeasureAllLines();
    Restyle();
}

void CScriptTextCtrl::UpdateLineNumberWidth()
{
    const int digits = static_cast<int>(std::to_string(std::max(GetLineCount(), 1)).size());
    if (digits == m_nLineNumberDigits)
        return;
    m_nLineNumberDigits = digits;
    const int width = TextWidth(wxSTC_STYLE_LINENUMBER, "_" + wxString(digits, '9')) + 4;
    SetMarginWidth(NumberMargin, std::max(MinNumberMarginWidth, width));
    // The view narrows or widens with the margin.
    RequestWidthMeasure();
}

// ---- Sideways scrolling ----------------------------------------------------------------------

void CScriptTextCtrl::NoteChangedLines(int position, int linesAdded)
{
    // The change is done: the line at its position holds what was typed or what was left of
    // the lines a deletion joined.
    const int line = LineFromPosition(position);
    const auto after = m_Lines.begin() + line + 1;
    if (linesAdded > 0)
        m_Lines.insert(after, linesAdded, LineExtent{});
    else
        m_Lines.erase(after, after - linesAdded);
    m_Lines[line] = LineExtent{};
    RequestWidthMeasure();
}

void CScriptTextCtrl::RemeasureAllLines()
{
    std::fill(m_Lines.begin(), m_Lines.end(), LineExtent{});
    m_bAdvancesKnown = false;
    RequestWidthMeasure();
}

void CScriptTextCtrl::OnZoom(wxStyledTextEvent& event)
{
    RemeasureAllLines();
    event.Skip();
}

void CScriptTextCtrl::OnSize(wxSizeEvent& event)
{
    RequestWidthMeasure();
    event.Skip();
}

void CScriptTextCtrl::RequestWidthMeasure()
{
    // Once the change is done: a paste or a new text arrives as several changes, and the lines
    // are not to be laid out in the middle of one.
    if (m_bWidthMeasurePending)
        return;
    m_bWidthMeasurePending = true;
    CallAfter(&CScriptTextCtrl::UpdateScrollWidth);
}

void CScriptTextCtrl::MeasureAdvances()
{
    // A character's advance is measured over a run of copies, as the control rounds a run's
    // width once and not each character's. An advance of whole pixels (the fonts' metrics are
    // hinted) is taken with a 64th to spare; any other is rounded up to the next pixel, which
    // also covers the rounding of each run of text the control lays out.
    constexpr int copies = AdvanceUnitsPerPixel;
    const auto advanceBound = [](int runWidth) {
        return runWidth % copies == 0 ? runWidth + 1 : (runWidth / copies + 1) * copies;
    };
    // Styles differ in colours and underlines, which take no room; their fonts come from the
    // default style, so only a new font or zoom changes the advances.
    m_Advances.fill(0);
    std::vector<std::tuple<wxString, int, int, bool>> fonts;
    const auto measureWith = [&](int style) {
        auto font = std::make_tuple(StyleGetFaceName(style), StyleGetSizeFractional(style), StyleGetWeight(style),
                                    StyleGetItalic(style));
        if (std::find(fonts.begin(), fonts.end(), font) != fonts.end())
            return;
        fonts.push_back(std::move(font));
        for (int character = ' '; character <= '~'; ++character) {
            const int runWidth = TextWidth(style, wxString(copies, wxUniChar(character)));
            m_Advances[character] = std::max(m_Advances[character], advanceBound(runWidth));
        }
    };
    measureWith(wxSTC_STYLE_DEFAULT);
    for (int style = 0; style < m_nDefinedStyles; ++style)
        measureWith(style);
    // A tab moves to the first tab stop at least 2 pixels on: never more than 2 pixels and a
    // tab's width.
    constexpr int tabMinimum = 2;
    const int spaceWidth = (m_Advances[' '] + copies - 1) / copies;
    m_nTabBound = (tabMinimum + GetTabWidth() * spaceWidth) * copies;
    m_bAdvancesKnown = true;
    for (LineExtent& line : m_Lines)
        line.bound = kNoBound;
}

int CScriptTextCtrl::LineWidthBound(const char* text, const char* end) const
{
    // Other bytes have no cheap bound: such a line is always measured.
    int64_t bound = 0;
    for (; text < end; ++text) {
        const unsigned char byte = *text;
        if (byte == '\t')
            bound += m_nTabBound;
        else if (byte >= ' ' && byte <= '~')
            bound += m_Advances[byte];
        else
            return std::numeric_limits<int>::max();
    }
    return static_cast<int>(std::min<int64_t>(bound / AdvanceUnitsPerPixel + 1, std::numeric_limits<int>::max()));
}

void CScriptTextCtrl::UpdateScrollWidth()
{
    // The control's own range is a fixed 2000 pixels: a bar under short lines, and lines beyond
    // it out of reach.
    m_bWidthMeasurePending = false;
    if (!m_bAdvancesKnown)
        MeasureAdvances();
    // The widest measured line, then the others in falling order of their bounds until no bound
    // is above it: what is left unmeasured is no wider. The line of the highest bound goes
    // first, before the others are gathered: it is mostly the one a change touched or the
    // widest, and after it few bounds or none are still above the widest.
    int widest = 0;
    int highest = -1;  // the unmeasured line of the highest bound
    for (size_t index = 0; index < m_Lines.size(); ++index) {
        LineExtent& line = m_Lines[index];
        if (line.width != kUnmeasured) {
            widest = std::max(widest, line.width);
            continue;
        }
        if (line.bound == kNoBound) {
            // The line's bytes where they lie: the text is not made contiguous as a whole, which
            // would move every byte after the place just edited.
            const int number = static_cast<int>(index);
            const int start = PositionFromLine(number);
            const int length = GetLineEndPosition(number) - start;
            const char* text = GetRangePointer(start, length);
            line.bound = LineWidthBound(text, text + length);
        }
        if (highest < 0 || line.bound > m_Lines[highest].bound)
            highest = static_cast<int>(index);
    }
    const int lineStartX = PointFromPosition(0).x;
    // Lines of the same text in the same styles are laid out alike: one of them is measured.
    std::unordered_map<std::string, int> widthOfStyledText;
    const auto measure = [&](int line) {
        const wxMemoryBuffer styled = GetStyledText(PositionFromLine(line), GetLineEndPosition(line));
        const auto [known, added] = widthOfStyledText.try_emplace(
            std::string(static_cast<const char*>(styled.GetData()), styled.GetDataLen()), 0);
        if (added)
            known->second = PointFromPosition(GetLineEndPosition(line)).x - lineStartX;
        m_Lines[line].width = known->second;
        widest = std::max(widest, known->second);
    };
    if (highest >= 0 && m_Lines[highest].bound > widest) {
        measure(highest);
        std::vector<std::pair<int, int>> candidates;  // bound, line
        for (size_t index = 0; index < m_Lines.size(); ++index) {
            const LineExtent& line = m_Lines[index];
            if (line.width == kUnmeasured && line.bound > widest)
                candidates.emplace_back(line.bound, static_cast<int>(index));
        }
        std::ranges::make_heap(candidates);
        while (!candidates.empty() && candidates.front().first > widest) {
            const int line = candidates.front().second;
            std::ranges::pop_heap(candidates);
            candidates.pop_back();
            measure(line);
        }
    }
    const int viewWidth = std::max(1, GetClientSize().x - (lineStartX + GetXOffset()) - GetMarginRight());
    // Never narrower than the view: the toolkit shades the right edge of a range narrower than
    // its page as if the text had been pulled past its end. As wide as the view, it shows no bar.
    const int range = std::max(widest, viewWidth);
    if (range != GetScrollWidth())
        SetScrollWidth(range);
    // A view scrolled further than the text now reaches would keep no bar to come back with.
    if (GetXOffset() > range - viewWidth)
        SetXOffset(range - viewWidth);
}

std::string CScriptTextCtrl::LineBytes(int line)
{
    const int start = PositionFromLine(line);
    const int end = GetLineEndPosition(line);
    const wxCharBuffer bytes = GetTextRangeRaw(start, end);
    return std::string(bytes.data(), end - start);
}

std::optional<std::string> CScriptTextCtrl::LinkAt(int position)
{
    if (position < 0 || position >= GetLength())
        return std::nullopt;
    const int line = LineFromPosition(position);
    const std::string text = LineBytes(line);
    const auto link = m_Styler.FindLinkAt(text, position - PositionFromLine(line));
    if (!link)
        return std::nullopt;
    return text.substr(link->start, link->end - link->start);
}

void CScriptTextCtrl::OnDwellStart(wxStyledTextEvent& event)
{
    const int position = event.GetPosition();
    if (position < 0)
        return;
    if (const auto link = LinkAt(position)) {
        CallTipShow(position, wxString::FromUTF8(*link) + "\nCTRL + click to follow link");
        return;
    }
    // Over a collapsed block: the text it hides.
    const int line = LineFromPosition(position);
    if ((GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) && !GetFoldExpanded(line)) {
        const int last = std::min(GetLastChild(line, -1), line + MaxTipLines);
        wxString hidden;
        for (int child = line + 1; child <= last; ++child)
            hidden += GetLine(child);
        hidden.Trim();
        if (!hidden.empty())
            CallTipShow(position, hidden);
    }
}

void CScriptTextCtrl::OnDwellEnd(wxStyledTextEvent&)
{
    if (CallTipActive())
        CallTipCancel();
}

void CScriptTextCtrl::OnReadOnlyModifyAttempt(wxStyledTextEvent&) { wxBell(); }

// ---- Clipboard ------------------------------------------------------------------------------

void CScriptTextCtrl::Copy()
{
    const int start = GetSelectionStart();
    const int end = GetSelectionEnd();
    if (start == end)
        return;
    const wxString text = GetSelectedText();
    auto* formats = new wxDataObjectComposite;
    formats->Add(new wxTextDataObject(text), true);
    if (text.length() <= MAX_RICH_TEXT_COPY) {
        UpdateOutline();
        std::vector<RichTextRun> runs;
        const wxColour plain = StyleGetForeground(wxSTC_STYLE_DEFAULT);
        int runStart = start;
        while (runStart < end) {
            const int style = GetStyleAt(runStart);
            int runEnd = runStart + 1;
            while (runEnd < end && GetStyleAt(runEnd) == style)
                ++runEnd;
            const wxColour colour = style == SyntaxStyler::DefaultStyle ? plain : StyleGetForeground(style);
            runs.push_back({GetTextRange(runStart, runEnd).ToStdWstring(), ColorrefOf(colour)});
            runStart = runEnd;
        }
        const wxFont font = StyleGetFont(wxSTC_STYLE_DEFAULT);
        const std::string rtf = RichTextOfRuns(runs, font.GetFaceName().ToStdString(), font.GetPointSize());
        auto* rich = new wxCustomDataObject(wxDataFormat("text/rtf"));
        rich->SetData(rtf.size(), rtf.data());
        formats->Add(rich);
    }
    wxClipboardLocker clipboard;
    if (!clipboard) {
        delete formats;
        return;
    }
    wxTheClipboard->SetData(formats);
}

void CScriptTextCtrl::Cut()
{
    if (GetSelectionStart() == GetSelectionEnd())
        return;
    if (GetReadOnly()) {
        wxBell();
        return;
    }
    Copy();
    Clear();
}

void CScriptTextCtrl::OnKeyDown(wxKeyEvent& event)
{
    // The control's own copy keys would place plain text only.
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    if ((modifiers == wxMOD_CONTROL && (key == 'C' || key == WXK_INSERT))) {
        Copy();
        return;
    }
    if ((modifiers == wxMOD_CONTROL && key == 'X') || (modifiers == wxMOD_SHIFT && key == WXK_DELETE)) {
        Cut();
        return;
    }
    event.Skip();
}
