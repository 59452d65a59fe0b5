// Tests of the performance bank conversions and the default performance bank.
#include "tx81zbkp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "answer_hints.h"
#include "librarian_fixture.h"
#include "record_bytes.h"

namespace {

constexpr unsigned PERF_BYTES = 76;

Bytes SlotImage(const PMEM& pmem, unsigned ix)
{
    const Bytes image = BytesOf(pmem);
    return Bytes(image.begin() + PERF_BYTES * ix, image.begin() + PERF_BYTES * (ix + 1));
}

std::string Name(const char (&name)[10])
{
    return std::string(name, sizeof name);
}

// The factory bank: a named dump "LM  8976PM" of 16 head bytes, the 2432
// bytes of the bank, checksum and 0xF7.
bool LoadFactoryBank(PMEM& pmem)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/factory-performances.syx", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() != 16 + sizeof pmem + 2 || std::string(bytes.data() + 6, 10) != "LM  8976PM")
        return false;
    std::memcpy(&pmem, bytes.data() + 16, sizeof pmem);
    return true;
}

struct FieldCase {
    const char* field;
    void (*set)(PCED&);
    unsigned byte;      // in the slot
    unsigned char raw;  // the byte the field alone makes
};

// Each field at the widest value it holds, so that every one of its bits shows.
const FieldCase FIELD_CASES[] = {
    {"Notes", [](PCED& p) { p.i[0].Notes = 15; }, 0, 0x0F},
    {"VoiceH", [](PCED& p) { p.i[0].VoiceH = 1; }, 0, 0x10},
    {"Out", [](PCED& p) { p.i[0].Out = 3; }, 0, 0x60},
    {"VoiceL", [](PCED& p) { p.i[0].VoiceL = 127; }, 1, 0x7F},
    {"Chanel", [](PCED& p) { p.i[0].Chanel = 31; }, 2, 0x1F},
    {"LFO", [](PCED& p) { p.i[0].LFO = 3; }, 2, 0x60},
    {"LimitL", [](PCED& p) { p.i[0].LimitL = 126; }, 3, 126},
    {"LimitH", [](PCED& p) { p.i[0].LimitH = 125; }, 4, 125},
    {"Detune", [](PCED& p) { p.i[0].Detune = 14; }, 5, 14},
    {"Nshift", [](PCED& p) { p.i[0].Nshift = 63; }, 6, 0x3F},
    {"uTune", [](PCED& p) { p.i[0].uTune = 1; }, 6, 0x40},
    {"Volume", [](PCED& p) { p.i[0].Volume = 99; }, 7, 99},
    {"i[1].Chanel", [](PCED& p) { p.i[1].Chanel = 16; }, 10, 16},
    {"i[7].Notes", [](PCED& p) { p.i[7].Notes = 8; }, 56, 8},
    {"i[7].Volume", [](PCED& p) { p.i[7].Volume = 98; }, 63, 98},
    {"uTuneTable", [](PCED& p) { p.uTuneTable = 12; }, 64, 12},
    {"Assign", [](PCED& p) { p.Assign = 1; }, 65, 0x01},
    {"Effect", [](PCED& p) { p.Effect = 3; }, 65, 0x06},
    {"uTuneKey", [](PCED& p) { p.uTuneKey = 15; }, 65, 0x78},
    {"PerfName[0]", [](PCED& p) { p.PerfName[0] = 'A'; }, 66, 'A'},
    {"PerfName[9]", [](PCED& p) { p.PerfName[9] = 'Z'; }, 75, 'Z'},
};

TEST(PerformanceBank, PackAndUnpack_PutEachFieldInItsOwnByteAndBits)
{
    constexpr unsigned ix = 3;
    for (const FieldCase& c : FIELD_CASES) {
        SCOPED_TRACE(c.field);
        PCED pced{};
        c.set(pced);
        PMEM pmem = Filled<PMEM>(0);
        Pced2Pmem(ix, &pmem, &pced);

        Bytes expected(sizeof pmem, 0);
        expected[PERF_BYTES * ix + c.byte] = c.raw;
        EXPECT_EQ(BytesOf(pmem), expected);

        PCED back = Filled<PCED>(0x55);
        Pmem2Pced(ix, &back, &pmem);
        EXPECT_TRUE(SameBytes(back, pced));
    }
}

TEST(PerformanceBank, PackPerformance_KeepsBit7AndLeavesOtherSlots)
{
    constexpr unsigned ix = 2;
    PMEM pmem = Filled<PMEM>(0xFF);
    PCED pced{};
    Pced2Pmem(ix, &pmem, &pced);

    std::string expected;
    for (int k = 0; k < 8; ++k)
        expected += "80 00 80 00 00 00 80 00 ";
    expected += "00 80 00 00 00 00 00 00 00 00 00 00";
    EXPECT_EQ(Hex(SlotImage(pmem, ix)), expected);
    for (unsigned other = 0; other < NUMPERFS; ++other) {
        if (other != ix) {
            EXPECT_EQ(SlotImage(pmem, other), Bytes(PERF_BYTES, 0xFF)) << "slot " << other;
        }
    }
}

TEST(PerformanceBank, UnpackAllOnes_GivesEachFieldItsWidestValueAndRepacksToAllOnes)
{
    PMEM pmem = Filled<PMEM>(0xFF);
    PCED pced = Filled<PCED>(0);
    Pmem2Pced(0, &pced, &pmem);

    for (const PCED_INSTR& in : pced.i) {
        EXPECT_EQ(in.Notes, 15);
        EXPECT_EQ(in.VoiceH, 1);
        EXPECT_EQ(in.Out, 3);
        EXPECT_EQ(in.Chanel, 31);
        EXPECT_EQ(in.LFO, 3);
        EXPECT_EQ(in.Nshift, 63);
        EXPECT_EQ(in.uTune, 1);
        for (char whole : {in.VoiceL, in.LimitL, in.LimitH, in.Detune, in.Volume})
            EXPECT_EQ(whole, '\xFF');
    }
    EXPECT_EQ(pced.uTuneTable, '\xFF');
    EXPECT_EQ(pced.Assign, 1);
    EXPECT_EQ(pced.Effect, 3);
    EXPECT_EQ(pced.uTuneKey, 15);
    EXPECT_EQ(Name(pced.PerfName), std::string(10, '\xFF'));

    Pced2Pmem(0, &pmem, &pced);
    EXPECT_EQ(BytesOf(pmem), Bytes(sizeof pmem, 0xFF));

    // Into a cleared slot the record sets every bit but the bits 7 no field owns.
    PMEM cleared = Filled<PMEM>(0);
    Pced2Pmem(0, &cleared, &pced);
    std::string expected;
    for (int k = 0; k < 8; ++k)
        expected += "7f ff 7f ff ff ff 7f ff ";
    expected += "ff 7f ff ff ff ff ff ff ff ff ff ff";
    EXPECT_EQ(Hex(SlotImage(cleared, 0)), expected);
}

struct WideCase {
    const char* field;
    void (*set)(PCED&);
    unsigned byte;
    unsigned char raw;
};

// A value wider than its field loses its high bits and leaves the other fields of the byte alone.
const WideCase WIDE_CASES[] = {
    {"Nshift 64 next to uTune 1", [](PCED& p) { p.i[0].Nshift = 64; p.i[0].uTune = 1; }, 6, 0x40},
    {"uTune 2 next to Nshift 24", [](PCED& p) { p.i[0].uTune = 2; p.i[0].Nshift = 24; }, 6, 0x18},
    {"Notes 17 next to VoiceH 1", [](PCED& p) { p.i[0].Notes = 17; p.i[0].VoiceH = 1; }, 0, 0x11},
    {"Out 4 next to Notes 2", [](PCED& p) { p.i[0].Out = 4; p.i[0].Notes = 2; }, 0, 0x02},
    {"Chanel 33 next to LFO 2", [](PCED& p) { p.i[0].Chanel = 33; p.i[0].LFO = 2; }, 2, 0x41},
    {"LFO -1 next to Chanel 0", [](PCED& p) { p.i[0].LFO = -1; }, 2, 0x60},
    {"uTuneKey 16 next to Effect 1", [](PCED& p) { p.uTuneKey = 16; p.Effect = 1; }, 65, 0x02},
    {"Effect 5 next to Assign 0", [](PCED& p) { p.Effect = 5; }, 65, 0x02},
    {"Assign 2 next to uTuneKey 11", [](PCED& p) { p.Assign = 2; p.uTuneKey = 11; }, 65, 0x58},
};

TEST(PerformanceBank, PackPerformance_CutsWideValuesToTheirField)
{
    for (const WideCase& c : WIDE_CASES) {
        SCOPED_TRACE(c.field);
        PCED pced{};
        c.set(pced);
        PMEM pmem = Filled<PMEM>(0);
        Pced2Pmem(0, &pmem, &pced);
        EXPECT_EQ(SlotImage(pmem, 0)[c.byte], c.raw);
    }
}

TEST(PerformanceBank, PackThenUnpack_GivesThePerformanceBack)
{
    PCED pced{};
    for (int k = 0; k < 8; ++k) {
        pced.i[k] = PCED_INSTR{.Notes = static_cast<char>(8 - k), .VoiceH = static_cast<char>(k == 3),
                               .VoiceL = static_cast<char>(17 * k), .Chanel = static_cast<char>(16 - k),
                               .LimitL = static_cast<char>(10 + k), .LimitH = static_cast<char>(127 - k),
                               .Detune = static_cast<char>(14 - k), .Nshift = static_cast<char>(48 - k),
                               .Volume = static_cast<char>(99 - k), .Out = static_cast<char>(k % 4),
                               .LFO = static_cast<char>(3 - k % 4), .uTune = static_cast<char>(k % 2)};
    }
    pced.uTuneTable = 12;
    pced.Assign = 1;
    pced.Effect = 2;
    pced.uTuneKey = 11;
    std::memcpy(pced.PerfName, "Zero\0byte!", 10);  // a zero byte is a name byte like any other

    PMEM pmem = Filled<PMEM>(0xA5);
    Pced2Pmem(31, &pmem, &pced);
    PCED back = Filled<PCED>(0x55);
    Pmem2Pced(31, &back, &pmem);
    EXPECT_TRUE(SameBytes(back, pced));
    EXPECT_EQ(Name(back.PerfName), std::string("Zero\0byte!", 10));
}

TEST(PerformanceBank, InitPerf_FillsEverySlotWithTheDefaultAndKeepsBit7)
{
    // Instrument k: Notes 1 and Out 3; voice I01 + k; channel k and LFO 1;
    // keys 0..127; Detune 7; Nshift 24; Volume 99. Then table 0, byte 65 0, "INIT-INIT!".
    std::string fresh;
    std::string over_ones;
    for (int k = 0; k < 8; ++k) {
        char instrument[64];
        std::snprintf(instrument, sizeof instrument, "61 %02x %02x 00 7f 07 18 63 ", k, 0x20 + k);
        fresh += instrument;
        std::snprintf(instrument, sizeof instrument, "e1 %02x %02x 00 7f 07 98 63 ", k, 0xA0 + k);
        over_ones += instrument;
    }
    fresh += "00 00 49 4e 49 54 2d 49 4e 49 54 21";
    over_ones += "00 80 49 4e 49 54 2d 49 4e 49 54 21";

    PMEM cleared = Filled<PMEM>(0);
    init_perf(&cleared);
    PMEM ones = Filled<PMEM>(0xFF);
    init_perf(&ones);
    for (unsigned ix = 0; ix < NUMPERFS; ++ix) {
        SCOPED_TRACE(ix);
        EXPECT_EQ(Hex(SlotImage(cleared, ix)), fresh);
        EXPECT_EQ(Hex(SlotImage(ones, ix)), over_ones);

        PCED pced = Filled<PCED>(0x55);
        Pmem2Pced(ix, &pced, &ones);
        for (int k = 0; k < 8; ++k) {
            const PCED_INSTR& in = pced.i[k];
            EXPECT_EQ(in.Notes, 1);
            EXPECT_EQ(128 * in.VoiceH + in.VoiceL, k);
            EXPECT_EQ(in.Chanel, k);
            EXPECT_EQ(in.LimitL, 0);
            EXPECT_EQ(in.LimitH, 127);
            EXPECT_EQ(in.Detune, 7);
            EXPECT_EQ(in.Nshift, 24);
            EXPECT_EQ(in.Volume, 99);
            EXPECT_EQ(in.Out, 3);
            EXPECT_EQ(in.LFO, 1);
            EXPECT_EQ(in.uTune, 0);
        }
        EXPECT_EQ(Name(pced.PerfName), "INIT-INIT!");
    }
}

TEST(PerformanceBank, FactoryBank_UnpacksTheFactoryPerformances)
{
    PMEM pmem;
    ASSERT_TRUE(LoadFactoryBank(pmem));
    PCED pced;
    Pmem2Pced(0, &pced, &pmem);
    EXPECT_EQ(Name(pced.PerfName), "AcustcGuit");
    // Its first instrument, packed as 61 60 20 00 7f 07 18 63: voice C01 (96) on channel 1.
    const PCED_INSTR& first = pced.i[0];
    EXPECT_EQ(first.Notes, 1);
    EXPECT_EQ(first.VoiceH, 0);
    EXPECT_EQ(first.VoiceL, 96);
    EXPECT_EQ(first.Chanel, 0);
    EXPECT_EQ(first.LimitH, 127);
    EXPECT_EQ(first.Nshift, 24);
    EXPECT_EQ(first.Out, 3);
    EXPECT_EQ(first.LFO, 1);

    Pmem2Pced(1, &pced, &pmem);
    EXPECT_EQ(Name(pced.PerfName), "HolloFlute");
    Pmem2Pced(23, &pced, &pmem);
    EXPECT_EQ(Name(pced.PerfName), "Percolator");
    for (unsigned ix = 24; ix < NUMPERFS; ++ix) {
        Pmem2Pced(ix, &pced, &pmem);
        EXPECT_EQ(Name(pced.PerfName), "SINGLE    ") << "slot " << ix;
    }
}

TEST(PerformanceBank, FactoryBank_UnpackAndRepackOfEverySlot_GivesTheBankBack)
{
    PMEM original;
    ASSERT_TRUE(LoadFactoryBank(original));
    PMEM pmem = original;
    for (unsigned ix = 0; ix < NUMPERFS; ++ix) {
        PCED pced;
        Pmem2Pced(ix, &pced, &pmem);
        Pced2Pmem(ix, &pmem, &pced);
    }
    EXPECT_EQ(BytesOf(pmem), BytesOf(original));
}

}  // namespace

//
// The performance librarian, driven as the musician drives it from the
// performance editor's menu: the bank list and the file dialogs with typed input.
//
namespace {

namespace fs = std::filesystem;
using namespace perf_librarian;
using Lines = std::vector<std::string>;

constexpr int LIST = 101, BANK_COMMENT = 102;
constexpr std::size_t PMEM_BYTES = 2432, COMMENT_BYTES = 2648;

std::string FixtureBytes(const std::string& file)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string BankBytes() { return std::string(reinterpret_cast<const char*>(&pmem_bnk), sizeof pmem_bnk); }

class PerfLibrarianTest : public LibrarianTest {
protected:
    void SetUp() override
    {
        LibrarianTest::SetUp();
        ResetPerfLibrarian();
    }
    void TearDown() override
    {
        ResetPerfLibrarian();
        LibrarianTest::TearDown();
    }

    int create() { return Run([this](HWND h) { return CreateBankFile(h, &pb); }); }
    int open() { return Run([this](HWND h) { return ReadBankFile(h, &pb); }); }
    int receive() { return Run([this](HWND h) { return ReceiveBankFile(h, &pb); }); }
    int send() { return Run([this](HWND h) { return SendBankFile(h, &pb); }); }
    void saveAs() { Run([this](HWND h) { WriteToAnotherBankFile(h, &pb); return 0; }); }
    void save() { Run([this](HWND h) { WriteBankFile(h, &pb); return 0; }); }

    static int Run(const std::function<int(HWND)>& operation)
    {
        int result = 0;
        InsideEditor([&](HWND hDlg) { result = operation(hDlg); });
        return result;
    }

    // Opens the named file through the open dialog and picks entry `line` in the bank list.
    int openAndPick(const std::string& typed, int line, Lines* listed = nullptr)
    {
        type(FILE_DLG_NAME, typed);
        click(IDOK);
        then([=] {
            if (listed)
                *listed = lines(LIST);
        });
        pick(LIST, line);
        click(IDOK);
        return open();
    }

    PCED pb{};
};

TEST_F(PerfLibrarianTest, NewBankAsksUnderItsCaptionAndListsTheDefaultPerformances)
{
    TheHeadlessBackend().queueAnswer(IDOK);
    Lines listed;
    std::string entriesLabel;
    then([&] {
        listed = lines(LIST);
        entriesLabel = text(600);
    });
    click(IDOK);
    EXPECT_EQ(create(), 1);
    ASSERT_EQ(TheHeadlessBackend().boxes().size(), 1u);
    EXPECT_EQ(TheHeadlessBackend().boxes()[0].caption, "REMOVE (=CLEAR) ALL PERFORMANCES FROM BANK?");
    ASSERT_EQ(listed.size(), 32u);
    EXPECT_EQ(listed[0], " 1: INIT-INIT!");
    EXPECT_EQ(listed[31], "32: INIT-INIT!");
    EXPECT_EQ(entriesLabel, "&Performances:");
    EXPECT_EQ(Name(pb.PerfName), "INIT-INIT!");
    EXPECT_STREQ(MyFileName, "");
}

TEST_F(PerfLibrarianTest, ABankFileIsTheBankThenItsComments)
{
    // A file of the bank alone opens without comments ...
    init_perf(&pmem_bnk);
    pmem_bnk.p[2].PerfName[0] = 'Q';
    dir.write("bare.PRF", BankBytes());
    ResetPerfLibrarian();
    std::string bankComment = "?";
    type(FILE_DLG_NAME, "bare");
    click(IDOK);
    then([&] { bankComment = text(BANK_COMMENT); });
    type(BANK_COMMENT, "three kept");
    pick(LIST, 2);
    click(IDOK);
    EXPECT_EQ(open(), 1);
    EXPECT_EQ(bankComment, "");
    EXPECT_EQ(pb.PerfName[0], 'Q');
    EXPECT_EQ(MyFileName, (fs::canonical(dir.path()) / "bare.PRF").string());
    // ... and Save Bank writes the current performance into its slot, then the comments.
    pb.i[0].Volume = 42;
    save();
    const std::string file = dir.read("bare.PRF");
    ASSERT_EQ(file.size(), PMEM_BYTES + COMMENT_BYTES);
    EXPECT_TRUE(file.substr(0, PMEM_BYTES) == BankBytes());
    EXPECT_EQ(static_cast<int>(pmem_bnk.p[2].i[0].Volume), 42);
    EXPECT_EQ(file.substr(PMEM_BYTES, 8), "CMT_FORM");
    EXPECT_STREQ(file.substr(PMEM_BYTES + 8, 80).c_str(), "three kept");
}

TEST_F(PerfLibrarianTest, AVoiceBankFileOpensAsItsFirst2432Bytes)
{
    const std::string voices = FixtureBytes("preset-voices-A.syx");
    dir.write("voices.VCE", voices);
    EXPECT_EQ(openAndPick("voices.VCE", 0), 1);
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(BankBytes() == voices.substr(0, PMEM_BYTES));
    EXPECT_EQ(MyFileName, (fs::canonical(dir.path()) / "voices.VCE").string());
    EXPECT_TRUE(bank_state.keepFileAsIs) << "the voice bank file is never overwritten with performances";

    // Performances saved under such a name come back with their comments.
    init_perf(&pmem_bnk);
    cmt->PutBankComment("under a voice name");
    type(FILE_DLG_NAME, "perfs.VCE");
    click(IDOK);
    saveAs();
    ResetPerfLibrarian();
    std::string bankComment;
    type(FILE_DLG_NAME, "perfs.VCE");
    click(IDOK);
    then([&] { bankComment = text(BANK_COMMENT); });
    click(IDOK);
    EXPECT_EQ(open(), 1);
    EXPECT_EQ(bankComment, "under a voice name");
    EXPECT_FALSE(bank_state.keepFileAsIs);
}

TEST_F(PerfLibrarianTest, ABankSavedAsSysExIsOneValidMessageWhateverItsBytes)
{
    // A voice bank file opened as performances: its frame's F0 is byte 0 of the first performance.
    dir.write("voices.VCE", FixtureBytes("preset-voices-A.syx"));
    ASSERT_EQ(openAndPick("voices.VCE", 0), 1);
    ASSERT_EQ(static_cast<unsigned char>(BankBytes()[0]), 0xF0);
    type(FILE_DLG_NAME, "perfs.syx");
    click(IDOK);
    saveAs();
    const std::string saved = dir.read("perfs.syx");
    ASSERT_EQ(saved.size(), 2450u);
    EXPECT_EQ(static_cast<unsigned char>(saved.back()), 0xF7);
    for (std::size_t k = 1; k + 1 < saved.size(); ++k)
        ASSERT_EQ(static_cast<unsigned char>(saved[k]) & 0x80, 0) << "byte " << k << " inside the frame";
    EXPECT_EQ(saved[16], 0x70) << "the first performance's byte as its low 7 bits";
}

TEST_F(PerfLibrarianTest, APerformanceBulkDumpOpensAsTheBankAndStaysADump)
{
    const std::string dump = FixtureBytes("factory-performances.syx");
    std::string otherDevice = dump;
    otherDevice[2] = 0x05;   // sent from device 6: the checksum does not cover it
    const struct {
        const char* file;
        std::string bytes;
        bool keptAsIs;   // saved only under a new name
    } cases[] = {{"factory.syx", dump, false},
                 {"device6.dmp", otherDevice, true},                                 // a dump, not under a .syx name
                 {"and more.syx", dump + "\xF0\x43\x20\x7E\xF7", true}};   // further messages after the bank
    for (const auto& c : cases) {
        ResetPerfLibrarian();
        dir.write(c.file, c.bytes);
        Lines listed;
        EXPECT_EQ(openAndPick(c.file, 5, &listed), 1) << c.file;
        EXPECT_TRUE(texts().empty()) << c.file;
        ASSERT_EQ(listed.size(), 32u);
        EXPECT_EQ(listed[0], " 1: AcustcGuit");
        EXPECT_EQ(listed[31], "32: SINGLE    ");
        EXPECT_EQ(Name(pb.PerfName), "Wind Band ") << c.file;
        EXPECT_TRUE(BankBytes() == dump.substr(16, PMEM_BYTES)) << c.file;
        EXPECT_EQ(MyFileName, (fs::canonical(dir.path()) / c.file).string()) << c.file;
        EXPECT_EQ(bank_state.keepFileAsIs, c.keptAsIs) << c.file;
        ASSERT_NE(cmt, nullptr);
        EXPECT_STREQ(cmt->GetBankComment(), "");
    }
    // Kept as it is: Save Bank asks for a name and leaves the file as it was.
    type(FILE_DLG_NAME, "factory");
    click(IDOK);
    save();
    EXPECT_EQ(dir.read("factory.PRF").size(), PMEM_BYTES + COMMENT_BYTES);
    EXPECT_TRUE(dir.read("factory.PRF").substr(0, PMEM_BYTES) == dump.substr(16, PMEM_BYTES));
    EXPECT_TRUE(dir.read("and more.syx") == dump + "\xF0\x43\x20\x7E\xF7");

    // A .syx bank is saved back as the same bulk dump, its comments beside it.
    ResetPerfLibrarian();
    ASSERT_EQ(openAndPick("factory.syx", 0), 1);
    cmt->PutBankComment("from the factory");
    save();
    EXPECT_TRUE(dir.read("factory.syx") == dump);
    EXPECT_EQ(dir.read("factory.syx.cmt").substr(0, 8), "CMT_FORM");
    EXPECT_STREQ(dir.read("factory.syx.cmt").substr(8, 80).c_str(), "from the factory");
}

TEST_F(PerfLibrarianTest, ADamagedPerformanceBulkDumpIsRefusedAndChangesNothing)
{
    const std::string dump = FixtureBytes("factory-performances.syx");
    std::string noEnd = dump;
    noEnd.back() = 0x00;
    const struct {
        const char* label;
        std::string bytes;
        const char* why;
    } cases[] = {{"cut short", dump.substr(0, dump.size() - 1), "It ends before the bank does (2449 of 2450 bytes)."},
                 {"cut inside the bank", dump.substr(0, 1000), "It ends before the bank does (1000 of 2450 bytes)."},
                 {"no end byte", noEnd, "It has no end byte (F7) after the bank."}};
    for (const auto& c : cases) {
        TheHeadlessBackend().clearBoxes();
        init_perf(&pmem_bnk);
        const std::string before = BankBytes();
        std::strcpy(MyFileName, "kept.PRF");
        dir.write("bank.syx", c.bytes);
        type(FILE_DLG_NAME, "bank.syx");
        click(IDOK);
        EXPECT_EQ(open(), -1) << c.label;
        EXPECT_EQ(texts(), (Lines{std::string("Cannot read bank file bank.syx\n") + c.why})) << c.label;
        EXPECT_TRUE(BankBytes() == before) << c.label;
        EXPECT_STREQ(MyFileName, "kept.PRF") << c.label;
    }
}

TEST_F(PerfLibrarianTest, ABankWhoseChecksumIsWrongOpensAsItIsWithAWord)
{
    const std::string dump = FixtureBytes("factory-performances.syx");
    std::string wrongSum = dump;
    wrongSum[dump.size() - 2] = static_cast<char>((wrongSum[dump.size() - 2] + 1) & 0x7F);
    std::string changedByte = dump;
    changedByte[100] = static_cast<char>(changedByte[100] ^ 0x01);
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {{"wrong checksum", wrongSum}, {"one byte changed", changedByte}};
    for (const auto& c : cases) {
        ResetPerfLibrarian();
        TheHeadlessBackend().clearBoxes();
        dir.write("bank.syx", c.bytes);
        EXPECT_EQ(openAndPick("bank.syx", 0), 1) << c.label;
        EXPECT_EQ(texts(), (Lines{"The bank's checksum is wrong: the file may be damaged. Its performances are shown as they are."}))
            << c.label;
        EXPECT_TRUE(BankBytes() == c.bytes.substr(16, PMEM_BYTES)) << c.label;
        save();   // the next save writes a checksum that adds up
        const std::string saved = dir.read("bank.syx");
        ASSERT_EQ(saved.size(), dump.size()) << c.label;
        unsigned sum = 0;
        for (std::size_t k = 6; k < saved.size() - 2; ++k)   // the name and the performances
            sum += static_cast<unsigned char>(saved[k]);
        EXPECT_EQ(static_cast<unsigned char>(saved[saved.size() - 2]), (0x100 - (sum & 0xFF)) & 0x7F) << c.label;
        EXPECT_TRUE(saved.substr(0, 16 + PMEM_BYTES) == c.bytes.substr(0, 16 + PMEM_BYTES)) << c.label;
        EXPECT_EQ(texts().size(), 1u) << c.label << ": said once";
    }
}

TEST_F(PerfLibrarianTest, AReceivedBankIsSavedWithoutFrameBytes)
{
    pick(LIST, 0);
    click(IDOK);
    EXPECT_EQ(receive(), 1);
    EXPECT_STREQ(MyFileName, "");
    type(FILE_DLG_NAME, "from synth");
    click(IDOK);
    saveAs();
    const std::string file = dir.read("from synth.PRF");
    ASSERT_EQ(file.size(), PMEM_BYTES + COMMENT_BYTES);
    const auto& synth = TheMachine().simulator().state().pmem;
    EXPECT_TRUE(file.substr(0, PMEM_BYTES) == std::string(synth.begin(), synth.end()));
    EXPECT_EQ(file.substr(66, 10), "SIM PRF 01") << "the first performance at byte 0";
}

TEST_F(PerfLibrarianTest, ABankSentAndReceivedBackShowsWhatTheInstrumentKeeps)
{
    init_perf(&pmem_bnk);
    EXPECT_EQ(send(), 1);
    pmem_bnk = PMEM{};
    Lines listed;
    then([&] { listed = lines(LIST); });
    click(IDOK);
    EXPECT_EQ(receive(), 1);
    ASSERT_EQ(listed.size(), 32u);
    EXPECT_EQ(listed[23], "24: INIT-INIT!");
    EXPECT_EQ(listed[24], "25: SIM PRF 25") << "PF25 .. PF32 do not exist on the instrument";
}

TEST_F(PerfLibrarianTest, TransferFailuresAreShownAndChangeNothing)
{
    init_perf(&pmem_bnk);
    const std::string before = BankBytes();
    TheMachine().setInterfacePresent(false);
    EXPECT_EQ(send(), 2);
    EXPECT_EQ(receive(), 2);
    EXPECT_EQ(texts(), (Lines{"Sending the bank replaces the 24 performances of the TX81Z (it has no memories for 25 to 32).",
                              std::string("Cannot send bank file") + NO_INTERFACE_HINT,
                              std::string("Cannot receive bank file") + NO_INTERFACE_HINT}));
    EXPECT_TRUE(BankBytes() == before);
}

}  // namespace
