// Tests of the chord staff: staves, the default chords in columns C and H, notes left out, ledger lines, closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "setup_fixture.h"
#include "window_manager.h"

namespace {

struct Head {
    int x, y;   // centre of the note head
    bool operator==(const Head&) const = default;
};
struct Label {
    std::string text;
    int left, top;
    bool operator==(const Label&) const = default;
};
using Segment = std::tuple<int, int, int, int>;

struct Staff {
    std::vector<Segment> blueLines;     // the staff lines
    std::vector<Segment> plainLines;    // ledger lines, in the default pen
    std::vector<Head> heads;
    std::vector<Label> texts;
};

Staff StaffOf(HWND window)
{
    Staff staff;
    for (const Primitive& p : WindowManager::instance().find(window)->display) {
        const RECT& b = p.box;
        if (p.kind == Primitive::Kind::Line) {
            const bool blue = p.pen == RGB(0, 0, 255) && p.penWidth == 2;
            (blue ? staff.blueLines : staff.plainLines).emplace_back(b.left, b.top, b.right, b.bottom);
        } else if (p.kind == Primitive::Kind::Ellipse) {
            EXPECT_EQ(b.right - b.left, 10);
            EXPECT_EQ(b.bottom - b.top, 6);
            staff.heads.push_back({(b.left + b.right) / 2, (b.top + b.bottom) / 2});
        } else if (p.kind == Primitive::Kind::Text) {
            staff.texts.push_back({p.text, b.left, b.top});
        }
    }
    return staff;
}

std::vector<Head> InColumn(const Staff& staff, int x)
{
    std::vector<Head> heads;
    std::copy_if(staff.heads.begin(), staff.heads.end(), std::back_inserter(heads),
                 [x](const Head& h) { return h.x == x; });
    return heads;
}

bool Has(const std::vector<Segment>& lines, Segment line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class ChordStaffTest : public SetupTest {
protected:
    Staff show(const EFFBD& e)
    {
        writeDump("EFFBD.DMP", e);
        menu(CMD_EFFECT_EDIT);
        then([] { UserClick(item(111)); });
        Staff staff;
        then([&] {
            EXPECT_EQ(caption(), "Chord Staff");
            staff = StaffOf(active());
        });
        runProgram();
        return staff;
    }
};

constexpr int COLUMN_C = 90;
constexpr int COLUMN_H = 530;

} // namespace

TEST_F(ChordStaffTest, DefaultChordsStandInColumnsCAndHWithTheirSharps)
{
    const Staff staff = show(DEFAULT_EFFBD);

    // Two staves of five blue lines across the window.
    std::vector<Segment> expected;
    for (int y : {50, 58, 66, 74, 82, 114, 122, 130, 138, 146})
        expected.emplace_back(40, y, 570, y);
    EXPECT_EQ(staff.blueLines, expected);

    // Column C: middle C, the G and C above it, the E above that.
    EXPECT_EQ(InColumn(staff, COLUMN_C), (std::vector<Head>{{90, 90}, {90, 74}, {90, 62}, {90, 54}}));
    // Column H: the B above middle C, the F# and B above it, the D# above that.
    EXPECT_EQ(InColumn(staff, COLUMN_H), (std::vector<Head>{{530, 66}, {530, 50}, {530, 38}, {530, 30}}));
    EXPECT_EQ(staff.heads.size(), 48u);

    const auto has = [&](const Label& label) {
        return std::find(staff.texts.begin(), staff.texts.end(), label) != staff.texts.end();
    };
    EXPECT_TRUE(has({"C", 82, 186}));
    EXPECT_TRUE(has({"H", 522, 186}));
    EXPECT_TRUE(has({"B", 482, 186}));
    EXPECT_TRUE(has({"#", 512, 44})) << "the F# on the top line: close beside it";
    EXPECT_TRUE(has({"#", 502, 24})) << "the D# in a space above the staff: further off";
    // Each key's chord has its key twice, the fifth and the third: 2 * 5 + 5 + 5 sharps in the twelve columns.
    EXPECT_EQ(std::count_if(staff.texts.begin(), staff.texts.end(), [](const Label& l) { return l.text == "#"; }), 20);
}

TEST_F(ChordStaffTest, NotesAbove48AndWithTheTopBitAreLeftOutButTheColumnStays)
{
    EFFBD e = DEFAULT_EFFBD;
    e.chord_key[0] = EFF_CHORD{{49, static_cast<char>(0x80), 48, 24}};
    e.chord_key[1] = EFF_CHORD{{50, 60, static_cast<char>(0xFF), 127}};
    const Staff staff = show(e);
    // 48 is the C two octaves above middle C, 24 middle C.
    EXPECT_EQ(InColumn(staff, COLUMN_C), (std::vector<Head>{{90, 34}, {90, 90}}));
    EXPECT_TRUE(InColumn(staff, 130).empty());
    EXPECT_TRUE(std::find(staff.texts.begin(), staff.texts.end(), Label{"C#", 122, 186}) != staff.texts.end());
    EXPECT_TRUE(Has(staff.plainLines, {122, 90, 138, 90})) << "column C#'s ledger line at middle C";
}

TEST_F(ChordStaffTest, NoteZeroInColumnCSitsOnTheLowestLedgerLine)
{
    EFFBD e = DEFAULT_EFFBD;
    e.chord_key[0] = EFF_CHORD{{0, 0, 24, 24}};   // two on one pitch lie on each other
    const Staff staff = show(e);
    EXPECT_EQ(InColumn(staff, COLUMN_C), (std::vector<Head>{{90, 162}, {90, 162}, {90, 90}, {90, 90}}));
    EXPECT_TRUE(Has(staff.plainLines, {82, 162, 98, 162}));
    EXPECT_TRUE(Has(staff.plainLines, {82, 154, 98, 154}));
    EXPECT_FALSE(Has(staff.plainLines, {162, 162, 178, 162})) << "column D has no line that low";
    EXPECT_TRUE(Has(staff.plainLines, {522, 10, 538, 10})) << "column H reaches highest";
}

TEST_F(ChordStaffTest, TheRightButtonAndTheKeysCloseTheStaff)
{
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"right button", [] { UserRightClick(active(), 300, 100); }},
        {"cancel key", [] { UserKey(active(), VK_ESCAPE); }},
        {"Enter", [] { UserKey(active(), VK_RETURN); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        std::vector<std::string> ended;
        HeadlessBackend::Listeners listeners;
        listeners.dialogEnded = [&](HWND, const std::string& name, int result) {
            ended.push_back(name + " " + std::to_string(result));
        };
        TheHeadlessBackend().setListeners(listeners);
        writeDump("EFFBD.DMP", DEFAULT_EFFBD);
        menu(CMD_EFFECT_EDIT);
        then([] { UserClick(item(111)); });
        then(close);
        std::string after;
        then([&] { after = caption(); });
        runProgram();
        TheHeadlessBackend().setListeners({});
        EXPECT_EQ(after, "Effects");
        ASSERT_FALSE(ended.empty());
        EXPECT_EQ(ended.front(), "BLANK 1");
    }
}
