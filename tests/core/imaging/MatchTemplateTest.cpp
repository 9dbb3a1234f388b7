// The template matcher against a plain re-statement of its rules (a slow reference search with
// double scores), and against the cases where the answer is known outright.
#include "core/imaging/MatchTemplate.h"
#include "core/imaging/TemplMatchImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

// A picture as the matcher's 3-byte form takes it: R, G, B, rows top-down.
struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    Rgb(int w, int h, std::uint8_t fill = 0) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 3, fill) {}
    std::uint8_t* At(int x, int y) { return &bytes[(static_cast<std::size_t>(y) * width + x) * 3]; }
    const std::uint8_t* At(int x, int y) const { return &bytes[(static_cast<std::size_t>(y) * width + x) * 3]; }
    void Paste(const Rgb& part, int left, int top)
    {
        for (int y = 0; y < part.height; ++y)
            std::copy_n(part.At(0, y), part.width * 3, At(left, top + y));
    }
};

Rgb Noise(int width, int height, std::mt19937& random)
{
    Rgb picture(width, height);
    for (auto& byte : picture.bytes)
        byte = static_cast<std::uint8_t>(random());
    return picture;
}

// Smooth colour blobs: wide areas of similar colour, where many placements score alike.
Rgb Blobs(int width, int height, std::mt19937& random)
{
    Rgb picture(width, height);
    const int cell = 6 + static_cast<int>(random() % 10);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                picture.At(x, y)[c] = static_cast<std::uint8_t>(((x / cell) * 53 + (y / cell) * 91 + c * 70) % 200 + 20);
    return picture;
}

// The 4-byte bottom-up form of the same picture: B, G, R, x with the bottom row first.
std::vector<std::uint8_t> BottomUp32(const Rgb& picture)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(picture.width) * picture.height * 4, 0x5A);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* from = picture.At(x, y);
            std::uint8_t* to = &out[(static_cast<std::size_t>(picture.height - 1 - y) * picture.width + x) * 4];
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    return out;
}

MatchRect Find(const Rgb& screen, const Rgb& anchor)
{
    return MatchTemplate(screen.bytes.data(), screen.width, screen.height, anchor.bytes.data(), anchor.width,
                         anchor.height, false);
}

MatchRect At(int x, int y, const Rgb& anchor)
{
    return {x, y, x + anchor.width, y + anchor.height};
}

// ---- The reference: the search rules written out as plainly as possible. -----------------------

struct RefLevel {
    int width = 0;
    int height = 0;
    std::vector<int> value;  // 3 per pixel
    int Get(int x, int y, int c) const
    {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return value[(static_cast<std::size_t>(y) * width + x) * 3 + c];
    }
};

std::vector<RefLevel> RefPyramid(const Rgb& picture, int maxLevels)
{
    std::vector<RefLevel> levels(1);
    levels[0].width = picture.width;
    levels[0].height = picture.height;
    levels[0].value.assign(picture.bytes.begin(), picture.bytes.end());
    static const int w[5] = {1, 4, 6, 4, 1};
    while (static_cast<int>(levels.size()) < maxLevels) {
        const RefLevel& from = levels.back();
        RefLevel next;
        next.width = (from.width + 1) / 2;
        next.height = (from.height + 1) / 2;
        if (next.width < 8 || next.height < 6)
            break;
        for (int r = 0; r < next.height; ++r)
            for (int c = 0; c < next.width; ++c)
                for (int ch = 0; ch < 3; ++ch) {
                    int sum = 0;
                    for (int j = -2; j <= 2; ++j)
                        for (int i = -2; i <= 2; ++i)
                            sum += w[i + 2] * w[j + 2] * from.Get(2 * c + i, 2 * r + j, ch);
                    next.value.push_back(sum / 256);
                }
        levels.push_back(std::move(next));
    }
    return levels;
}

double RefScore(const RefLevel& screen, const RefLevel& templ, int x, int y)
{
    long long sum = 0;
    for (int ty = 0; ty < templ.height; ++ty)
        for (int tx = 0; tx < templ.width; ++tx)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(screen.Get(x + tx, y + ty, c) - templ.Get(tx, ty, c));
    return static_cast<double>(sum) / (templ.width * templ.height);
}

struct RefCandidate {
    int score, x, y;
};

double RefScan(const RefLevel& screen, const RefLevel& templ, int& x, int& y, int xEnd, int yEnd,
               std::vector<RefCandidate>* candidates)
{
    double best = 1e9;
    int bx = x;
    int by = y;
    for (int py = y; py < yEnd; ++py)
        for (int px = x; px < xEnd; ++px) {
            const double score = RefScore(screen, templ, px, py);
            if (score < best) {
                best = score;
                bx = px;
                by = py;
                if (candidates != nullptr && score < 100.0)
                    candidates->push_back({static_cast<int>(score), px, py});
            }
        }
    x = bx;
    y = by;
    return best;
}

// How the reference reached its answer.
enum class RefPath { NotFound, SingleLevel, FromCandidates, FromCoarseBest };

MatchRect RefMatch(const Rgb& screenPicture, const Rgb& anchor, RefPath& path)
{
    path = RefPath::NotFound;
    if (anchor.width > screenPicture.width || anchor.height > screenPicture.height)
        return {};
    const auto templ = RefPyramid(anchor, 5);
    const auto screen = RefPyramid(screenPicture, static_cast<int>(templ.size()));
    const int last = static_cast<int>(templ.size()) - 1;
    auto xEnd = [&](int l) { return screen[l].width - templ[l].width + 1; };
    auto yEnd = [&](int l) { return screen[l].height - templ[l].height + 1; };
    int x = 0;
    int y = 0;
    std::vector<RefCandidate> candidates;
    if (RefScan(screen[last], templ[last], x, y, xEnd(last), yEnd(last), &candidates) > 200.0)
        return {};
    path = last == 0 ? RefPath::SingleLevel : candidates.empty() ? RefPath::FromCoarseBest : RefPath::FromCandidates;
    for (std::size_t i = 0; i < candidates.size(); ++i)  // stable exchange sort
        for (std::size_t j = 0; j + 1 < candidates.size() - i; ++j)
            if (candidates[j].score > candidates[j + 1].score)
                std::swap(candidates[j], candidates[j + 1]);
    for (int l = last - 1; l >= 0; --l) {
        if (l == last - 1 && !candidates.empty()) {
            double best = 1e9;
            for (int i = std::max(static_cast<int>(candidates.size()) / 2, 1) - 1; i >= 0; --i) {
                int wx = std::max(2 * candidates[i].x - 2, 0);
                int wy = std::max(2 * candidates[i].y - 2, 0);
                const double score =
                    RefScan(screen[l], templ[l], wx, wy, std::min(wx + 4, xEnd(l)), std::min(wy + 4, yEnd(l)), nullptr);
                if (score < best) {
                    best = score;
                    x = wx;
                    y = wy;
                }
            }
        } else {
            const int left = std::max(2 * x - 2, 0);
            const int row = 2 * std::max(y, 0);
            x = left;
            y = std::max(row - 2, 0);
            RefScan(screen[l], templ[l], x, y, std::min(left + 4, xEnd(l)), std::min(row + 2, yEnd(l)), nullptr);
        }
    }
    return {x, y, x + anchor.width, y + anchor.height};
}

}  // namespace

TEST(MatchTemplate, AgreesWithThePlainRulesInBothPixelForms)
{
    std::mt19937 random(20240611);
    const int sizes[][2] = {{3, 2}, {9, 9}, {14, 30}, {15, 11}, {16, 12}, {24, 24}, {31, 17}, {40, 30}, {64, 48}};
    std::map<RefPath, int> paths;
    for (int round = 0; round < 90; ++round) {
        const auto& size = sizes[round % std::size(sizes)];
        const int screenWidth = size[0] + static_cast<int>(random() % 90);
        const int screenHeight = size[1] + static_cast<int>(random() % 70);
        Rgb screen = round % 3 == 0 ? Blobs(screenWidth, screenHeight, random) : Noise(screenWidth, screenHeight, random);
        Rgb anchor = round % 2 == 0 ? Noise(size[0], size[1], random) : Blobs(size[0], size[1], random);
        const int kind = round % 5;
        if (kind < 4) {
            // Planted, exactly or with every byte moved by up to +-(20 x kind).
            const int left = static_cast<int>(random() % (screenWidth - size[0] + 1));
            const int top = static_cast<int>(random() % (screenHeight - size[1] + 1));
            screen.Paste(anchor, left, top);
            for (auto& byte : anchor.bytes)
                byte = static_cast<std::uint8_t>(
                    std::clamp(byte + static_cast<int>(random() % (40 * kind + 1)) - 20 * kind, 0, 255));
        }
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << size[0] << "x" << size[1] << " in "
                                        << screenWidth << "x" << screenHeight);
        RefPath path;
        const MatchRect expected = RefMatch(screen, anchor, path);
        EXPECT_EQ(Find(screen, anchor), expected);
        const auto screen32 = BottomUp32(screen);
        const auto anchor32 = BottomUp32(anchor);
        EXPECT_EQ(MatchTemplate(screen32.data(), screen.width, screen.height, anchor32.data(), anchor.width,
                                anchor.height, true),
                  expected);
        ++paths[path];
    }
    // The rounds take every path: not found, a single level, refined from the candidates, and
    // refined from the coarse best alone (found with a coarse score of 100 or more).
    for (const RefPath path : {RefPath::NotFound, RefPath::SingleLevel, RefPath::FromCandidates, RefPath::FromCoarseBest})
        EXPECT_GE(paths[path], 2) << static_cast<int>(path);
}

TEST(MatchTemplate, PlantedAnchorIsFoundAnywhereIncludingTheLastColumnAndRow)
{
    std::mt19937 random(7);
    const Rgb anchor = Noise(40, 30, random);  // three pyramid levels
    const int positions[][2] = {{0, 0}, {17, 33}, {160, 90}, {160, 5}, {3, 90}, {81, 47}};
    for (const auto& p : positions) {
        Rgb screen = Noise(200, 120, random);
        screen.Paste(anchor, p[0], p[1]);
        EXPECT_EQ(Find(screen, anchor), At(p[0], p[1], anchor)) << p[0] << "," << p[1];
    }
}

TEST(MatchTemplate, SmallTemplatesAreSearchedAtFullSizeUpToTheRightAndBottomEdges)
{
    std::mt19937 random(11);
    const Rgb anchor = Noise(14, 10, random);
    for (const auto& p : {std::pair{0, 0}, std::pair{86, 3}, std::pair{5, 50}, std::pair{86, 50}}) {
        Rgb screen = Noise(100, 60, random);
        screen.Paste(anchor, p.first, p.second);
        EXPECT_EQ(Find(screen, anchor), At(p.first, p.second, anchor)) << p.first << "," << p.second;
    }
}

TEST(MatchTemplate, EqualOccurrencesGoToTheFirstInScanOrder)
{
    std::mt19937 random(3);
    struct Case {
        Rgb anchor;
        int first[2];
        int second[2];
    };
    // Pasted on a flat background at positions that are whole multiples of the coarsest
    // level's scale, so both occurrences look the same on every level.
    const Case cases[] = {
        {Noise(12, 8, random), {30, 5}, {10, 20}},    // one level: the upper row wins
        {Noise(12, 8, random), {10, 8}, {40, 8}},     // one level, same row: the left one wins
        {Noise(32, 24, random), {64, 8}, {16, 56}},   // three levels
        {Noise(32, 24, random), {16, 32}, {72, 32}},  // three levels, same row
    };
    for (const Case& c : cases) {
        Rgb screen(120, 100, 90);
        screen.Paste(c.anchor, c.second[0], c.second[1]);
        screen.Paste(c.anchor, c.first[0], c.first[1]);
        EXPECT_EQ(Find(screen, c.anchor), At(c.first[0], c.first[1], c.anchor));
    }
}

TEST(MatchTemplate, AmongTheBetterCandidatesTheWorseOneIsRefinedFirstAndKeepsATie)
{
    // Two exact copies of a smooth anchor with a border of the background colour. The second
    // one sits at even coordinates, so on the coarse level it matches exactly; the first, at odd
    // coordinates, only nearly. Both are candidates, and both windows on the full-size level
    // score 0; the nearly matching one is examined first and the other cannot beat it.
    Rgb anchor(20, 16, 90);
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 18; ++x)
            for (int c = 0; c < 3; ++c)
                anchor.At(x, y)[c] = static_cast<std::uint8_t>(100 + 6 * x + 4 * y + 30 * c);
    Rgb screen(120, 80, 90);
    screen.Paste(anchor, 21, 11);
    screen.Paste(anchor, 60, 40);
    RefPath path;
    EXPECT_EQ(RefMatch(screen, anchor, path), At(21, 11, anchor));
    EXPECT_EQ(path, RefPath::FromCandidates);
    EXPECT_EQ(Find(screen, anchor), At(21, 11, anchor));
}

TEST(MatchTemplate, AMeanScoreOf200CountsAsFoundAndAboveItDoesNot)
{
    // On a black screen every placement of a 10 x 1 template scores its own mean brightness sum.
    struct Case {
        int lastRed;  // the other nine pixels are (200, 0, 0)
        bool found;
    };
    for (const Case& c : {Case{199, true}, Case{200, true}, Case{201, false}}) {
        Rgb anchor(10, 1);
        for (int x = 0; x < 10; ++x)
            anchor.At(x, 0)[0] = 200;
        anchor.At(9, 0)[0] = static_cast<std::uint8_t>(c.lastRed);
        const Rgb screen(30, 4, 0);
        EXPECT_EQ(Find(screen, anchor), c.found ? At(0, 0, anchor) : MatchRect{}) << c.lastRed;
    }
}

TEST(MatchTemplate, TemplatesThatCannotBePlacedGiveTheEmptyRectangle)
{
    std::mt19937 random(5);
    const Rgb screen = Noise(40, 30, random);
    EXPECT_EQ(Find(screen, Noise(41, 30, random)), MatchRect{});
    EXPECT_EQ(Find(screen, Noise(40, 31, random)), MatchRect{});
    EXPECT_EQ(Find(screen, screen), At(0, 0, screen));
    EXPECT_EQ(MatchTemplate(screen.bytes.data(), 40, 30, nullptr, 4, 4, false), MatchRect{});
    EXPECT_EQ(MatchTemplate(screen.bytes.data(), 40, 30, screen.bytes.data(), 0, 4, false), MatchRect{});
    // Sizes whose byte counts cannot exist are refused before anything is read.
    for (const bool bottomUp : {false, true})
        EXPECT_EQ(MatchTemplate(screen.bytes.data(), INT_MAX, INT_MAX, screen.bytes.data(), 4, 4, bottomUp),
                  MatchRect{});
}

TEST(MatchTemplate, PyramidDepthFollowsTheTemplateSize)
{
    struct Case {
        int width, height, levels;
    };
    const Case cases[] = {{14, 40, 1}, {40, 10, 1}, {15, 11, 2}, {30, 22, 3}, {60, 44, 4}, {1920, 1080, 5}};
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height * 3, 9);
        std::vector<CTGemplMatchImage> levels;
        EXPECT_EQ(BuildMatchPyramid(levels, pixels.data(), c.width, c.height, 5, false), c.levels)
            << c.width << "x" << c.height;
        ASSERT_EQ(static_cast<int>(levels.size()), c.levels);
        EXPECT_EQ(levels.back().m_nWidth, (c.width + (1 << (c.levels - 1)) - 1) >> (c.levels - 1));
    }
}

TEST(MatchTemplate, ReductionIsTheTruncatedBinomialWithEdgesRepeated)
{
    // Two equal rows; red climbs 0 to 255, green falls, blue is flat.
    const int reds[5] = {0, 64, 128, 192, 255};
    std::vector<std::uint8_t> source;
    for (int row = 0; row < 2; ++row)
        for (const int red : reds)
            source.insert(source.end(), {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(255 - red), 7});
    std::vector<std::uint8_t> out(3 * 3, 0xEE);
    ASSERT_EQ(ReduceBinomial(source.data(), 5, 2, out.data(), 3), 1);
    // Column 1 red: (64 x 4 + 128 x 6 + 192 x 4 + 255) x 16 / 256 = 127.9: truncated.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{24, 231, 7, 127, 127, 7, 231, 23, 7}));

    std::vector<std::uint8_t> untouched(3, 0xEE);
    EXPECT_EQ(ReduceBinomial(source.data(), 5, 1, untouched.data(), 3), 0);
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(3, 0xEE));
}
