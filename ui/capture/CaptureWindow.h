// The full-screen picker on a frozen picture of the screen. Its caller builds it on the stack,
// chooses the mode, runs DoModal and reads the results:
//   point mode (no flag): one screen point, m_ptCursor (a Mouse Click command);
//   area mode (m_bAreaMode): a rectangle, m_rcArea, and its pixels in m_Screen (the slider helper);
//   match mode (m_bMatchMode): a Match and Click anchor cut from the screen, m_NewAnchor, checked
//   to be found again where it was cut, and the click point relative to its top-left corner,
//   m_ptClickOffset; m_StoredAnchor (or m_StoredAnchorFile, read while the window runs) and
//   m_ptOldOffset show the command's present anchor.
// The window hides the program's own windows before it grabs the screen and shows them again
// when it ends, so callers need not hide theirs. It covers the whole X screen, the coordinates
// that screen grabs and synthesized clicks use, and grabs the keyboard and the pointer, so that
// it gets them with or without a window manager. Esc ends it with IDCANCEL, Enter with IDOK.
#pragma once

#include "core/imaging/PictureLoader.h"
#include "core/imaging/QuickBitmap.h"
#include "ui/capture/CaptureCanvas.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <filesystem>

class CCaptureWindow : public wxDialog {
public:
    static constexpr int CAPTURE_SPOT_SIZE = 80;
    // A rectangle must be more than this many pixels wide and high.
    static constexpr int CAPTURE_MIN_AREA = 5;
    // Largest distance, in x and in y, between where an anchor was cut and where it is found.
    static constexpr int CAPTURE_VERIFY_TOLERANCE = 4;

    CCaptureWindow();
    ~CCaptureWindow() override;

    // Grabs the screen, shows the picker and runs it; IDOK or IDCANCEL. In match mode the window
    // ends with IDCANCEL, storing nothing, unless an anchor that passed the check was cut.
    int DoModal();

    wxPoint m_ptCursor;       // the pointer; the picked point of point mode (out)
    wxPoint m_ptStart;        // first corner of the rectangle
    wxPoint m_ptMouse;        // the pointer as the cross-hair and the texts follow it
    bool m_bAreaMode = false;  // (in)
    wxPoint m_ptClickOffset;  // match mode (out): the click point minus the anchor's top-left
    int m_nClicks = 0;        // presses counted in area and match mode
    int m_nSpotSize = CAPTURE_SPOT_SIZE;
    wxRect m_rcArea;          // area mode's rectangle (out); match mode's anchor rectangle
    wxRect m_rcVerify;        // match mode: where the new anchor was found on the frozen screen
    wxRect m_rcFound;         // where the stored anchor was found at opening; empty: not found
    bool m_bMatchMode = false;  // (in)
    wxPoint m_ptOldOffset;    // match mode: the command's present click offset (in)
    CQuickBitmap m_Screen;    // the frozen screen at full brightness; area mode: the rectangle's pixels (out)
    CQuickBitmap m_SpotMask;  // the spotlight: a soft disc in the alpha bytes
    CQuickBitmap m_NewAnchor;  // match mode: the anchor cut here (out); only one that passed the check
    CQuickBitmap m_StoredAnchor;  // match mode: the command's present anchor (in), or the one read from:
    std::filesystem::path m_StoredAnchorFile;  // match mode: the present anchor's file (in), read meanwhile
    wxRect m_rcScreen;        // (0, 0, width, height) of the grab
    bool m_bMatchFailed = false;  // the new anchor was not found where it was cut

private:
    // Reads the whole screen into m_Screen, and lends the grab's words, turned into the picture
    // shown, to the canvas.
    void GrabScreen();
    // Point mode shows the frozen screen dimmed, but for the spotlight.
    bool Dimmed() const { return !m_bMatchMode && !m_bAreaMode; }
    bool OnInitDialog();
    // The stored anchor read from its file: shown, and looked for on the frozen screen.
    void StoredAnchorRead(CQuickBitmap& anchor);
    void MakeSpotMask();
    void VerifyNewAnchor();
    // Cuts the screen rectangle (top-down rows) out of the bitmap.
    static void CropToScreenRect(CQuickBitmap& bitmap, const wxRect& rect);

    void OnPaint(wxPaintEvent& event);
    void OnLButtonDown(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void PointerMovedTo(const wxPoint& point);
    void OnCharHook(wxKeyEvent& event);
    void OnInputTimer(wxTimerEvent& event);

    // Paints at once, outside the toolkit's paint cycle.
    void PaintNow();
    // Composing the picture of each mode on the canvas.
    void Compose();
    // The frozen screen over the whole canvas: the first thing every mode draws.
    void DrawScreen();
    void PaintPointMode();
    void PaintAreaMode();
    void PaintMatchMode();
    void DrawRubberBand();
    void DrawCrossHair();
    void DrawClickMarker(int x, int y);

    void Finish(int result);
    // Grabs the keyboard and the pointer once the window is on the screen; false while it is not,
    // or while another client holds them.
    bool GrabInput();
    // The grab, and the keys through the window's focused child, once it can be had.
    void TakeInput();
    void ReleaseInput();
    // The toolkit's map signal: the window is being put on the screen.
    static void OnMapped(GtkWidget* widget, void* capture);

    // Reads m_StoredAnchorFile on a thread of its own: a large picture takes seconds to decode,
    // and the window answers meanwhile. Given up when the window ends or a new anchor is cut.
    CPictureLoader m_anchorLoader;
    CaptureCanvas m_canvas;
    bool m_bScreenOnCanvas = false;  // the grab left the frozen screen on the canvas as it is
    // Retries the keyboard and pointer grab until the window can take it (another client may hold
    // it when the window maps), then follows the pointer.
    wxTimer m_inputTimer;
    wxPoint m_ptLastPointer;  // where the pointer was last seen
    bool m_bGrabbed = false;
    bool m_bAnchorChecked = false;  // m_NewAnchor passed the check
    wxRect m_rcRejectedCut;         // where the last cut that failed the check was made
};
