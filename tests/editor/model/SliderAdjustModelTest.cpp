// The slider preview's geometry worked out by hand for a 400 x 220 client: the 360 x 180
// viewport starts at (10, 10), so a 100 x 30 image sits at (140, 85).
#include "editor/model/SliderAdjustModel.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

CSliderAdjustModel Placeholder()
{
    CSliderAdjustModel model;
    model.m_rcBounds = {0, 0, 100, 30};
    return model;
}

TEST(SliderAdjustModel, PlaceholderLayout)
{
    CSliderAdjustModel model = Placeholder();
    const SliderPreviewLayout layout = model.ComputeLayout(400, 220, 100, 30, true);
    ASSERT_TRUE(layout.hasImage);
    EXPECT_EQ(layout.area, (PreviewRect{0, 0, 380, 200}));
    EXPECT_EQ(layout.viewport, (PreviewRect{10, 10, 370, 190}));
    EXPECT_EQ(layout.origin, (PreviewPoint{140, 85}));
    EXPECT_EQ(layout.midX, 190);
    EXPECT_EQ(layout.midY, 100);
    // Handle length 20 (the bounds' width, at most 20) over a track of 100 at 30 %.
    EXPECT_EQ(layout.handle, (PreviewRect{164, 95, 184, 106}));
    EXPECT_EQ(model.m_rcPosTrack, (PreviewRect{140, 95, 240, 106}));
    EXPECT_EQ(layout.groove, (PreviewRect{140, 98, 240, 103}));
    EXPECT_EQ(layout.ridges, (std::vector<PreviewPoint>{{170, 98}, {173, 98}, {176, 98}}));
    EXPECT_EQ(layout.boundLines[0], (PreviewLine{{140, 0}, {140, 190}}));
    EXPECT_EQ(layout.boundLines[3], (PreviewLine{{10, 115}, {380, 115}}));
    EXPECT_EQ(model.m_rcLeftHandle, (PreviewRect{135, 188, 145, 199}));
    EXPECT_EQ(model.m_rcRightHandle, (PreviewRect{235, 188, 245, 199}));
    EXPECT_EQ(model.m_rcTopHandle, (PreviewRect{1, 80, 11, 90}));
    EXPECT_EQ(model.m_rcBottomHandle, (PreviewRect{1, 110, 11, 120}));
    EXPECT_EQ(model.m_rcHBarFull, (PreviewRect{0, 200, 380, 220}));
    EXPECT_EQ(model.m_rcVBar, (PreviewRect{380, 10, 400, 210}));
    EXPECT_FALSE(layout.hKnobActive);

    // No image: only the background.
    CSliderAdjustModel empty = Placeholder();
    EXPECT_FALSE(empty.ComputeLayout(400, 220, 0, 0, false).hasImage);
}

TEST(SliderAdjustModel, CapturedHandleMarkerCentreLineAndMarks)
{
    CSliderAdjustModel model = Placeholder();
    model.m_bCaptured = true;
    model.m_Marks = {30, 100};
    const SliderPreviewLayout layout = model.ComputeLayout(400, 220, 100, 30, true);
    EXPECT_EQ(layout.handle, (PreviewRect{167, 95, 175, 106}));  // length 8 when captured
    EXPECT_EQ(layout.handleMarker, (PreviewRect{168, 93, 175, 108}));
    EXPECT_EQ(layout.handleLine, (PreviewLine{{171, 83}, {171, 118}}));
    EXPECT_EQ(layout.centreLine, (PreviewLine{{140, 100}, {240, 100}}));
    EXPECT_TRUE(layout.ridges.empty());
    // Marks use the whole track, the handle the track less the handle.
    EXPECT_EQ(layout.markLines, (std::vector<PreviewLine>{{{170, 10}, {170, 190}}, {{240, 10}, {240, 190}}}));

    model.m_bVertical = true;
    model.m_rcBounds = {0, 0, 30, 100};
    const SliderPreviewLayout vertical = model.ComputeLayout(400, 220, 30, 100, true);
    // Image at (175, 50): track from y 50 to 150 through x 190.
    EXPECT_EQ(vertical.handle, (PreviewRect{185, 77, 195, 88}));
    EXPECT_EQ(vertical.centreLine, (PreviewLine{{190, 50}, {190, 150}}));
    EXPECT_EQ(vertical.markLines[0], (PreviewLine{{10, 80}, {370, 80}}));
}

TEST(SliderAdjustModel, BoundsAreLimitedToTheImage)
{
    CSliderAdjustModel model;
    model.m_rcBounds = {-5, -7, -1, 500};  // a negative right compares as a huge unsigned one
    model.ComputeLayout(400, 220, 100, 30, true);
    EXPECT_EQ(model.m_rcBounds, (PreviewRect{0, 0, 100, 30}));
}

TEST(SliderAdjustModel, DraggingBoundsHandleAndPan)
{
    CSliderAdjustModel model = Placeholder();
    model.ComputeLayout(400, 220, 100, 30, true);

    // The left bound's grip, dragged past the right bound: the two swap.
    ASSERT_TRUE(model.Press(140, 193));
    EXPECT_EQ(model.m_nDragMode, SLIDER_DRAG_LEFT);
    EXPECT_TRUE(model.Move(220, 300));
    EXPECT_EQ(model.m_rcBounds, (PreviewRect{80, 0, 100, 30}));
    EXPECT_TRUE(model.Move(250, 300));
    EXPECT_EQ(model.m_rcBounds, (PreviewRect{100, 0, 110, 30}));
    model.Release();
    EXPECT_EQ(model.m_nDragMode, SLIDER_DRAG_LEFT);  // until the mouse next moves
    EXPECT_FALSE(model.Move(0, 0));
    EXPECT_EQ(model.m_nDragMode, SLIDER_DRAG_NONE);

    // A press on the handle's track moves the handle there at once.
    model = Placeholder();
    model.ComputeLayout(400, 220, 100, 30, true);
    ASSERT_TRUE(model.Press(190, 100));
    EXPECT_EQ(model.m_nDragMode, SLIDER_DRAG_POSITION);
    EXPECT_FLOAT_EQ(model.m_fPos, 50.0f);
    model.Move(1000, 100);
    EXPECT_FLOAT_EQ(model.m_fPos, 100.0f);
    model.Release();
    EXPECT_FALSE(model.Press(60, 40));  // nothing there

    // A wide image pans: the knob follows the pointer.
    CSliderAdjustModel wide;
    wide.m_rcBounds = {0, 0, 1000, 30};
    wide.ComputeLayout(400, 220, 1000, 30, true);
    EXPECT_DOUBLE_EQ(wide.m_dPanScaleX, 180.0 / 320);
    ASSERT_TRUE(wide.Press(100, 210));
    EXPECT_EQ(wide.m_nDragMode, SLIDER_DRAG_PAN_X);
    EXPECT_EQ(wide.m_nPanX, 160);
    const SliderPreviewLayout panned = wide.ComputeLayout(400, 220, 1000, 30, true);
    EXPECT_EQ(panned.origin.x, -150);
    EXPECT_EQ(panned.hKnob, (PreviewRect{92, 202, 108, 218}));
    EXPECT_TRUE(panned.hKnobActive);
    wide.Move(0, 210);
    wide.ComputeLayout(400, 220, 1000, 30, true);
    EXPECT_EQ(wide.m_nPanX, 320);  // held at the pan limit
}

TEST(SliderAdjustModel, DimmingOutsideTheBounds)
{
    std::vector<std::uint8_t> rgb(3 * 2 * 3, 90);
    DimOutsideSliderBounds(rgb.data(), 3, 2, {1, 0, 1, 0});
    const std::vector<std::uint8_t> dim = {90, 90, 105};
    const std::vector<std::uint8_t> inside = {90, 90, 90};
    for (int pixel = 0; pixel < 6; ++pixel) {
        const std::vector<std::uint8_t> got(rgb.begin() + pixel * 3, rgb.begin() + pixel * 3 + 3);
        EXPECT_EQ(got, pixel == 1 ? inside : dim) << pixel;
    }
}

TEST(SliderAdjustModel, PreviewSizesThatFit)
{
    EXPECT_TRUE(SliderPreviewSizeFits(1, 1));
    EXPECT_TRUE(SliderPreviewSizeFits(8192, 2048));
    for (const auto& [w, h] : std::initializer_list<std::pair<int, int>>{
             {0, 5}, {5, 0}, {-1, 5}, {8193, 1}, {8192, 2049}, {100000, 100000}, {INT_MAX, INT_MAX}})
        EXPECT_FALSE(SliderPreviewSizeFits(w, h)) << w << " x " << h;
}

}  // namespace
