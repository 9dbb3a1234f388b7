// The on-screen display: a macro's name, a script's text, or the light-touch preview of a name,
// in large outlined letters at the bottom centre of the work area for 800 ms after the last
// text. The window lies outside the window manager's reach, so it never takes the focus; clicks
// pass through it to the windows beneath, and where the desktop composes windows it is 180/255
// opaque. The main dialog holds the one display through the view below.
#pragma once

#include "core/engine/MainDialogView.h"

#include <wx/popupwin.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <string>

class COsdWindow : public wxPopupWindow {
public:
    static constexpr int TIMER_OSD_HIDE = 1;

    COsdWindow() = default;

    // Makes the window, hidden; false when there is no display to show it on.
    bool CreateOsd();
    void ShowText(const std::wstring& text);
    void ShowPreviewText(const std::wstring& text);

    std::wstring text;                 // the text shown
    int showMs = 800;                  // how long a text stays
    std::uint32_t textColour = 0xFFFFFF;  // colours are 0x00BBGGRR
    bool normalStyle = true;           // false: the preview's style
    int fontPx = 35;                   // font height at 96 dots per inch
    int bottomMarginPx = 60;           // from the work area's bottom, at 96 dots per inch
    std::uint32_t backColour = 0;      // the preview's background, outline and text
    std::uint32_t foreColour = 0;
    std::uint32_t shadowColour = 0;

private:
    void Show(const std::wstring& newText);
    void Place();
    wxFont TextFont() const;
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxTimer m_hideTimer;
};

// The display as the main dialog holds it. Destroying the holder closes the window.
class OsdWindowHolder final : public OsdView {
public:
    explicit OsdWindowHolder(COsdWindow* window) : m_window(window) {}
    ~OsdWindowHolder() override;
    OsdWindowHolder(const OsdWindowHolder&) = delete;
    OsdWindowHolder& operator=(const OsdWindowHolder&) = delete;

    void ShowText(const std::wstring& text, OsdStyle style) override;
    const COsdWindow& Window() const { return *m_window; }
    COsdWindow& Window() { return *m_window; }

private:
    COsdWindow* m_window;
};

// The display's holder; null when its window cannot be made.
std::unique_ptr<OsdView> CreateOsdWindow();
