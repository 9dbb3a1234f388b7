#include "editor/slider/SliderHelperDlg.h"

#include "editor/slider/SliderAdjustWnd.h"
#include "editor/slider/SliderIllustration.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/PaneFit.h"
#include "res/SliderHelperDialogTemplate.h"
#include "ui/controls/HeadStatic.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <climits>

wxBEGIN_EVENT_TABLE(CSliderHelperDlg, wxDialog)
    EVT_BUTTON(IDC_SLIDER_CAPTURE, CSliderHelperDlg::OnBnClickedCapture)
    EVT_BUTTON(IDC_SLIDER_TEST, CSliderHelperDlg::OnBnClickedTest)
    EVT_TIMER(wxID_ANY, CSliderHelperDlg::OnTimer)
    EVT_RADIOBUTTON(IDC_SLIDER_HORIZONTAL, CSliderHelperDlg::OnOrientation)
    EVT_RADIOBUTTON(IDC_SLIDER_VERTICAL, CSliderHelperDlg::OnOrientation)
    EVT_COMMAND(wxID_ANY, EVT_SLIDER_ADJUST_END, CSliderHelperDlg::OnAdjustEnd)
    EVT_BUTTON(IDC_SLIDER_ADD_POSITION, CSliderHelperDlg::OnBnClickedAddPosition)
    EVT_BUTTON(IDC_SLIDER_COPY, CSliderHelperDlg::OnBnClickedCopy)
    EVT_BUTTON(wxID_OK, CSliderHelperDlg::OnOK)
wxEND_EVENT_TABLE()

namespace {

constexpr std::uint32_t kPlaceholderGrey = 0x808080;
// The preview's least height in dialog units: the instructions below it, moved up with it, stay
// below the caption of the picture beside it.
constexpr int kLeastPreviewHeightUnits = 145;

// An integer field as the user may type it: blanks around an optionally signed number that
// fits an int.
std::optional<int> ParseFieldInteger(std::wstring_view text)
{
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    long long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    value = negative ? -value : value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// Writes the number into the field, or reads it back; false (after telling the user) when the
// field holds no integer.
bool ExchangeInteger(wxWindow* field, int& value, bool save)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(field);
    if (!edit)
        return true;
    if (!save) {
        const wxString text = std::to_wstring(value);
        if (edit->GetValue() != text)
            edit->ChangeValue(text);
        return true;
    }
    const std::optional<int> number = ParseFieldInteger(edit->GetValue().ToStdWstring());
    if (!number) {
        wxMessageBox("Please enter an integer.", "Slider Helper", wxOK | wxICON_EXCLAMATION, edit->GetParent());
        edit->SetFocus();
        edit->SelectAll();
        return false;
    }
    value = *number;
    return true;
}

}  // namespace

CSliderHelperDlg::CSliderHelperDlg(wxWindow* parent)
    : m_pParent(parent), m_CaptureTimer(this, TIMER_SLIDER_CAPTURE), m_TestTimer(this, TIMER_SLIDER_TEST)
{
}

CSliderHelperDlg::~CSliderHelperDlg() = default;

int CSliderHelperDlg::DoModal()
{
    if (!Create(m_pParent) || !OnInitDialog())
        return wxID_CANCEL;
    return ShowModal();
}

bool CSliderHelperDlg::Create(wxWindow* parent)
{
    const auto factory = [](wxWindow* host, int windowId, const platform::ControlTemplate& control,
                            const wxRect& pixels) -> wxWindow* {
        switch (control.id) {
        case IDC_SLIDER_HEAD_SETPOS:
        case IDC_SLIDER_HEAD_DEFINE:
        case IDC_SLIDER_HEAD_ROW_HELPER:
            return new CHeadStatic(host, windowId, control.text, pixels.GetPosition(), pixels.GetSize(),
                                   control.Has(platform::ControlStyle::Center) ? 1 : 0);
        default:
            return nullptr;
        }
    };
    if (!platform::CreateDialogFromTemplate(*this, parent, SliderHelperDialogTemplate, factory))
        return false;
    // On a small screen the preview gives up height, so that the buttons below it stay on the
    // screen; the instructions beside it then still clear its caption.
    if (platform::ShrinkPaneDown(*this, *platform::FindTemplateControl(*this, IDC_SLIDER_PREVIEW_HOST),
                                 platform::DialogYToPixels(kLeastPreviewHeightUnits),
                                 platform::ClientRoom(*this, parent).y) > 0)
        CentreOnParent();
    return true;
}

bool CSliderHelperDlg::DoDataExchange(bool save)
{
    m_stcPreviewHost = platform::FindTemplateControl(*this, IDC_SLIDER_PREVIEW_HOST);
    int* const numbers[] = {&m_nX, &m_nY, &m_nWidth, &m_nHeight};
    for (int i = 0; i < 4; ++i) {
        if (!ExchangeInteger(platform::FindTemplateControl(*this, IDC_SLIDER_X + i), *numbers[i], save))
            return false;
    }
    m_editDefine = dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(*this, IDC_SLIDER_DEFINE));
    m_editSetPos = dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(*this, IDC_SLIDER_SETPOS));
    auto* horizontal = dynamic_cast<wxRadioButton*>(platform::FindTemplateControl(*this, IDC_SLIDER_HORIZONTAL));
    auto* vertical = dynamic_cast<wxRadioButton*>(platform::FindTemplateControl(*this, IDC_SLIDER_VERTICAL));
    if (horizontal && vertical) {
        if (save)
            m_nOrientation = vertical->GetValue() ? 1 : 0;
        else
            (m_nOrientation == 1 ? vertical : horizontal)->SetValue(true);
    }
    m_editPositions = dynamic_cast<wxTextCtrl*>(platform::FindTemplateControl(*this, IDC_SLIDER_POSITIONS));
    if (m_editPositions)
        platform::ExchangeText(*m_editPositions, m_strPositions, save ? platform::Exchange::FromWindow : platform::Exchange::ToWindow);
    m_headSetPos = dynamic_cast<CHeadStatic*>(platform::FindTemplateControl(*this, IDC_SLIDER_HEAD_SETPOS));
    m_headDefine = dynamic_cast<CHeadStatic*>(platform::FindTemplateControl(*this, IDC_SLIDER_HEAD_DEFINE));
    m_headRowHelper = dynamic_cast<CHeadStatic*>(platform::FindTemplateControl(*this, IDC_SLIDER_HEAD_ROW_HELPER));
    return true;
}

bool CSliderHelperDlg::UpdateData(bool bSaveAndValidate)
{
    return DoDataExchange(bSaveAndValidate);
}

bool CSliderHelperDlg::OnInitDialog()
{
    m_nX = m_nScreenX;
    m_nY = m_nScreenY;
    m_nWidth = 100;
    m_nHeight = 30;
    m_strSelection = m_strText;
    m_Selection = ParseSliderSelection(m_strSelection);
    if (m_Selection.HasCall()) {
        m_nOrientation = m_Selection.vertical ? 1 : 0;
        m_nScreenX = m_nX = m_Selection.x;
        m_nScreenY = m_nY = m_Selection.y;
        m_nWidth = m_Selection.width;
        m_nHeight = m_Selection.height;
    }
    UpdateData(false);
    BuildDefinition();

    if (auto* picture = dynamic_cast<wxStaticBitmap*>(platform::FindTemplateControl(*this, IDB_SLIDER_HELPER)))
        picture->SetBitmap(DrawSliderIllustration(picture->GetSize()));

    m_Preview = new CSliderAdjustWnd();
    if (!m_Preview->CreateOverControl(this, m_stcPreviewHost)) {
        delete m_Preview;
        m_Preview = nullptr;
        return false;
    }
    MakePreviewImage(m_nWidth, m_nHeight, kPlaceholderGrey);
    m_Preview->m_Model.m_bCaptured = false;
    m_Preview->m_Model.m_bVertical = m_nOrientation == 1;
    m_Preview->m_Model.m_rcBounds = {0, 0, m_nWidth, m_nHeight};
    // The preview builds first in the tab order; the first field then takes the focus.
    if (wxWindow* first = platform::FindTemplateControl(*this, IDC_SLIDER_CAPTURE))
        first->SetFocus();
    return true;
}

void CSliderHelperDlg::MakePreviewImage(int width, int height, std::uint32_t colour)
{
    CISImageEx& image = m_Preview->m_Image;
    if (!SliderPreviewSizeFits(width, height) || image.Create(width, height, 24) != CISImageEx::kResultOk) {
        image.FreePixels();
        return;
    }
    image.Fill(colour);
}

std::wstring CSliderHelperDlg::GetReplacementText() const
{
    return ReplaceSliderCall(m_strSelection, m_Selection, m_strText);
}

void CSliderHelperDlg::BuildDefinition()
{
    m_strText = BuildSliderDefinition(m_nX, m_nY, m_nWidth, m_nHeight, m_nOrientation == 1);
    if (m_editDefine)
        m_editDefine->ChangeValue(m_strText);
    if (m_editSetPos)
        m_editSetPos->ChangeValue(BuildSliderPositionText(m_Preview ? m_Preview->m_Model.m_fPos : 30.0f));
}

void CSliderHelperDlg::BuildPositionsText()
{
    m_strPositions = ::BuildPositionsText(m_Positions);
}

void CSliderHelperDlg::OnBnClickedCapture(wxCommandEvent&)
{
    m_CaptureTimer.StartOnce(kTimerDelayMs);
}

void CSliderHelperDlg::OnBnClickedTest(wxCommandEvent&)
{
    if (!UpdateData(true))
        return;
    m_TestTimer.StartOnce(kTimerDelayMs);
}

void CSliderHelperDlg::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == TIMER_SLIDER_TEST)
        TestSlider();
    else if (event.GetId() == TIMER_SLIDER_CAPTURE)
        CaptureSlider();
}

void CSliderHelperDlg::OnOrientation(wxCommandEvent&)
{
    if (!UpdateData(true))
        return;
    m_Preview->m_Model.m_bVertical = m_nOrientation == 1;
    m_Preview->Refresh();
    BuildDefinition();
}

void CSliderHelperDlg::OnAdjustEnd(wxCommandEvent&)
{
    // Values typed into the fields give way to the rectangle dragged in the preview.
    const PreviewRect& bounds = m_Preview->m_Model.m_rcBounds;
    m_nX = m_nScreenX + bounds.left;
    m_nY = m_nScreenY + bounds.top;
    m_nWidth = bounds.Width();
    m_nHeight = bounds.Height();
    UpdateData(false);
    BuildDefinition();
}

void CSliderHelperDlg::OnBnClickedAddPosition(wxCommandEvent&)
{
    if (!UpdateData(true))
        return;
    const unsigned position = RoundSliderPosition(m_Preview->m_Model.m_fPos);
    m_Positions.push_back(position);
    m_Preview->m_Model.m_Marks.push_back(position);
    m_Preview->Refresh();
    BuildPositionsText();
    UpdateData(false);
}

void CSliderHelperDlg::OnBnClickedCopy(wxCommandEvent&)
{
    if (!m_editPositions)
        return;
    m_editPositions->SelectAll();
    m_editPositions->ShowPosition(m_editPositions->GetLastPosition());
    m_editPositions->Copy();
}

void CSliderHelperDlg::OnOK(wxCommandEvent&)
{
    if (!UpdateData(true))
        return;
    BuildDefinition();
    EndModal(wxID_OK);
}
