// Tests of the algorithm diagram: what it draws for an algorithm, the feedback loop, the envelope sketch, damaged values.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "voice_fixture.h"

namespace {

using Segment = std::tuple<int, int, int, int>;

struct Drawing {
    std::vector<Segment> lines;
    std::vector<RECT> boxes;
    std::vector<POINT> pictures;   // top-left of each bitmap copied
    std::vector<std::string> texts;
};

Drawing DrawingOf(HWND window)
{
    Drawing drawing;
    for (const Primitive& p : WindowManager::instance().find(window)->display) {
        if (p.kind == Primitive::Kind::Line)
            drawing.lines.emplace_back(p.box.left, p.box.top, p.box.right, p.box.bottom);
        else if (p.kind == Primitive::Kind::Rectangle)
            drawing.boxes.push_back(p.box);
        else if (p.kind == Primitive::Kind::Bitmap)
            drawing.pictures.push_back({p.box.left, p.box.top});
        else if (p.kind == Primitive::Kind::Text)
            drawing.texts.push_back(p.text);
    }
    return drawing;
}

bool Has(const std::vector<Segment>& lines, Segment line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class DiagramTest : public VoiceTest {
protected:
    Drawing showDiagram()
    {
        Drawing drawing;
        openVoiceEditor();
        then([] { UserMenu(active(), 590); });
        then([&] { drawing = DrawingOf(active()); });
        runProgram();
        return drawing;
    }
};

} // namespace

TEST_F(DiagramTest, Algorithm8StandsInOneColumnWithFourOutputsAndAFeedbackLoop)
{
    vb.alg = 7;
    vb.fbl = 7;
    const Drawing drawing = showDiagram();
    ASSERT_EQ(drawing.boxes.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(drawing.boxes[k].left, 250);
        EXPECT_EQ(drawing.boxes[k].top, 10 + 95 * k);
        const int outletY = 10 + 95 * k + 40;
        EXPECT_TRUE(Has(drawing.lines, {370, outletY, 380, outletY})) << "output stub of OP" << k + 1;
    }
    for (const auto& [x0, y0, x1, y1] : drawing.lines)
        EXPECT_FALSE(x0 == 370 && x1 == 250) << "no wire between boxes";
    // OP4's loop: 60 pixels below its outlet, back into its inlet from 5 pixels before it.
    for (Segment part : {Segment{370, 335, 375, 340}, Segment{375, 340, 375, 395}, Segment{375, 395, 245, 395},
                         Segment{245, 395, 245, 340}, Segment{245, 340, 250, 335}})
        EXPECT_TRUE(Has(drawing.lines, part));
    EXPECT_NE(std::find(drawing.texts.begin(), drawing.texts.end(), "FB=7"), drawing.texts.end());
    EXPECT_NE(std::find(drawing.texts.begin(), drawing.texts.end(), "OUT=90"), drawing.texts.end());
    ASSERT_EQ(drawing.pictures.size(), 5u);   // the algorithm and four waves
    EXPECT_EQ(drawing.pictures[0].x, 10);
    EXPECT_EQ(drawing.pictures[1].x, 262);
}

TEST_F(DiagramTest, EnvelopeSketchFollowsTheRates)
{
    vb.alg = 7;
    vb.fbl = 0;   // no loop
    // OP1 of the default voice: attack 31, decay 1 rate 0 and level 15, decay 2 rate 0, release 9.
    const Drawing drawing = showDiagram();
    for (Segment part : {Segment{253, 87, 253, 50}, Segment{253, 50, 273, 50}, Segment{273, 50, 323, 50},
                         Segment{323, 50, 335, 90}})
        EXPECT_TRUE(Has(drawing.lines, part));
    EXPECT_FALSE(Has(drawing.lines, {370, 335, 375, 340})) << "no feedback loop";
    EXPECT_NE(std::find(drawing.texts.begin(), drawing.texts.end(), "FB=0"), drawing.texts.end());
}

TEST_F(DiagramTest, ShowsTheWiresOfTheAlgorithm)
{
    vb.alg = 4;   // ALG 5: OP4 -> OP3, OP2 -> OP1, OP3 and OP1 to the output
    const Drawing drawing = showDiagram();
    EXPECT_TRUE(Has(drawing.lines, {300, 145, 310, 145})) << "OP4 outlet to OP3 inlet";
    EXPECT_TRUE(Has(drawing.lines, {300, 50, 310, 50})) << "OP2 outlet to OP1 inlet";
    EXPECT_TRUE(Has(drawing.lines, {430, 145, 440, 145})) << "OP3 output";
    EXPECT_TRUE(Has(drawing.lines, {430, 50, 440, 50})) << "OP1 output";
}

TEST_F(DiagramTest, ValuesOutsideTheTablesDrawNoPicture)
{
    vb.alg = 9;
    ab.op[3].opw = 11;   // OP1's wave
    const Drawing drawing = showDiagram();
    EXPECT_EQ(drawing.boxes.size(), 4u);
    EXPECT_EQ(drawing.pictures.size(), 3u) << "only the three good waves";
    for (const POINT& at : drawing.pictures)
        EXPECT_NE(at.x, 10) << "no algorithm picture";
}
