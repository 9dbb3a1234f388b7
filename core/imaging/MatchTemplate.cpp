#include "core/imaging/MatchTemplate.h"

#include "core/imaging/MatchPlacement.h"
#include "core/imaging/TemplMatchImage.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace {

// A template pyramid is at most this deep; the screen pyramid never deeper than the template's.
constexpr int kMaxLevels = 5;
// Mean scores (per pixel, 0 to 765): the coarse best must be at most kFoundLimit; coarse
// positions that become the best below kCandidateLimit are kept for the first refinement.
constexpr std::uint64_t kFoundLimit = 200;
constexpr std::uint64_t kCandidateLimit = 100;
// Returned by the searches when they tried no position.
constexpr std::uint64_t kNotTried = std::numeric_limits<std::uint64_t>::max();

// A position noted during the coarse search, with its mean score truncated to a whole number.
struct MatchCandidate {
    int score;
    int x;
    int y;
};

// Tries every position of [x, xEnd) x [y, yEnd), rows outermost, and keeps a position only when
// its sum is strictly below the best so far (and below `bound`), so the first minimum in scan
// order wins. Calls onNewBest(sum, x, y) for each new best. On return x and y hold the best
// position, unchanged when none was kept; returns its sum, or kNotTried.
//
// The bound filter may rule a position out before its sum is taken: after filter.BeginRow(y),
// filter.LowerBound(x) gives a value that never exceeds the sum of position (x, y).
template <typename BoundFilter, typename OnNewBest>
std::uint64_t ScanPositions(const CTGemplMatchImage& screen, const MatchTemplateRows& templ, int& x, int& y,
                            int xEnd, int yEnd, std::uint64_t bound, BoundFilter& filter, OnNewBest&& onNewBest)
{
    std::uint64_t best = kNotTried;
    int bestX = x;
    int bestY = y;
    for (int py = y; py < yEnd; ++py) {
        filter.BeginRow(py);
        for (int px = x; px < xEnd; ++px) {
            if (filter.LowerBound(px) >= bound)
                continue;
            const std::uint64_t sum = templ.PlacementSum(screen, px, py, bound);
            if (sum < bound) {
                best = bound = sum;
                bestX = px;
                bestY = py;
                onNewBest(sum, px, py);
            }
        }
    }
    x = bestX;
    y = bestY;
    return best;
}

struct NoBoundFilter {
    void BeginRow(int) {}
    std::uint64_t LowerBound(int) const { return 0; }
};

// The exhaustive search of the smallest level. Positions whose mean score is above
// kFoundLimit are never kept: they could not make the template found.
std::uint64_t SearchCoarse(const CTGemplMatchImage& screen, const CTGemplMatchImage& templ, int& x, int& y,
                           int xEnd, int yEnd, std::vector<MatchCandidate>& candidates)
{
    const std::uint64_t pixels = static_cast<std::uint64_t>(templ.m_nWidth) * templ.m_nHeight;
    const auto note = [&](std::uint64_t sum, int px, int py) {
        if (sum < kCandidateLimit * pixels)
            candidates.push_back({static_cast<int>(sum / pixels), px, py});
    };
    const MatchTemplateRows rows(templ);
    if (!ColourTotalFilter::Fits(templ)) {
        NoBoundFilter none;
        return ScanPositions(screen, rows, x, y, xEnd, yEnd, kFoundLimit * pixels + 1, none, note);
    }
    ColourTotalFilter filter(screen, templ);
    return ScanPositions(screen, rows, x, y, xEnd, yEnd, kFoundLimit * pixels + 1, filter, note);
}

std::uint64_t SearchWindow(const CTGemplMatchImage& screen, const MatchTemplateRows& templ, int& x, int& y,
                           int xEnd, int yEnd)
{
    NoBoundFilter filter;
    return ScanPositions(screen, templ, x, y, xEnd, yEnd, kNotTried, filter, [](std::uint64_t, int, int) {});
}

MatchRect Match(const std::uint8_t* screenPixels, int screenWidth, int screenHeight,
                const std::uint8_t* templatePixels, int templateWidth, int templateHeight, bool bottomUp32)
{
    std::vector<CTGemplMatchImage> templateLevels;
    std::vector<CTGemplMatchImage> screenLevels;
    const int levels =
        BuildMatchPyramid(templateLevels, templatePixels, templateWidth, templateHeight, kMaxLevels, bottomUp32);
    if (levels == 0
        || BuildMatchPyramid(screenLevels, screenPixels, screenWidth, screenHeight, levels, bottomUp32) != levels)
        return {};

    // Exclusive end limits of the positions on one level. The last column and row of positions
    // count too, so a template touching the right or bottom edge can be found there.
    const auto xEnd = [&](int level) { return screenLevels[level].m_nWidth - templateLevels[level].m_nWidth + 1; };
    const auto yEnd = [&](int level) { return screenLevels[level].m_nHeight - templateLevels[level].m_nHeight + 1; };

    const int last = levels - 1;
    int x = 0;
    int y = 0;
    std::vector<MatchCandidate> candidates;
    if (SearchCoarse(screenLevels[last], templateLevels[last], x, y, xEnd(last), yEnd(last), candidates) == kNotTried)
        return {};
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const MatchCandidate& a, const MatchCandidate& b) { return a.score < b.score; });

    for (int level = last - 1; level >= 0; --level) {
        const CTGemplMatchImage& screen = screenLevels[level];
        const MatchTemplateRows templ(templateLevels[level]);
        if (level == last - 1 && !candidates.empty()) {
            // The better half of the candidates, at least one, the worst of them first; a later
            // one wins only with a strictly lower window score.
            const int examined = std::max(static_cast<int>(candidates.size()) / 2, 1);
            std::uint64_t bestWindow = kNotTried;
            for (int i = examined - 1; i >= 0; --i) {
                const int left = std::max(2 * candidates[i].x - 2, 0);
                const int top = std::max(2 * candidates[i].y - 2, 0);
                int wx = left;
                int wy = top;
                const std::uint64_t sum = SearchWindow(screen, templ, wx, wy, std::min(left + 4, xEnd(level)),
                                                       std::min(top + 4, yEnd(level)));
                if (sum < bestWindow) {
                    bestWindow = sum;
                    x = wx;
                    y = wy;
                }
            }
        } else {
            const int left = std::max(2 * x - 2, 0);
            const int row = 2 * std::max(y, 0);
            x = left;
            y = std::max(row - 2, 0);
            SearchWindow(screen, templ, x, y, std::min(left + 4, xEnd(level)), std::min(row + 2, yEnd(level)));
        }
    }
    return {x, y, x + templateWidth, y + templateHeight};
}

}  // namespace

MatchRect MatchTemplate(const std::uint8_t* screenPixels, int screenWidth, int screenHeight,
                        const std::uint8_t* templatePixels, int templateWidth, int templateHeight, bool bottomUp32)
{
    if (screenPixels == nullptr || templatePixels == nullptr || templateWidth < 1 || templateHeight < 1
        || templateWidth > screenWidth || templateHeight > screenHeight)
        return {};
    try {
        return Match(screenPixels, screenWidth, screenHeight, templatePixels, templateWidth, templateHeight,
                     bottomUp32);
    } catch (const std::bad_alloc&) {
        return {};
    }
}
