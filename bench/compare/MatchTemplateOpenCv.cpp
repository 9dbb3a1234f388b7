// The matcher beside OpenCV's two-level pyramid search on the made-up desktop of the matcher's
// benchmark, for each anchor found and not found: rounds in which each side searches a number
// of times, one right after the other, on one thread (run it under taskset to pin it). Per round
// the processor time of one search on each side; then the mean times and the median and range
// of the per-round ratios (ours / OpenCV's), against OpenCV on the colour pictures and on grey
// ones. Built only where OpenCV is installed (by hand: it is no part of the setup).
//   compare_MatchTemplateOpenCv [rounds] [searches per round]
#include "bench/DesktopPicture.h"
#include "core/imaging/MatchTemplate.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace benchsupport;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

cv::Mat View(const Picture& picture)
{
    return cv::Mat(picture.height, picture.width, CV_8UC3, const_cast<std::uint8_t*>(picture.rgb.data()));
}

// The two forms of OpenCV's search beside ours: on the colour pictures, as ours searches, and
// on grey pictures (converted first), the quick form common with OpenCV.
enum class OpenCvForm { Colour, Grey };

// Both pictures halved once; the whole half-size screen searched by squared differences; the
// best place refined on the full-size screen within two pixels around it. Not found when the
// best half-size place differs by more than the matcher's limit (a mean of 200 over the three
// channels, taken as squared differences).
MatchRect OpenCvPyramidMatch(const Picture& screen, const Picture& anchor, OpenCvForm form)
{
    cv::Mat full = View(screen);
    cv::Mat templ = View(anchor);
    if (form == OpenCvForm::Grey) {
        cv::cvtColor(cv::Mat(full), full, cv::COLOR_RGB2GRAY);
        cv::cvtColor(cv::Mat(templ), templ, cv::COLOR_RGB2GRAY);
    }
    cv::Mat halfScreen;
    cv::Mat halfTempl;
    cv::pyrDown(full, halfScreen);
    cv::pyrDown(templ, halfTempl);
    cv::Mat scores;
    cv::matchTemplate(halfScreen, halfTempl, scores, cv::TM_SQDIFF);
    double best = 0;
    cv::Point at;
    cv::minMaxLoc(scores, &best, nullptr, &at);
    const double limit = (200.0 / 3) * (200.0 / 3) * static_cast<double>(halfTempl.total() * halfTempl.channels());
    if (best > limit)
        return {};
    const int left = std::max(2 * at.x - 2, 0);
    const int top = std::max(2 * at.y - 2, 0);
    const int right = std::min(2 * at.x + 2 + anchor.width, screen.width);
    const int bottom = std::min(2 * at.y + 2 + anchor.height, screen.height);
    cv::matchTemplate(full(cv::Rect(left, top, right - left, bottom - top)), templ, scores, cv::TM_SQDIFF);
    cv::minMaxLoc(scores, &best, nullptr, &at);
    return {left + at.x, top + at.y, left + at.x + anchor.width, top + at.y + anchor.height};
}

MatchRect OurMatch(const Picture& screen, const Picture& anchor)
{
    return MatchTemplate(screen.rgb.data(), screen.width, screen.height, anchor.rgb.data(), anchor.width,
                         anchor.height, false);
}

double SecondsPerSearch(const std::function<MatchRect()>& search, int searches)
{
    const double start = ThreadSeconds();
    for (int i = 0; i < searches; ++i)
        search();
    return (ThreadSeconds() - start) / searches;
}

std::string Summary(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.2f [%.2f..%.2f]", values[(values.size() - 1) / 2], values.front(),
                  values.back());
    return text;
}

bool Compare(const std::string& name, const Picture& anchor, const MatchRect& expected, int rounds, int searches)
{
    const Picture& screen = Desktop();
    const auto ours = [&] { return OurMatch(screen, anchor); };
    const auto colour = [&] { return OpenCvPyramidMatch(screen, anchor, OpenCvForm::Colour); };
    const auto grey = [&] { return OpenCvPyramidMatch(screen, anchor, OpenCvForm::Grey); };
    // Grey pictures can hold a match the colour ones do not: OpenCV's answers are checked where
    // the anchor is there.
    if (!(ours() == expected) || (!expected.IsEmpty() && (!(colour() == expected) || !(grey() == expected)))) {
        std::printf("%s: a side finds the wrong place\n", name.c_str());
        return false;
    }
    std::vector<double> colourRatios;
    std::vector<double> greyRatios;
    double totals[3] = {};
    for (int round = 0; round < rounds; ++round) {
        const double seconds[3] = {SecondsPerSearch(ours, searches), SecondsPerSearch(colour, searches),
                                   SecondsPerSearch(grey, searches)};
        colourRatios.push_back(seconds[0] / seconds[1]);
        greyRatios.push_back(seconds[0] / seconds[2]);
        for (int side = 0; side < 3; ++side)
            totals[side] += seconds[side];
    }
    std::printf("%-16s ours %6.2f ms; OpenCV colour %7.2f ms, ratio %s; grey %6.2f ms, ratio %s\n", name.c_str(),
                1e3 * totals[0] / rounds, 1e3 * totals[1] / rounds, Summary(colourRatios).c_str(),
                1e3 * totals[2] / rounds, Summary(greyRatios).c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 7;
    const int searches = argc > 2 ? std::max(std::atoi(argv[2]), 1) : 10;
    cv::setNumThreads(1);
    std::printf("OpenCV %s, one thread; processor time per search\n", CV_VERSION);
    {
        // The first search of the process, as a user's first Match and Click pays it: fresh pages.
        const Anchor& a = kAnchors[0];
        const Picture anchor = Cut(Desktop(), a.left, a.top, a.width, a.height);
        const double ours = SecondsPerSearch([&] { return OurMatch(Desktop(), anchor); }, 1);
        const double grey = SecondsPerSearch([&] { return OpenCvPyramidMatch(Desktop(), anchor, OpenCvForm::Grey); }, 1);
        std::printf("first search of the process, %dx%d: ours %.2f ms, OpenCV grey %.2f ms\n", a.width, a.height,
                    1e3 * ours, 1e3 * grey);
    }
    bool right = true;
    for (const Anchor& a : kAnchors) {
        const std::string size = std::to_string(a.width) + "x" + std::to_string(a.height);
        right = Compare("Found/" + size, Cut(Desktop(), a.left, a.top, a.width, a.height),
                        MatchRect{a.left, a.top, a.left + a.width, a.top + a.height}, rounds, searches) && right;
        right = Compare("NotFound/" + size, MakeForeign(a.width, a.height), MatchRect{}, rounds, searches) && right;
    }
    return right ? 0 : 1;
}
