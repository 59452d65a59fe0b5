// Tests of the chord staff: staves, the default chords in columns C and H, notes left out, ledger lines, closing, and editing the chords.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "chord_edit.h"
#include "dialog_keys.h"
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

namespace {

constexpr int FIRST_NOTE_LIST = 602;

TEST(ChordEdit, AColumnIsFoundWithinHalfTheWayToTheNext)
{
    EXPECT_EQ(chord_edit::ColumnAt(COLUMN_C), 0);
    EXPECT_EQ(chord_edit::ColumnAt(COLUMN_C + 19), 0);
    EXPECT_EQ(chord_edit::ColumnAt(COLUMN_C + 21), 1);
    EXPECT_EQ(chord_edit::ColumnAt(COLUMN_H), 11);
    EXPECT_EQ(chord_edit::ColumnAt(COLUMN_H + 20), -1);
    EXPECT_EQ(chord_edit::ColumnAt(COLUMN_C - 25), -1);
}

// Heights of the drawing (see the cases of the staff above): middle C on its ledger line at 90, the G above
// it at 74 (the F under it at 78), the C two octaves up at 34, the lowest C at 162; in column H the B above
// middle C at 66.
TEST(ChordEdit, AClickStandsForTheNaturalNoteDrawnNearest)
{
    struct Case {
        int key, y, note;
    };
    const Case cases[] = {
        {0, 90, 24}, {0, 91, 24}, {0, 74, 31}, {0, 75, 31}, {0, 77, 29}, {0, 34, 48}, {0, 162, 0},
        {11, 66, 24},   // B above middle C is the key itself there
        {0, 200, -1},   // below the lowest note the column can hold
        {11, 4, -1},    // above the highest
        {12, 90, -1},   // no such key
    };
    for (const Case& c : cases)
        EXPECT_EQ(chord_edit::NoteAt(c.key, c.y), c.note) << "key " << c.key << " at y " << c.y;
}

TEST(ChordEdit, TheNoteMovedIsTheNearestOneDrawn)
{
    const EFF_CHORD chord{{24, 31, 36, 40}};
    EXPECT_EQ(chord_edit::NoteToMove(chord, 29), 1);
    EXPECT_EQ(chord_edit::NoteToMove(chord, 0), 0);
    EXPECT_EQ(chord_edit::NoteToMove(chord, 48), 3);
    EXPECT_EQ(chord_edit::NoteToMove(chord, 38), 2) << "the first of two as near";
    EXPECT_EQ(chord_edit::NoteToMove(EFF_CHORD{{60, 24, 99, 33}}, 40), 3) << "notes not drawn are not moved";
    EXPECT_EQ(chord_edit::NoteToMove(EFF_CHORD{{60, 61, 99, -1}}, 40), 0) << "none drawn: the first";
}

TEST(ChordEdit, ListLinesNameTheNoteItsOctaveAndItsShift)
{
    struct Case {
        int key, note;
        const char* line;
    };
    const Case cases[] = {
        {0, 24, "C3 (+0)"}, {0, 31, "G3 (+7)"}, {0, 0, "C1 (-24)"}, {11, 24, "H3 (+0)"},
        {11, 48, "H5 (+24)"}, {10, 25, "H3 (+1)"}, {1, 12, "C#2 (-12)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chord_edit::NoteLine(c.key, c.note), c.line) << "key " << c.key << " note " << c.note;
}

// A note chosen in a list and one moved by a click go out as parameter changes, land in the instrument,
// stay in the record, its dump file and the bank; reopened, the instrument gets them again; undo goes back.
TEST_F(ChordStaffTest, ChordsEditedAreSentSavedAndReadBack)
{
    writeDump("EFFBD.DMP", DEFAULT_EFFBD);
    menu(CMD_EFFECT_EDIT);
    then([] { UserClick(item(111)); });
    std::vector<std::string> chosen, clicked;
    std::string shown;
    then([] {
        forgetWire();
        UserSelect(item(FIRST_NOTE_LIST + 2), 43, false);   // key C, third note: 36 -> 43, the G above
    });
    then([&] {
        chosen = wire();
        UserMouse(active(), WM_LBUTTONDOWN, 370, 70);   // column G (7), at the A above middle C
    });
    then([&] {
        clicked = wire();
        char line[32];
        GetDlgItemText(active(), FIRST_NOTE_LIST, line, sizeof line);
        shown = line;
        UserKey(active(), VK_ESCAPE);
    });
    menu(504);   // Save into the bank's entry
    TheHeadlessBackend().queueAnswer(IDNO);   // closing: the bank's changes are not saved to a file
    runProgram();
    EXPECT_EQ(chosen, std::vector<std::string>{"F0 43 10 10 7C 09 2B F7"});
    // G's chord keeps the key (24) nearest to the A two semitones up: that first note moves, parameter 35.
    EXPECT_EQ(clicked, std::vector<std::string>{"F0 43 10 10 7C 23 1A F7"});
    EXPECT_EQ(shown, "A3 (+2)") << "the lists show the key clicked";
    EXPECT_EQ(synth().state().effect[9], 43);
    EXPECT_EQ(synth().state().effect[35], 26);
    EFFBD expected = DEFAULT_EFFBD;
    expected.chord_key[0].note[2] = 43;
    expected.chord_key[7].note[0] = 26;
    const EFFBD stored = readDump<EFFBD>("EFFBD.DMP");
    EXPECT_EQ(std::memcmp(&stored, &expected, sizeof expected), 0);
    EXPECT_EQ(std::memcmp(&effect_librarian::eff_bnk[0].eff, &expected, sizeof expected), 0) << "Save put it in the bank";

    // The next start sends the chord with the effect; undo of the staff's visit puts it back.
    FreshMachine();
    menu(CMD_EFFECT_EDIT);
    int afterOpening = -1, afterUndo = -1;
    then([&] {
        afterOpening = synth().state().effect[9];
        UserClick(item(111));
    });
    then([] { UserMouse(active(), WM_LBUTTONDOWN, COLUMN_C, 34); });   // the C two octaves up: the 43 moves there
    then([] { UserKey(active(), VK_ESCAPE); });
    int moved = -1;
    then([&] {
        moved = synth().state().effect[9];
        UserDialogKey(active(), 'Z', FCONTROL, KeyMotion::Press, false);
    });
    then([&] { afterUndo = synth().state().effect[9]; });
    TheHeadlessBackend().queueAnswer(IDNO);   // closing: the bank's changes are not saved
    runProgram();
    EXPECT_EQ(afterOpening, 43);
    EXPECT_EQ(moved, 48);
    EXPECT_EQ(afterUndo, 43);
}

} // namespace
