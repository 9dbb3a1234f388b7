// The dark, colour-coded output console under the script editor: the interpreter's output,
// warnings, errors and pause texts, and the editor's own notices. Colours travel inside the
// lines as escapes; the console keeps at most about 500 lines, always shows the newest, wraps
// over-long lines once, shows a status line under the last line, lets the user select a line
// and copy it or everything as plain text, and draws a block cursor after the output while the
// editor blinks it.
#pragma once

#include "editor/console/OutputLineList.h"
#include "platform/system/OutputConsole.h"

#include <wx/font.h>
#include <wx/window.h>

#include <cstdint>
#include <string>

inline constexpr int IDC_OUTPUT_WINDOW = 10001;

class COutputWnd : public wxWindow, public platform::OutputConsole {
public:
    COutputWnd();

    // Creates the console over the placeholder (a child of parent), then shows it and hides the
    // placeholder: 1, or -1 when the window cannot be created (the placeholder stays).
    int CreateInPlace(wxWindow* placeholder, wxWindow* parent);

    // platform::OutputConsole
    bool IsAlive() const override;
    void AddText(std::wstring text, bool bEndLine) override;
    void SetStatusText(std::wstring text) override;

    void Clear();
    void ClearStatusText();

    // Every line as plain text, each followed by CR LF; the status line is not included.
    std::wstring GetAllText() const;
    void CopySelectedLine();
    void CopyAll();
    // Puts the text on the clipboard; an empty text changes nothing.
    void CopyToClipboard(const std::wstring& text);

    const std::deque<std::wstring>& GetLines() const { return m_Lines.Lines(); }
    int GetBottomLine() const { return m_nBottomLine; }
    int GetLineHeight() const { return m_nLineHeight; }
    const std::wstring& GetStatusText() const { return m_strStatus; }

    // Paints the whole client area as the window shows it.
    void PaintTo(wxDC& dc);

    // The script editor reads the selection to grey "Copy Selected" and blinks the end cursor.
    int m_nSelectedLine = -1;
    bool m_bCursorOn = false;

private:
    void InitFont();
    bool IsTooWide(const std::wstring& line);
    // Clamps to -1 .. count - 1, scrolls there and repaints.
    void SetBottomLine(int line);
    void UpdateScrollRange();
    // Draws the text from x with its escapes applied; returns the x after it.
    int DrawColoredLine(wxDC& dc, const std::wstring& text, int x, int y, bool selected);

    void OnPaint(wxPaintEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    wxFont m_Font;
    uint32_t m_crBackground = 0x202020;
    OutputLineList m_Lines;
    int m_nBottomLine = -1;
    int m_nScrollPosition = -1;  // what the scroll bar was last given
    int m_nScrollRange = -1;
    int m_nDefaultColor = 0;
    int m_nLineHeight = 16;
    int m_nHitTestY = 0;
    int m_nHitTestLine = -1;
    std::wstring m_strStatus;

    wxDECLARE_EVENT_TABLE();
};
