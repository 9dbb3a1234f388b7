#include "platform/ui/PaneFit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LossCase {
    const char* what;
    std::vector<platform::ShrinkingPane> panes;
    int shortfall;
    std::vector<int> losses;
};

void PrintTo(const LossCase& lossCase, std::ostream* out) { *out << lossCase.what; }

class PaneLosses : public testing::TestWithParam<LossCase> {};

TEST_P(PaneLosses, EachPaneGivesItsShareAndKeepsItsMinimum)
{
    const LossCase& lossCase = GetParam();
    EXPECT_EQ(platform::PaneLosses(lossCase.panes, lossCase.shortfall), lossCase.losses);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaneLosses,
    testing::Values(LossCase {"room enough", {{400, 100}, {200, 100}}, 0, {0, 0}},
                    LossCase {"more room than needed", {{400, 100}, {200, 100}}, -50, {0, 0}},
                    LossCase {"in proportion to what each can give", {{400, 100}, {200, 100}}, 200, {150, 50}},
                    // 100 * 3 / 4 = 75 and 100 * 1 / 4 = 25 exactly; 101 leaves one pixel to hand out.
                    LossCase {"rounding handed out", {{400, 100}, {200, 100}}, 101, {76, 25}},
                    LossCase {"a pane at its minimum gives nothing", {{100, 100}, {300, 100}}, 50, {0, 50}},
                    LossCase {"too little room: every pane at its minimum", {{400, 100}, {200, 100}}, 1000, {300, 100}},
                    LossCase {"no pane can give", {{100, 100}}, 10, {0}}));

TEST(PaneFit, EdgesMoveByWhatThePanesBeforeThemGave)
{
    const int across[] = {30, 20};
    const int down[] = {40, 10};
    // A control beside the first pane across, below the first pane down, reaching to the end.
    const platform::PaneAnchors anchors {0, 1, 2, 1, 2};
    EXPECT_EQ(platform::MovedByPanes(wxRect(500, 300, 100, 80), anchors, across, down), wxRect(470, 260, 80, 70));
    // A button at the bottom right moves by everything and keeps its size.
    EXPECT_EQ(platform::MovedByPanes(wxRect(600, 400, 60, 20), {0, 2, 2, 2, 2}, across, down), wxRect(550, 350, 60, 20));
    // A control before every pane stays.
    EXPECT_EQ(platform::MovedByPanes(wxRect(5, 5, 10, 10), {0, 0, 0, 0, 0}, across, down), wxRect(5, 5, 10, 10));
}

}  // namespace
