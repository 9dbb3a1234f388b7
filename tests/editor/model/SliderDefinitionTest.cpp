// The slider helper's texts: the selected call read with its defaults, the definition written
// back in place of exactly that call, the position texts and the test click points.
#include "editor/model/SliderDefinition.h"
#include "editor/model/SliderTestClicks.h"

#include "tests/fakes/FakeKeyboardInput.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(SliderDefinition, TheSelectedCallIsReadWithDefaultsForWhatIsMissing)
{
    struct Case {
        const wchar_t* selection;
        int x, y, width, height;
        bool vertical;
        const wchar_t* call;  // the part of the selection that the definition replaces; "" for none
    };
    const Case cases[] = {
        {L"DefineSliderY(10,20,30,400)", 10, 20, 30, 400, true, L"DefineSliderY(10,20,30,400)"},
        {L"", 0, 0, 100, 30, false, L""},
        {L"x = 5", 0, 0, 100, 30, false, L""},
        {L"n = DefineSlider(1,2,3,4)\nSetSliderPos(n, 50)", 1, 2, 3, 4, false, L"DefineSlider(1,2,3,4)"},
        {L"DefineSlider(1,2,3)", 0, 0, 100, 30, false, L"DefineSlider(1,2,3)"},
        {L"DefineSlider(1,2,3,4,5)", 0, 0, 100, 30, false, L"DefineSlider(1,2,3,4,5)"},
        {L"DefineSlider(1,,2,3,4)", 1, 2, 3, 4, false, L"DefineSlider(1,,2,3,4)"},
        {L"DefineSlider( 5 , x7,\t-3,99999999999 )", 5, 0, -3, INT_MAX, false, L"DefineSlider( 5 , x7,\t-3,99999999999 )"},
        {L"definesliDER(1,2,3,4)", 0, 0, 100, 30, false, L""},
        {L"s = DefineSlider", 0, 0, 100, 30, false, L"DefineSlider"},
        {L"s = DefineSlider\nf(1,2,3,4)", 0, 0, 100, 30, false, L"DefineSlider"},
        {L"s = DefineSlider(1,2,3,4\nnext", 1, 2, 3, 4, false, L"DefineSlider(1,2,3,4"},
        {L"a = DefineSlider(1,2,3,4) b = DefineSliderY(5,6,7,8)", 1, 2, 3, 4, false, L"DefineSlider(1,2,3,4)"},
    };
    for (const Case& c : cases) {
        const SliderSelection parsed = ParseSliderSelection(c.selection);
        EXPECT_EQ(parsed.x, c.x) << c.selection;
        EXPECT_EQ(parsed.y, c.y) << c.selection;
        EXPECT_EQ(parsed.width, c.width) << c.selection;
        EXPECT_EQ(parsed.height, c.height) << c.selection;
        EXPECT_EQ(parsed.vertical, c.vertical) << c.selection;
        const std::wstring_view selection(c.selection);
        const std::wstring call =
            parsed.HasCall() ? std::wstring(selection.substr(parsed.callStart, parsed.callEnd - parsed.callStart)) : L"";
        EXPECT_EQ(call, c.call) << c.selection;
    }
}

TEST(SliderDefinition, OkReplacesOnlyTheCallItParsed)
{
    const std::wstring selection = L"n = DefineSlider(1,2,3,4)\nSetSliderPos(n, 50)";
    const SliderSelection parsed = ParseSliderSelection(selection);
    const std::wstring definition = BuildSliderDefinition(5, 6, 70, 8, true);
    EXPECT_EQ(definition, L"DefineSliderY(5,6,70,8)");
    EXPECT_EQ(ReplaceSliderCall(selection, parsed, definition), L"n = DefineSliderY(5,6,70,8)\nSetSliderPos(n, 50)");

    // An unchanged definition gives the selection back exactly.
    const std::wstring vertical = L"DefineSliderY(10,20,30,400)";
    const SliderSelection same = ParseSliderSelection(vertical);
    EXPECT_EQ(ReplaceSliderCall(vertical, same, BuildSliderDefinition(same.x, same.y, same.width, same.height, same.vertical)),
              vertical);
    // Without a call the definition stands in for the selection.
    EXPECT_EQ(ReplaceSliderCall(L"x = 5", ParseSliderSelection(L"x = 5"), L"DefineSlider(0,0,100,30)"),
              L"DefineSlider(0,0,100,30)");
    EXPECT_EQ(BuildSliderDefinition(0, 0, 100, 30, false), L"DefineSlider(0,0,100,30)");
    EXPECT_EQ(BuildSliderDefinition(-5, INT_MIN, 0, 1, false), L"DefineSlider(-5,-2147483648,0,1)");
}

TEST(SliderDefinition, PositionTexts)
{
    EXPECT_EQ(BuildSliderPositionText(30.0f), L"fPos = 30.0 ");
    EXPECT_EQ(BuildSliderPositionText(29.96f), L"fPos = 30.0 ");
    EXPECT_EQ(BuildSliderPositionText(100.0f), L"fPos = 100.0 ");
    std::vector<unsigned> positions;
    EXPECT_EQ(BuildPositionsText(positions), L"nPos[] = {}");
    for (const float position : {29.96f, 30.0f, 45.0f})
        positions.push_back(RoundSliderPosition(position));
    EXPECT_EQ(BuildPositionsText(positions), L"nPos[] = {30,30,45}");
    EXPECT_EQ(RoundSliderPosition(0.49f), 0u);
    EXPECT_EQ(RoundSliderPosition(99.5f), 100u);
}

TEST(SliderDefinition, TestClicksStartMiddleAndEndAndPutThePointerBack)
{
    using platform::ScreenPoint;
    using Points = std::array<ScreenPoint, 3>;
    EXPECT_EQ(SliderTestPoints(100, 200, 300, 20, false), (Points{{{100, 210}, {250, 210}, {400, 210}}}));
    EXPECT_EQ(SliderTestPoints(10, 20, 31, 401, true), (Points{{{25, 20}, {25, 220}, {25, 421}}}));
    // Typed numbers at the edge of the int range do not wrap around.
    EXPECT_EQ(SliderTestPoints(INT_MAX, 0, INT_MAX, 2, false)[2], (ScreenPoint{INT_MAX, 1}));

    FakeKeyboardInput input;
    input.cursor = {7, 8};
    ClickSliderTestPoints(input, SliderTestPoints(100, 200, 300, 20, false));
    std::vector<ScreenPoint> pressedAt;
    ScreenPoint pointer{7, 8};
    for (const FakeInputCall& call : input.calls) {
        if (call.kind == FakeInputCall::Kind::MouseMove)
            pointer = call.point;
        if (call.kind == FakeInputCall::Kind::MouseButton && call.direction == platform::KeyDirection::Down) {
            EXPECT_EQ(call.button, platform::MouseButton::Left);
            pressedAt.push_back(pointer);
        }
    }
    EXPECT_EQ(pressedAt, (std::vector<ScreenPoint>{{100, 210}, {250, 210}, {400, 210}}));
    ASSERT_FALSE(input.calls.empty());
    EXPECT_EQ(input.calls.back().kind, FakeInputCall::Kind::MouseMove);
    EXPECT_EQ(input.calls.back().point, (ScreenPoint{7, 8}));
}

}  // namespace
