#include "editor/slider/SliderIllustration.h"

#include "ui/controls/DcDrawing.h"

#include <wx/dcmemory.h>

namespace {

constexpr std::uint32_t kBackground = 0x796B66;
constexpr std::uint32_t kWindow = 0xF0F0F0;
constexpr std::uint32_t kTrack = 0x9A9A9A;
constexpr std::uint32_t kHandle = 0xE0E0E0;
constexpr std::uint32_t kFrame = 0x19191C;
constexpr std::uint32_t kBound = 0x0000FF;
constexpr std::uint32_t kGrip = 0xC8C8C8;
constexpr std::uint32_t kCentre = 0xFFB973;
constexpr std::uint32_t kRight = 0x20A020;
constexpr std::uint32_t kWrong = 0x2020D0;

// A slider handle standing on its track, centred on x; the handle reaches from top to bottom.
void DrawHandle(wxDC& dc, int x, int top, int bottom, int trackY)
{
    FillSolidRect(dc, {x - 40, trackY - 2, 80, 4}, kTrack);
    FillSolidRect(dc, {x - 9, top, 18, bottom - top}, kHandle);
    Draw3dRect(dc, {x - 9, top, 18, bottom - top}, kFrame, kFrame);
}

}  // namespace

wxBitmap DrawSliderIllustration(const wxSize& size)
{
    // Drawn at 300 x 200 and scaled to the picture's size.
    wxBitmap bitmap(300, 200);
    {
        wxMemoryDC dc(bitmap);
        FillSolidRect(dc, {0, 0, 300, 200}, kBackground);
        // The captured slider, with its bounds.
        FillSolidRect(dc, {20, 20, 260, 50}, kWindow);
        FillSolidRect(dc, {40, 44, 220, 4}, kTrack);
        FillSolidRect(dc, {110, 32, 10, 28}, kHandle);
        Draw3dRect(dc, {110, 32, 10, 28}, kFrame, kFrame);
        FillSolidRect(dc, {36, 46, 228, 2}, kCentre);
        for (const int x : {36, 264}) {
            FillSolidRect(dc, {x, 10, 1, 70}, kBound);
            FillSolidRect(dc, {x - 5, 78, 10, 11}, kGrip);
            Draw3dRect(dc, {x - 5, 78, 10, 11}, kFrame, kFrame);
        }
        for (const int y : {28, 64}) {
            FillSolidRect(dc, {12, y, 270, 1}, kBound);
            FillSolidRect(dc, {3, y - 5, 10, 10}, kGrip);
            Draw3dRect(dc, {3, y - 5, 10, 10}, kFrame, kFrame);
        }

        // Enlarged: the line through the handle's middle is right; along the track it is wrong.
        DrawHandle(dc, 80, 110, 170, 150);
        FillSolidRect(dc, {30, 139, 100, 2}, kCentre);
        DrawHandle(dc, 220, 110, 170, 150);
        FillSolidRect(dc, {170, 149, 100, 2}, kCentre);
        dc.SetFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).Bold());
        dc.SetTextForeground(ColourOf(kRight));
        dc.DrawText("RIGHT", 58, 176);
        dc.SetTextForeground(ColourOf(kWrong));
        dc.DrawText("WRONG", 196, 176);
    }
    if (size == bitmap.GetSize() || size.x < 1 || size.y < 1)
        return bitmap;
    return wxBitmap(bitmap.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
}
