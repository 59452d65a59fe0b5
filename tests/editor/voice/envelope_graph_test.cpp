// Tests of the envelope drawings: their corners for settings at the ends and in the middle, and voice page 1 drawing them live.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "envelope_graph.h"
#include "tx81zfil.h"
#include "voice_fixture.h"

namespace {

using Corners = std::vector<std::pair<int, int>>;

Corners CornersOf(const RECT& box, EnvelopeRates rates)
{
    Corners corners;
    for (const POINT& point : EnvelopeCorners(box, rates))
        corners.emplace_back(point.x, point.y);
    return corners;
}

using Segment = std::tuple<int, int, int, int>;

std::vector<Segment> LinesOf(HWND window)
{
    std::vector<Segment> lines;
    for (const Primitive& p : WindowManager::instance().find(window)->display)
        if (p.kind == Primitive::Kind::Line)
            lines.emplace_back(p.box.left, p.box.top, p.box.right, p.box.bottom);
    return lines;
}

// True when the drawing holds the envelope through these corners, one line from each to the next.
bool Draws(const std::vector<Segment>& lines, const Corners& corners)
{
    for (std::size_t k = 1; k < corners.size(); ++k) {
        const Segment segment{corners[k - 1].first, corners[k - 1].second, corners[k].first, corners[k].second};
        if (std::find(lines.begin(), lines.end(), segment) == lines.end())
            return false;
    }
    return true;
}

} // namespace

TEST(EnvelopeCorners, FollowTheRatesAndLevelStageByStage)
{
    struct Case {
        const char* what;
        RECT box;
        EnvelopeRates rates;
        Corners corners;
    };
    const Case cases[] = {
        {"fastest attack and release, the peak held", {0, 0, 120, 40}, {31, 0, 15, 0, 15},
         {{0, 40}, {0, 0}, {30, 0}, {60, 0}, {60, 40}}},
        {"slowest attack and release, sudden decays", {0, 0, 120, 40}, {0, 31, 6, 31, 0},
         {{0, 40}, {30, 0}, {30, 24}, {60, 40}, {90, 40}}},
        {"middle values in a box of the page", {100, 200, 220, 240}, {16, 10, 9, 5, 7},
         {{100, 240}, {114, 200}, {134, 216}, {164, 219}, {180, 240}}},
        {"values out of range taken at the ends", {0, 0, 120, 40}, {40, 31, 20, -3, -2},
         {{0, 40}, {0, 0}, {0, 0}, {30, 0}, {60, 40}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CornersOf(c.box, c.rates), c.corners) << c.what;
}

TEST_F(VoiceTest, PageOneDrawsEachOperatorsEnvelopeAndRedrawsItAsItsSlidersMove)
{
    vb.op[fix(1)].ar = 20;   // OP2
    vb.op[fix(1)].d1r = 12;
    vb.op[fix(1)].d1l = 10;
    vb.op[fix(1)].d2r = 4;
    vb.op[fix(1)].rr = 6;
    home.write("VCED.DMP", std::string(reinterpret_cast<const char*>(&vb), sizeof vb));
    openVoiceEditor();
    RECT box{}, firstBox{};
    std::vector<Segment> opened, moved;
    then([&] {
        box = EnvelopeBox(active(), 1);
        firstBox = EnvelopeBox(active(), 0);
        opened = LinesOf(active());
        UserScroll(item(132), SB_THUMBPOSITION, 31);   // OP2's decay 1 rate to 0: the peak is held
    });
    then([&] { moved = LinesOf(active()); });
    runProgram();
    EXPECT_EQ((std::tuple{box.left, box.top, box.right, box.bottom}), (std::tuple{296, 396, 540, 476}));
    const Corners before = CornersOf(box, {20, 12, 10, 4, 6});
    const Corners after = CornersOf(box, {20, 0, 10, 4, 6});
    EXPECT_TRUE(Draws(opened, before));
    EXPECT_FALSE(Draws(opened, after));
    EXPECT_TRUE(Draws(moved, after));
    EXPECT_FALSE(Draws(moved, before)) << "the drawing was made anew";
    const Corners op1 = CornersOf(firstBox, {31, 0, 15, 0, 9});   // the default voice's OP1
    EXPECT_TRUE(Draws(moved, op1));
}
