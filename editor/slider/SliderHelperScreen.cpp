// The slider helper's two trips to the screen: the capture through the capture window, and the
// test clicks with the program's own windows out of the way.
#include "editor/slider/SliderHelperDlg.h"

#include "editor/model/SliderTestClicks.h"
#include "editor/slider/SliderAdjustWnd.h"
#include "platform/x11/KeyboardInput.h"
#include "ui/capture/CaptureWindow.h"
#include "ui/nest/HiddenOwnWindows.h"

namespace {

constexpr std::uint32_t kCapturedLightRed = 0x8080FF;

}  // namespace

void CSliderHelperDlg::CaptureSlider()
{
    CCaptureWindow capture;
    capture.m_bAreaMode = true;
    capture.DoModal();
    const wxRect area = capture.m_rcArea;

    m_nScreenX = m_nX = area.x;
    m_nScreenY = m_nY = area.y;
    m_nWidth = area.width;
    m_nHeight = area.height;
    CSliderAdjustModel& model = m_Preview->m_Model;
    model.m_rcBounds = {0, 0, m_nWidth, m_nHeight};
    if (m_nWidth >= 1 && m_nHeight >= 1) {
        MakePreviewImage(m_nWidth, m_nHeight, kCapturedLightRed);
        CISImageEx& image = m_Preview->m_Image;
        // Copied only when the pixels are exactly the rectangle's: never a short buffer.
        if (image.HasPixels() && !capture.m_Screen.IsEmpty() && capture.m_Screen.m_nWidth == m_nWidth &&
            capture.m_Screen.m_nHeight == m_nHeight) {
            capture.m_Screen.ToRGB24(image.Pixels(), m_nWidth, m_nHeight);
            model.m_bCaptured = true;
        }
    } else {
        m_nWidth = 100;
        m_nHeight = 20;
        MakePreviewImage(m_nWidth, m_nHeight, kCapturedLightRed);
        model.m_bCaptured = false;
    }
    m_Preview->Refresh();
    UpdateData(false);
}

void CSliderHelperDlg::TestSlider()
{
    const std::unique_ptr<platform::KeyboardInput> input = platform::CreateKeyboardInput();
    if (!input)
        return;
    // The clicks are meant for the other program's slider, not for the windows above it.
    HiddenOwnWindows hidden;
    ClickSliderTestPoints(*input, SliderTestPoints(m_nX, m_nY, m_nWidth, m_nHeight, m_nOrientation == 1));
}
