// Tests of the MicroTune editor through the headless backend: opening, each key sent as it changes, history, Send and Receive, presets, Scala and .syx files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "answer_hints.h"
#include "microtune_editor.h"
#include "microtune_page.h"
#include "shell_fixture.h"
#include "tx81z_dump.h"
#include "tx81zpc1.h"
#include "wire_log.h"

namespace {

constexpr UINT CMD_MICROTUNE = 135;
constexpr UINT CMD_SEND = 511, CMD_RECEIVE = 512, CMD_IMPORT = 610, CMD_OPEN_SYX = 612, CMD_SAVE_SYX = 613;
constexpr UINT CMD_UNDO = 640, CMD_REDO = 641, CMD_COMPARE = 642;
constexpr int FILE_NAME = 102;   // the file dialogs' name field
const std::string OCTAVE_REQUEST = "F0 43 20 7E 4C 4D 20 20 4D 43 52 54 45 30 F7";
const std::string FULL_REQUEST = "F0 43 20 7E 4C 4D 20 20 4D 43 52 54 45 31 F7";
const std::string SETUP_REQUEST = "F0 43 20 7E 4C 4D 20 20 38 39 37 36 53 30 F7";

template <std::size_t N>
std::vector<std::uint8_t> BytesOf(const std::array<MicroTuneEntry, N>& table)
{
    std::vector<std::uint8_t> bytes(2 * N);
    std::memcpy(bytes.data(), table.data(), bytes.size());
    return bytes;
}

template <std::size_t N>
std::string DumpOf(DumpKind kind, const std::array<MicroTuneEntry, N>& table)
{
    return WireLog::hex(frameDump(dumpFormat(kind), 0, BytesOf(table)));
}

// The parameter change of one key: F0 43 10 10 7D|7E key note fine F7.
std::string Change(bool full, int key, int note, int fine)
{
    return WireLog::hex(std::vector<std::uint8_t>{0xF0, 0x43, 0x10, 0x10, static_cast<std::uint8_t>(full ? 0x7E : 0x7D),
                                                  static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(note),
                                                  static_cast<std::uint8_t>(fine), 0xF7});
}

class MicroTuneTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        mt = MICROTUNE{MicroEqualOctave(), MicroEqualFull(), 0, 0};
    }

    static std::string text(int id)
    {
        char shown[256] = "";
        GetDlgItemText(active(), id, shown, sizeof shown);
        return shown;
    }
    static int selection(int id) { return static_cast<int>(SendMessage(item(id), CB_GETCURSEL, 0, 0)); }
    static int position(int id) { return GetScrollPos(item(id), SB_CTL); }
    static void showTable(int table) { then([table] { UserSelect(item(ID_MICRO_TABLE), table, false); }); }
    // Opens the editor and forgets what its opening sent.
    static void open()
    {
        menu(CMD_MICROTUNE);
        then(forgetWire);
    }

    static void setInstrumentTables(const MicroOctaveTable& octave, const MicroFullTable& full)
    {
        std::memcpy(synth().state().microOctave.data(), octave.data(), sizeof octave);
        std::memcpy(synth().state().microFull.data(), full.data(), sizeof full);
    }
    static MicroOctaveTable instrumentOctave()
    {
        MicroOctaveTable table;
        std::memcpy(table.data(), synth().state().microOctave.data(), sizeof table);
        return table;
    }
    static MicroFullTable instrumentFull()
    {
        MicroFullTable table;
        std::memcpy(table.data(), synth().state().microFull.data(), sizeof table);
        return table;
    }
    template <typename Table>
    Table dumpFile(const char* name)
    {
        Table table{};
        const std::string bytes = home.read(name);
        EXPECT_EQ(bytes.size(), sizeof table) << name;
        std::memcpy(&table, bytes.data(), std::min(bytes.size(), sizeof table));
        return table;
    }
    bool exists(const char* name) const { return std::filesystem::exists(home.file(name)); }
    // Import Scala: the question about a keyboard mapping answered, then the scale chosen.
    static void importScale(int mapping, const std::string& name)
    {
        then([mapping] {
            TheHeadlessBackend().queueAnswer(mapping);
            UserMenu(active(), CMD_IMPORT);
        });
        ChooseFile(name);
    }
    // The file dialogs: the name typed into the name field, then OK.
    static void ChooseFile(const std::string& name)
    {
        then([name] { UserType(item(FILE_NAME), name); });
        then([] { UserClick(item(IDOK)); });
    }
};

TEST_F(MicroTuneTest, OpeningTakesTheInstrumentsTablesAndKeepsThemInTheDumpFiles)
{
    MicroOctaveTable octave = MicroEqualOctave();
    octave[9] = {69, 32};   // A a quarter tone up
    MicroFullTable full = MicroEqualFull();
    full[61] = {60, 40};
    setInstrumentTables(octave, full);
    menu(CMD_MICROTUNE);
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        char caption[64] = "";
        GetWindowText(active(), caption, sizeof caption);
        EXPECT_STREQ(caption, "MicroTune");
        EXPECT_EQ(selection(ID_MICRO_TABLE), 0);
        EXPECT_EQ(text(ID_MICRO_KEY_NAME + 9), "A");
        EXPECT_EQ(text(ID_MICRO_NOTE + 9), "A3");
        EXPECT_EQ(position(ID_MICRO_FINE + 9), 32);
        EXPECT_EQ(text(ID_MICRO_FINE_READOUT + 9), "32");
        EXPECT_EQ(text(ID_MICRO_CENTS + 9), "+50.0");
        EXPECT_EQ(text(ID_MICRO_HERTZ + 9), "452.89");
        EXPECT_EQ(text(ID_MICRO_CENTS + 0), "+0.0");
        EXPECT_EQ(text(ID_MICRO_HERTZ + 0), "261.63");
        EXPECT_FALSE(IsWindowEnabled(item(ID_MICRO_KEYS))) << "twelve keys need no scrolling";
        EXPECT_EQ(text(ID_MICRO_ABOUT), "The octave table: each of its keys tunes that key in every octave.");
        EXPECT_EQ(text(ID_MICRO_RESULT), "The TX81Z's memory protection is on: it takes no change of its tables "
                                         "until that is switched off (Send offers to).");
    });
    showTable(1);
    then([] {
        EXPECT_TRUE(IsWindowEnabled(item(ID_MICRO_KEYS)));
        EXPECT_EQ(text(ID_MICRO_KEY_NAME), "C3") << "the full keyboard opens at C3";
        EXPECT_EQ(text(ID_MICRO_NOTE + 1), "C3");
        EXPECT_EQ(position(ID_MICRO_FINE + 1), 40);
        EXPECT_EQ(text(ID_MICRO_CENTS + 1), "-37.5");
    });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{OCTAVE_REQUEST, FULL_REQUEST, SETUP_REQUEST}))
        << "and whether memory protection lets changes in";
    EXPECT_EQ(dumpFile<MicroOctaveTable>("MCRTE0.DMP"), octave);
    EXPECT_EQ(dumpFile<MicroFullTable>("MCRTE1.DMP"), full);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MicroTuneTest, OpeningWithDumpFilesSendsThemOnceAsDumps)
{
    MicroOctaveTable octave = MicroPresetOctave(static_cast<int>(MicroTable::Werckmeister));
    MicroFullTable full = MicroPresetFull(static_cast<int>(MicroTable::QuarterTone));
    home.write("MCRTE0.DMP", std::string(reinterpret_cast<const char*>(octave.data()), sizeof octave));
    home.write("MCRTE1.DMP", std::string(reinterpret_cast<const char*>(full.data()), sizeof full));
    synth().setMemoryProtect(false);
    menu(CMD_MICROTUNE);
    std::vector<std::string> sent;
    then([&] {
        sent = wire();
        EXPECT_EQ(text(ID_MICRO_CENTS + 1), "-9.4") << "Werckmeister's C#";
    });
    runProgram();
    EXPECT_EQ(sent, (std::vector<std::string>{DumpOf(DumpKind::MicroOctave, octave), DumpOf(DumpKind::MicroFull, full)}));
    EXPECT_EQ(instrumentOctave(), octave);
    EXPECT_EQ(instrumentFull(), full);
}

// The stand-in: without dump files and without an answer, equal temperament
// is shown, its keys go out as they change, but no dump of it and no file.
TEST_F(MicroTuneTest, ATableTheInstrumentDidNotGiveIsNeverSentAsADumpNorKept)
{
    synth().setPowered(false);
    menu(CMD_MICROTUNE);
    std::vector<std::string> opening, stepped, sending;
    then([&] {
        opening = wire();
        EXPECT_EQ(text(ID_MICRO_ABOUT), "Equal temperament: the TX81Z did not give the octave table. Changed keys "
                                        "are sent; Receive it to see the TX81Z's own.");
        EXPECT_EQ(text(ID_MICRO_NOTE + 4), "E3");
    });
    then([] { UserScroll(item(ID_MICRO_FINE + 4), SB_LINEDOWN, 0); });
    then([&] { stepped = wire(); });
    menu(CMD_SEND);
    then([&] {
        sending = wire();
        EXPECT_EQ(text(ID_MICRO_RESULT), "Not sent: the octave table, which the TX81Z did not give. Not sent: the full "
                                         "keyboard table, which the TX81Z did not give.");
    });
    runProgram();
    EXPECT_EQ(opening, (std::vector<std::string>{OCTAVE_REQUEST})) << "no second request to an instrument not there";
    EXPECT_EQ(stepped, (std::vector<std::string>{Change(false, 4, 64, 1)}));
    EXPECT_TRUE(sending.empty());
    EXPECT_EQ(boxes(), (std::vector<std::string>{std::string("Error Situation | GetPatch MCRTE0") + NO_ANSWER_HINT}));
    EXPECT_FALSE(exists("MCRTE0.DMP"));
    EXPECT_FALSE(exists("MCRTE1.DMP"));
}

TEST_F(MicroTuneTest, EachChangeOfAKeyIsSentAtOnceAsItsParameterChange)
{
    struct Case {
        const char* what;
        int table;
        std::function<void()> action;
        std::string message;
        int row;              // the row whose texts follow
        const char* cents;
    };
    const Case cases[] = {
        {"a fine step", 0, [] { UserScroll(item(ID_MICRO_FINE + 9), SB_LINEDOWN, 0); }, Change(false, 9, 69, 1), 9, "+1.6"},
        {"a note chosen", 0, [] { UserSelect(item(ID_MICRO_NOTE), 46, false); }, Change(false, 0, 59, 0), 0, "-100.0"},
        {"the thumb of a key shown after a page down", 1,
         [] {
             UserScroll(item(ID_MICRO_KEYS), SB_PAGEDOWN, 0);
             UserScroll(item(ID_MICRO_FINE), SB_THUMBPOSITION, 32);
         },
         Change(true, 72, 72, 32), 0, "+50.0"},
        {"a step typed into the readout", 1,
         [] {
             UserFocus(item(ID_MICRO_FINE_READOUT + 3));
             UserType(item(ID_MICRO_FINE_READOUT + 3), "17");
             UserFocus(item(ID_MICRO_TABLE));
         },
         Change(true, 63, 63, 17), 3, "+26.6"},
    };
    for (const Case& c : cases) {
        mt = MICROTUNE{MicroEqualOctave(), MicroEqualFull(), 0, 0};
        std::remove(home.file("MCRTE0.DMP").c_str());
        std::remove(home.file("MCRTE1.DMP").c_str());
        open();
        showTable(c.table);
        then(forgetWire);
        then(c.action);
        std::vector<std::string> sent;
        std::string cents;
        then([&] {
            sent = wire();
            cents = text(ID_MICRO_CENTS + c.row);
        });
        runProgram();
        EXPECT_EQ(sent, (std::vector<std::string>{c.message})) << c.what;
        EXPECT_EQ(cents, c.cents) << c.what;
    }
}

TEST_F(MicroTuneTest, UndoPutsAKeyBackWhereverThePageHasScrolledAndRedoAgain)
{
    open();
    showTable(1);
    then([] { UserScroll(item(ID_MICRO_FINE), SB_LINEDOWN, 0); });   // C3: two steps in one run
    then([] { UserScroll(item(ID_MICRO_FINE), SB_LINEDOWN, 0); });
    then([] { UserSelect(item(ID_MICRO_NOTE + 1), 60, false); });   // C#3 plays C#4
    then([] { UserScroll(item(ID_MICRO_KEYS), SB_BOTTOM, 0); });
    then(forgetWire);
    std::vector<std::string> undone, redone;
    std::string firstShown;
    menu(CMD_UNDO);
    menu(CMD_UNDO);
    then([&] {
        undone = wire();
        firstShown = text(ID_MICRO_KEY_NAME);
        EXPECT_EQ(position(ID_MICRO_FINE), 0);
    });
    menu(CMD_REDO);
    then([&] { redone = wire(); });
    runProgram();
    EXPECT_EQ(undone, (std::vector<std::string>{Change(true, 61, 61, 0), Change(true, 60, 60, 0)}));
    EXPECT_EQ(firstShown, "C3") << "the rows came back to the keys put back";
    EXPECT_EQ(redone, (std::vector<std::string>{Change(true, 60, 60, 2)}));
    EXPECT_EQ(dumpFile<MicroFullTable>("MCRTE1.DMP")[60], (MicroTuneEntry{60, 2}));
}

TEST_F(MicroTuneTest, ReceiveTakesBothTablesAsOneStepWithoutSendingThemBack)
{
    open();
    MicroOctaveTable octave = MicroPresetOctave(static_cast<int>(MicroTable::Pythagorean));
    then([&] { setInstrumentTables(octave, MicroEqualFull()); });
    menu(CMD_RECEIVE);
    std::vector<std::string> received, undone;
    then([&] {
        received = wire();
        EXPECT_EQ(text(ID_MICRO_CENTS + 1), "+14.1");
        EXPECT_EQ(text(ID_MICRO_RESULT), "Received from the TX81Z.");
    });
    menu(CMD_UNDO);
    then([&] {
        undone = wire();
        EXPECT_EQ(text(ID_MICRO_CENTS + 1), "+0.0");
    });
    runProgram();
    EXPECT_EQ(received, (std::vector<std::string>{OCTAVE_REQUEST, FULL_REQUEST}));
    ASSERT_EQ(undone.size(), 11u) << "every key but C goes back";
    EXPECT_EQ(undone[0], Change(false, 1, 61, 0));
}

// Send: both tables as dumps, then read back; a change the protected
// instrument ignored brings up the question, and OK sends them again.
TEST_F(MicroTuneTest, SendChecksWhatTheInstrumentKeptAndOffersToSwitchMemoryProtectionOff)
{
    ASSERT_TRUE(synth().memoryProtected());
    open();
    then([] { UserScroll(item(ID_MICRO_FINE + 2), SB_LINEDOWN, 0); });   // ignored by the instrument
    then(forgetWire);
    TheHeadlessBackend().queueAnswer(IDOK);
    menu(CMD_SEND);
    std::string result;
    then([&] { result = text(ID_MICRO_RESULT); });
    runProgram();
    MicroOctaveTable octave = MicroEqualOctave();
    octave[2].fine = 1;
    const std::string octaveDump = DumpOf(DumpKind::MicroOctave, octave);
    const std::string fullDump = DumpOf(DumpKind::MicroFull, MicroEqualFull());
    EXPECT_EQ(wire(), (std::vector<std::string>{octaveDump, fullDump, OCTAVE_REQUEST, FULL_REQUEST, SETUP_REQUEST,
                                                "F0 43 10 10 7B 08 00 F7", octaveDump, fullDump, OCTAVE_REQUEST,
                                                FULL_REQUEST}));
    EXPECT_EQ(boxes(), (std::vector<std::string>{"MicroTune | The TX81Z ignored the table: its memory protection is on. "
                                                 "Switch it off and send again?"}));
    EXPECT_EQ(result, "TX81Z holds both micro-tuning tables.");
    EXPECT_EQ(instrumentOctave(), octave);
}

TEST_F(MicroTuneTest, PresetsAreShownReadOnlyAndCopiedIntoAUserTable)
{
    EXPECT_TRUE(std::equal(microtune_tab, microtune_tab + 14, performance::utunetab_tab,
                           [](const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }))
        << "the list names the tables as the performance editor's uTone Table does";
    synth().setMemoryProtect(false);
    open();
    showTable(static_cast<int>(MicroTable::Kirnberger));
    then([] {
        EXPECT_FALSE(IsWindowEnabled(item(ID_MICRO_FINE)));
        EXPECT_FALSE(IsWindowEnabled(item(ID_MICRO_NOTE + 11)));
        EXPECT_TRUE(IsWindowEnabled(item(ID_MICRO_COPY)));
        EXPECT_EQ(text(ID_MICRO_COPY), "Copy to octave table");
        EXPECT_EQ(text(ID_MICRO_CENTS + 4), "-14.1") << "E a pure third above C";
        EXPECT_EQ(text(ID_MICRO_ABOUT),
                  "A preset: the standard temperament, read-only. Copy it to the octave table to change it.");
    });
    then([] { UserScroll(item(ID_MICRO_FINE + 4), SB_LINEDOWN, 0); });   // grayed: nothing happens
    then(forgetWire);
    then([] { UserClick(item(ID_MICRO_COPY)); });
    std::vector<std::string> copied;
    then([&] {
        copied = wire();
        EXPECT_EQ(selection(ID_MICRO_TABLE), 0) << "the octave table is shown";
        EXPECT_TRUE(IsWindowEnabled(item(ID_MICRO_FINE)));
        EXPECT_EQ(text(ID_MICRO_RESULT), "\"7: Kirnberger\" copied to the octave table. TX81Z holds the octave table.");
    });
    showTable(static_cast<int>(MicroTable::QuarterTone));
    then([] {
        EXPECT_EQ(text(ID_MICRO_COPY), "Copy to full table");
        EXPECT_EQ(text(ID_MICRO_KEY_NAME + 2), "D3");
        EXPECT_EQ(text(ID_MICRO_NOTE + 2), "C#3") << "a quarter tone a key from C3";
    });
    runProgram();
    const MicroOctaveTable kirnberger = MicroPresetOctave(static_cast<int>(MicroTable::Kirnberger));
    ASSERT_EQ(copied.size(), 12u) << "11 keys changed, then the table read back";
    EXPECT_EQ(copied[0], Change(false, 1, kirnberger[1].note, kirnberger[1].fine));
    EXPECT_EQ(copied.back(), OCTAVE_REQUEST);
    EXPECT_EQ(instrumentOctave(), kirnberger);
}

TEST_F(MicroTuneTest, AScalaScaleIsImportedWithItsReportAndABrokenOneChangesNothing)
{
    synth().setMemoryProtect(false);
    home.write("just.scl", "5-limit just\n12\n16/15\n9/8\n6/5\n5/4\n4/3\n45/32\n3/2\n8/5\n5/3\n9/5\n15/8\n2/1\n");
    home.write("broken.scl", "broken\n2\n3/0\n2/1\n");
    home.write("nineteen.scl", "19\n19\n63.2\n126.3\n189.5\n252.6\n315.8\n378.9\n442.1\n505.3\n568.4\n631.6\n"
                               "694.7\n757.9\n821.1\n884.2\n947.4\n1010.5\n1073.7\n1136.8\n2/1\n");
    home.write("a3.kbm", "0\n0\n127\n69\n69\n440\n0\n");   // linear from A3
    open();
    importScale(IDNO, "just.scl");   // no keyboard mapping
    std::vector<std::string> imported;
    std::string report;
    then([&] {
        imported = wire();
        report = text(ID_MICRO_RESULT);
    });
    importScale(IDNO, "broken.scl");
    importScale(IDNO, "nineteen.scl");
    then([&] { EXPECT_TRUE(wire().empty()) << "refused files send nothing"; });
    // Into the full table, placed by a keyboard mapping: A3 plays degree 0 at 440 Hz.
    showTable(1);
    importScale(IDYES, "nineteen.scl");
    ChooseFile("a3.kbm");
    std::vector<std::string> full;
    then([&] { full = wire(); });
    runProgram();
    ASSERT_EQ(imported.size(), 12u) << "11 keys changed (A3 stays at 440 Hz), then the table read back";
    EXPECT_EQ(report, "12 keys tuned; 0 keys beyond the table's range held at its ends; largest rounding error 0.78 "
                      "cents. TX81Z holds the octave table.");
    const std::vector<std::string> shownBoxes = boxes();
    ASSERT_EQ(shownBoxes.size(), 6u) << "each import asks about a mapping first";
    EXPECT_EQ(shownBoxes[2], "Error Situation | Cannot read scale broken.scl\nline 3: \"3/0\" is a ratio with zero, "
                             "which no pitch is.");
    EXPECT_EQ(shownBoxes[4], "Error Situation | Cannot import scale nineteen.scl into the octave table\nThe scale "
                             "has 19 notes to its period; the octave table holds 12 to the octave. Import it into "
                             "the full table.");
    EXPECT_EQ(instrumentFull()[69], (MicroTuneEntry{69, 0}));
    EXPECT_EQ(instrumentFull()[70], (MicroTuneEntry{69, 40})) << "63.2 cents above A3: 40 steps";
    EXPECT_EQ(full.back(), FULL_REQUEST);
}

TEST_F(MicroTuneTest, TablesSavedAsSyxOpenAgainAsTheSameTable)
{
    synth().setMemoryProtect(false);
    open();
    then([] { UserScroll(item(ID_MICRO_FINE + 5), SB_THUMBPOSITION, 20); });
    menu(CMD_SAVE_SYX);
    ChooseFile("mine.syx");
    then([] { UserScroll(item(ID_MICRO_FINE + 5), SB_THUMBPOSITION, 0); });
    then(forgetWire);
    menu(CMD_OPEN_SYX);
    ChooseFile("mine.syx");
    std::vector<std::string> opened;
    then([&] {
        opened = wire();
        EXPECT_EQ(position(ID_MICRO_FINE + 5), 20);
        EXPECT_EQ(text(ID_MICRO_RESULT), "The octave table opened. TX81Z holds the octave table.");
    });
    runProgram();
    MicroOctaveTable octave = MicroEqualOctave();
    octave[5].fine = 20;
    const std::string saved = home.read("mine.syx");
    EXPECT_EQ(WireLog::hex(std::vector<std::uint8_t>(saved.begin(), saved.end())), DumpOf(DumpKind::MicroOctave, octave));
    EXPECT_EQ(opened, (std::vector<std::string>{Change(false, 5, 65, 20), OCTAVE_REQUEST}));
}

TEST_F(MicroTuneTest, CompareShowsTheTablesAsOpenedAndBack)
{
    open();
    then([] { UserScroll(item(ID_MICRO_FINE + 7), SB_THUMBPOSITION, 10); });
    then(forgetWire);
    menu(CMD_COMPARE);
    std::vector<std::string> reference, edited;
    std::string title;
    then([&] {
        reference = wire();
        char caption[64] = "";
        GetWindowText(active(), caption, sizeof caption);
        title = caption;
    });
    menu(CMD_COMPARE);
    then([&] { edited = wire(); });
    runProgram();
    EXPECT_EQ(title, "MicroTune [Compare: original]");
    EXPECT_EQ(reference, (std::vector<std::string>{Change(false, 7, 67, 0)}));
    EXPECT_EQ(edited, (std::vector<std::string>{Change(false, 7, 67, 10)}));
}

TEST_F(MicroTuneTest, TheMainWindowAndTheEditorsOpenIt)
{
    struct Case {
        std::vector<std::pair<bool, UINT>> steps;   // a menu command, else a click
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {{{true, 135}}, {"MICROTUNE"}},
        {{{true, 130}, {true, 521}}, {"VOICE1", "MICROTUNE"}},
        {{{true, 130}, {false, 222}, {true, 521}}, {"VOICE1", "VOICE2", "MICROTUNE"}},
        {{{true, 131}, {true, 521}}, {"PERF1", "MICROTUNE"}},
        {{{true, 134}, {true, 521}}, {"EFFECTS", "MICROTUNE"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> opened;
        HeadlessBackend::Listeners listeners;
        listeners.dialogStarted = [&](HWND, const std::string& name) { opened.push_back(name); };
        TheHeadlessBackend().setListeners(listeners);
        for (const std::pair<bool, UINT>& step : c.steps)
            then([step] { step.first ? (void)UserMenu(active(), step.second) : UserClick(item(static_cast<int>(step.second))); });
        runProgram();
        TheHeadlessBackend().setListeners({});
        EXPECT_EQ(opened, c.opened);
    }
}

} // namespace
