#include "platform/ui/PaneFit.h"

#include "platform/ui/WorkArea.h"

#include <wx/toplevel.h>

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

// What the first count panes gave up together.
int LossBefore(std::span<const int> losses, int count)
{
    const auto end = losses.begin() + std::clamp(count, 0, static_cast<int>(losses.size()));
    return std::accumulate(losses.begin(), end, 0);
}

}  // namespace

std::vector<int> PaneLosses(std::span<const ShrinkingPane> panes, int shortfall)
{
    std::vector<int> losses(panes.size(), 0);
    long long spare = 0;
    for (const ShrinkingPane& pane : panes)
        spare += std::max(0, pane.length - pane.minimum);
    if (shortfall <= 0 || spare == 0)
        return losses;
    if (shortfall >= spare) {
        for (size_t index = 0; index < panes.size(); ++index)
            losses[index] = std::max(0, panes[index].length - panes[index].minimum);
        return losses;
    }
    // Shares rounded down; what the rounding left goes to the panes in turn, one pixel each, to
    // those that still have room.
    int given = 0;
    for (size_t index = 0; index < panes.size(); ++index) {
        losses[index] = static_cast<int>(static_cast<long long>(std::max(0, panes[index].length - panes[index].minimum)) *
                                         shortfall / spare);
        given += losses[index];
    }
    for (size_t index = 0; given < shortfall; index = (index + 1) % panes.size()) {
        if (losses[index] < panes[index].length - panes[index].minimum) {
            ++losses[index];
            ++given;
        }
    }
    return losses;
}

wxRect MovedByPanes(const wxRect& rect, const PaneAnchors& anchors, std::span<const int> lossesAcross,
                    std::span<const int> lossesDown)
{
    const int left = rect.x - LossBefore(lossesAcross, anchors.left);
    const int right = rect.x + rect.width - LossBefore(lossesAcross, anchors.right);
    const int top = rect.y - LossBefore(lossesDown, anchors.top);
    const int bottom = rect.y + rect.height - LossBefore(lossesDown, anchors.bottom);
    return wxRect(left, top, right - left, bottom - top);
}

wxSize ClientRoom(const wxTopLevelWindow& window, const wxWindow* owner)
{
    return WorkAreaOf(owner ? owner : &window).GetSize() - (window.GetSize() - window.GetClientSize());
}

int ShrinkPaneDown(wxWindow& window, wxWindow& pane, int minimum, int roomHeight)
{
    const ShrinkingPane panes[] = {{pane.GetSize().y, minimum}};
    const std::vector<int> losses = PaneLosses(panes, window.GetClientSize().y - roomHeight);
    if (losses.front() == 0)
        return 0;
    const int paneBottom = pane.GetRect().GetBottom() + 1;
    const int none[] = {0};
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel())
            continue;
        const wxRect rect = child->GetRect();
        const PaneAnchors anchors {0, 0, 0, rect.y >= paneBottom, rect.GetBottom() + 1 >= paneBottom};
        child->SetSize(MovedByPanes(rect, anchors, none, losses));
    }
    window.SetClientSize(window.GetClientSize() - wxSize(0, losses.front()));
    return losses.front();
}

}  // namespace platform
