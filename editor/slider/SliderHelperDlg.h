// The slider helper: finds the four numbers of a DefineSlider or DefineSliderY call. The user
// captures the slider from the screen, refines its rectangle on the enlarged preview, checks
// the centre line, tries it with Test (three real clicks along it) and accepts; the definition
// then replaces the call that was selected in the script, or is inserted when none was.
#pragma once

#include "editor/model/SliderDefinition.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <string>
#include <vector>

class CHeadStatic;
class CSliderAdjustWnd;
class wxRadioButton;
class wxTextCtrl;

class CSliderHelperDlg : public wxDialog {
public:
    static constexpr int TIMER_SLIDER_CAPTURE = 0;
    static constexpr int TIMER_SLIDER_TEST = 1;
    // Between the button and the capture or test: time for the pressed button to come up.
    static constexpr int kTimerDelayMs = 300;

    explicit CSliderHelperDlg(wxWindow* parent);
    ~CSliderHelperDlg() override;

    // Builds the dialog from template 163 and runs it: wxID_OK or wxID_CANCEL.
    int DoModal();

    // What replaces the editor's selection after OK: the selection with its call replaced by
    // the definition, or the definition alone when the selection held no call.
    std::wstring GetReplacementText() const;

    CSliderAdjustWnd* m_Preview = nullptr;
    int m_nScreenX = 0;  // the screen position image pixel (0, 0) stands for
    int m_nScreenY = 0;
    std::wstring m_strText;  // in: the text selected in the editor; out: the definition
    std::vector<unsigned> m_Positions;  // added with "+"
    int m_nX = 0, m_nY = 0, m_nWidth = 0, m_nHeight = 0;  // controls 1002 to 1005
    int m_nOrientation = 0;  // 0 horizontal, 1 vertical
    std::wstring m_strPositions = L"nPos[] = { }";  // control 1069

    // Controls, bound in DoDataExchange.
    wxWindow* m_stcPreviewHost = nullptr;
    wxTextCtrl* m_editDefine = nullptr;
    wxTextCtrl* m_editSetPos = nullptr;
    wxTextCtrl* m_editPositions = nullptr;
    CHeadStatic* m_headSetPos = nullptr;
    CHeadStatic* m_headDefine = nullptr;
    CHeadStatic* m_headRowHelper = nullptr;

    // Between the dialog's fields and its members; false when a number field holds no integer
    // (the user is told, the fields before it have been read, it and those after it not).
    bool UpdateData(bool bSaveAndValidate);
    void BuildDefinition();
    void BuildPositionsText();
    void CaptureSlider();
    void TestSlider();

private:
    bool Create(wxWindow* parent);
    bool DoDataExchange(bool bSaveAndValidate);
    bool OnInitDialog();
    // The preview's image for a rectangle of this size, filled with the colour; none when the
    // size is impossible.
    void MakePreviewImage(int width, int height, std::uint32_t colour);

    void OnBnClickedCapture(wxCommandEvent& event);
    void OnBnClickedTest(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnOrientation(wxCommandEvent& event);
    void OnAdjustEnd(wxCommandEvent& event);
    void OnBnClickedAddPosition(wxCommandEvent& event);
    void OnBnClickedCopy(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxWindow* m_pParent;
    std::wstring m_strSelection;  // the text selected in the editor
    SliderSelection m_Selection;  // the call read from it
    wxTimer m_CaptureTimer;
    wxTimer m_TestTimer;

    wxDECLARE_EVENT_TABLE();
};
