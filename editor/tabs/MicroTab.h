// A small owner-painted strip of tabs in a dark scheme: the script editor's debugger buttons
// above its output console. It reports a press on a tab to its parent as a button event with its
// command id, and, when asked, the release too. Disabled tabs are hidden and take no room; a tab
// may have a colour of its own, and a window that shows while the tab is selected.
#pragma once

#include <wx/font.h>
#include <wx/window.h>

#include <cstdint>
#include <vector>

// The command id of the strip's notifications: wxEVT_BUTTON events sent to the parent.
inline constexpr int ID_MICROTAB = 32796;

class CMicroTab : public wxWindow {
public:
    CMicroTab();

    // Creates the strip at the placeholder's place in the parent (directly above alignTo, with
    // the placeholder's height, when alignTo is given) and hides the placeholder: 1, or -1 when
    // the window cannot be created.
    int CreateInPlace(wxWindow* placeholder, wxWindow* parent, wxWindow* alignTo = nullptr);

    void AddTab(const wxString& label, wxWindow* window = nullptr);
    // Disabling the selected tab leaves no tab selected. An index outside the tabs only repaints.
    void EnableTab(int index, bool bEnable);
    // 0x00BBGGRR; 0 is no colour of its own.
    void SetTabColor(int index, uint32_t colour);
    void SelectTab(int index);
    // Shows the selected tab's window and hides the others'.
    void ShowTabWindows();

    int GetTabCount() const { return static_cast<int>(m_Labels.size()); }
    // The tab at x (client coordinates) as last painted: where it is drawn; -1 for none.
    int HitTest(int x) const;
    // Paints the whole client area as the window shows it, measuring the tabs.
    void PaintTo(wxDC& dc);

    // Read and written by the owner.
    int m_nSelected = 0;
    bool m_bButtonUp = false;  // set for the notification of a release, cleared for a press
    bool m_bNotifyOnButtonUp = false;
    bool m_bRoundCorners = true;
    bool m_bPressedLook = false;
    uint32_t m_clrCorner;
    uint32_t m_clrBack = 0x3A3737;
    uint32_t m_clrLine = 0x4C4848;
    uint32_t m_clrSelBack = 0x262525;
    uint32_t m_clrSelText = 0xCC7A00;
    uint32_t m_clrText = 0xC6C8BF;
    uint32_t m_clrHoverText = 0xCF9149;
    uint32_t m_clrPressedBack = 0x605C5C;
    uint32_t m_clrColouredText = 0xCF9149;

private:
    void Notify();
    void SetHover(int index);
    void PaintCorners(wxDC& dc, int right);

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxFont m_Font;
    std::vector<wxWindow*> m_Windows;
    std::vector<wxString> m_Labels;
    std::vector<int> m_Widths;
    std::vector<bool> m_Enabled;
    std::vector<uint32_t> m_TabColours;
    wxWindow* m_pNotifyWnd = nullptr;
    int m_nHover = -1;
    int m_nCommandId = 0;
    bool m_bPressed = false;

    wxDECLARE_EVENT_TABLE();
};
