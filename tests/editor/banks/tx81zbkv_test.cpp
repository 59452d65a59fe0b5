// Tests of the voice bank conversions, the new voice bank and the voice librarian.
#include "tx81zbkv.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "initvoice.h"
#include "answer_hints.h"
#include "choose_bank.h"
#include "librarian_fixture.h"
#include "ordinary_user.h"
#include "record_bytes.h"

namespace {

constexpr unsigned SLOT_BYTES = 128;
constexpr unsigned FIELD_BYTES = 84;  // vbdf and avbdf; the dummy bytes follow
constexpr unsigned FRAME_HEAD = 6;

// The bits of a slot's bytes 0..83 that carry no field, written out from the
// bank layout: bit 7 of w6, w45, w40 and the AVBDF w1; bits 5..7 of w9 and
// w48; bits 6..7 of the AVBDF w0.
constexpr std::array<unsigned char, FIELD_BYTES> UNOWNED_BITS = [] {
    std::array<unsigned char, FIELD_BYTES> bits{};
    for (int k = 0; k < 4; ++k) {
        bits[10 * k + 6] = 0x80;
        bits[10 * k + 9] = 0xE0;
        bits[73 + 2 * k] = 0xC0;
        bits[74 + 2 * k] = 0x80;
    }
    bits[40] = 0x80;
    bits[45] = 0x80;
    bits[48] = 0xE0;
    return bits;
}();

using BankImage = Bytes;

unsigned char RawByte(const VMEM_BANK& bank, unsigned ix, unsigned byte)
{
    return BytesOf(bank)[FRAME_HEAD + SLOT_BYTES * ix + byte];
}

std::string Name(const char (&name)[10])
{
    return std::string(name, sizeof name);
}

bool LoadBank(const std::string& file, VMEM_BANK& bank)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/" + file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() != sizeof bank)
        return false;
    std::memcpy(&bank, bytes.data(), sizeof bank);
    return true;
}

struct FieldCase {
    const char* field;
    void (*set)(VCED&, ACED&);
    unsigned byte;       // in the slot
    unsigned char raw;   // the byte the field alone makes
};

// Each field at the widest value it holds, so that every one of its bits shows.
const FieldCase FIELD_CASES[] = {
    {"op[0].ar", [](VCED& v, ACED&) { v.op[0].ar = 31; }, 0, 0x1F},
    {"op[0].d1r", [](VCED& v, ACED&) { v.op[0].d1r = 31; }, 1, 0x1F},
    {"op[0].d2r", [](VCED& v, ACED&) { v.op[0].d2r = 31; }, 2, 0x1F},
    {"op[0].rr", [](VCED& v, ACED&) { v.op[0].rr = 15; }, 3, 0x0F},
    {"op[0].d1l", [](VCED& v, ACED&) { v.op[0].d1l = 15; }, 4, 0x0F},
    {"op[0].ls", [](VCED& v, ACED&) { v.op[0].ls = 99; }, 5, 99},
    {"op[0].kvs", [](VCED& v, ACED&) { v.op[0].kvs = 7; }, 6, 0x07},
    {"op[0].ebs", [](VCED& v, ACED&) { v.op[0].ebs = 7; }, 6, 0x38},
    {"op[0].ame", [](VCED& v, ACED&) { v.op[0].ame = 1; }, 6, 0x40},
    {"op[0].out", [](VCED& v, ACED&) { v.op[0].out = 99; }, 7, 99},
    {"op[0].freq", [](VCED& v, ACED&) { v.op[0].freq = 63; }, 8, 63},
    {"op[0].det", [](VCED& v, ACED&) { v.op[0].det = 7; }, 9, 0x07},
    {"op[0].rs", [](VCED& v, ACED&) { v.op[0].rs = 3; }, 9, 0x18},
    {"op[1].ls", [](VCED& v, ACED&) { v.op[1].ls = 99; }, 15, 99},
    {"op[3].ar", [](VCED& v, ACED&) { v.op[3].ar = 31; }, 30, 0x1F},
    {"op[3].rs", [](VCED& v, ACED&) { v.op[3].rs = 3; }, 39, 0x18},
    {"alg", [](VCED& v, ACED&) { v.alg = 7; }, 40, 0x07},
    {"fbl", [](VCED& v, ACED&) { v.fbl = 7; }, 40, 0x38},
    {"sy", [](VCED& v, ACED&) { v.sy = 1; }, 40, 0x40},
    {"lfs", [](VCED& v, ACED&) { v.lfs = 99; }, 41, 99},
    {"lfd", [](VCED& v, ACED&) { v.lfd = 98; }, 42, 98},
    {"pmd", [](VCED& v, ACED&) { v.pmd = 97; }, 43, 97},
    {"amd", [](VCED& v, ACED&) { v.amd = 96; }, 44, 96},
    {"lfw", [](VCED& v, ACED&) { v.lfw = 3; }, 45, 0x03},
    {"ams", [](VCED& v, ACED&) { v.ams = 3; }, 45, 0x0C},
    {"pms", [](VCED& v, ACED&) { v.pms = 7; }, 45, 0x70},
    {"trps", [](VCED& v, ACED&) { v.trps = 48; }, 46, 48},
    {"pbr", [](VCED& v, ACED&) { v.pbr = 12; }, 47, 12},
    {"ftp", [](VCED& v, ACED&) { v.ftp = 1; }, 48, 0x01},
    {"po", [](VCED& v, ACED&) { v.po = 1; }, 48, 0x02},
    {"su", [](VCED& v, ACED&) { v.su = 1; }, 48, 0x04},
    {"mo", [](VCED& v, ACED&) { v.mo = 1; }, 48, 0x08},
    {"ch", [](VCED& v, ACED&) { v.ch = 1; }, 48, 0x10},
    {"port", [](VCED& v, ACED&) { v.port = 95; }, 49, 95},
    {"fcvol", [](VCED& v, ACED&) { v.fcvol = 94; }, 50, 94},
    {"mwpitch", [](VCED& v, ACED&) { v.mwpitch = 93; }, 51, 93},
    {"mwampli", [](VCED& v, ACED&) { v.mwampli = 92; }, 52, 92},
    {"bcpitch", [](VCED& v, ACED&) { v.bcpitch = 91; }, 53, 91},
    {"bcampli", [](VCED& v, ACED&) { v.bcampli = 90; }, 54, 90},
    {"bcpbias", [](VCED& v, ACED&) { v.bcpbias = 89; }, 55, 89},
    {"bcebias", [](VCED& v, ACED&) { v.bcebias = 88; }, 56, 88},
    {"voicename[0]", [](VCED& v, ACED&) { v.voicename[0] = 'A'; }, 57, 'A'},
    {"voicename[9]", [](VCED& v, ACED&) { v.voicename[9] = 'Z'; }, 66, 'Z'},
    {"dx21_only[0]", [](VCED& v, ACED&) { v.dx21_only[0] = 99; }, 67, 99},
    {"dx21_only[5]", [](VCED& v, ACED&) { v.dx21_only[5] = 50; }, 72, 50},
    {"op[0].fixrg", [](VCED&, ACED& a) { a.op[0].fixrg = 7; }, 73, 0x07},
    {"op[0].fix", [](VCED&, ACED& a) { a.op[0].fix = 1; }, 73, 0x08},
    {"op[0].egsft", [](VCED&, ACED& a) { a.op[0].egsft = 3; }, 73, 0x30},
    {"op[0].fine", [](VCED&, ACED& a) { a.op[0].fine = 15; }, 74, 0x0F},
    {"op[0].opw", [](VCED&, ACED& a) { a.op[0].opw = 7; }, 74, 0x70},
    {"op[3].egsft", [](VCED&, ACED& a) { a.op[3].egsft = 3; }, 79, 0x30},
    {"op[3].fine", [](VCED&, ACED& a) { a.op[3].fine = 15; }, 80, 0x0F},
    {"rev", [](VCED&, ACED& a) { a.rev = 7; }, 81, 7},
    {"fcpitch", [](VCED&, ACED& a) { a.fcpitch = 99; }, 82, 99},
    {"fcampli", [](VCED&, ACED& a) { a.fcampli = 98; }, 83, 98},
};

TEST(VoiceBank, PackAndUnpack_PutEachFieldInItsOwnByteAndBits)
{
    constexpr unsigned ix = 5;
    for (const FieldCase& c : FIELD_CASES) {
        SCOPED_TRACE(c.field);
        VCED vb{};
        ACED ab{};
        c.set(vb, ab);
        VMEM_BANK bank = Filled<VMEM_BANK>(0);
        VbAb2Vmem(ix, &bank, &vb, &ab);

        BankImage expected(sizeof bank, 0);
        expected[FRAME_HEAD + SLOT_BYTES * ix + c.byte] = c.raw;
        EXPECT_EQ(BytesOf(bank), expected);

        auto vb_back = Filled<VCED>(0x55);
        auto ab_back = Filled<ACED>(0x55);
        Vmem2VbAb(ix, &vb_back, &ab_back, &bank);
        EXPECT_TRUE(SameBytes(vb_back, vb));
        EXPECT_TRUE(SameBytes(ab_back, ab));
    }
}

TEST(VoiceBank, PackVoice_KeepsBitsNoFieldOwnsAndLeavesDummyFrameAndOtherSlots)
{
    constexpr unsigned ix = 7;
    VMEM_BANK bank = Filled<VMEM_BANK>(0xFF);
    VCED vb{};
    ACED ab{};
    VbAb2Vmem(ix, &bank, &vb, &ab);

    BankImage expected(sizeof bank, 0xFF);
    for (unsigned byte = 0; byte < FIELD_BYTES; ++byte)
        expected[FRAME_HEAD + SLOT_BYTES * ix + byte] = UNOWNED_BITS[byte];
    EXPECT_EQ(BytesOf(bank), expected);
}

TEST(VoiceBank, UnpackAllOnes_GivesEachFieldItsWidestValueAndIgnoresOtherBits)
{
    VMEM_BANK bank = Filled<VMEM_BANK>(0xFF);
    auto vb = Filled<VCED>(0);
    auto ab = Filled<ACED>(0);
    Vmem2VbAb(0, &vb, &ab, &bank);

    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const VCED_OP& e = vb.op[k];
        EXPECT_EQ(e.ar, '\xFF');
        EXPECT_EQ(e.freq, '\xFF');
        EXPECT_EQ(e.kvs, 7);
        EXPECT_EQ(e.ebs, 7);
        EXPECT_EQ(e.ame, 1);
        EXPECT_EQ(e.det, 7);
        EXPECT_EQ(e.rs, 3);
        const ACED_OP& a = ab.op[k];
        EXPECT_EQ(a.fixrg, 7);
        EXPECT_EQ(a.fix, 1);
        EXPECT_EQ(a.egsft, 3);
        EXPECT_EQ(a.fine, 15);
        EXPECT_EQ(a.opw, 7);
    }
    EXPECT_EQ(vb.alg, 7);
    EXPECT_EQ(vb.fbl, 7);
    EXPECT_EQ(vb.sy, 1);
    EXPECT_EQ(vb.lfw, 3);
    EXPECT_EQ(vb.ams, 3);
    EXPECT_EQ(vb.pms, 7);
    for (char bit : {vb.ftp, vb.po, vb.su, vb.mo, vb.ch})
        EXPECT_EQ(bit, 1);
    EXPECT_EQ(vb.trps, '\xFF');
    EXPECT_EQ(ab.fcampli, '\xFF');

    // Packed into a cleared slot, the record sets every bit a field owns and no other.
    VMEM_BANK cleared = Filled<VMEM_BANK>(0);
    VbAb2Vmem(0, &cleared, &vb, &ab);
    for (unsigned byte = 0; byte < FIELD_BYTES; ++byte)
        EXPECT_EQ(RawByte(cleared, 0, byte), static_cast<unsigned char>(~UNOWNED_BITS[byte])) << "byte " << byte;
}

struct WideCase {
    const char* field;
    void (*set)(VCED&, ACED&);
    unsigned byte;
    unsigned char raw;
};

// A value wider than its field loses its high bits and leaves the other field of the byte alone.
const WideCase WIDE_CASES[] = {
    {"det 9 next to rs 2", [](VCED& v, ACED&) { v.op[0].det = 9; v.op[0].rs = 2; }, 9, 0x11},
    {"kvs 9 next to ebs 5", [](VCED& v, ACED&) { v.op[0].kvs = 9; v.op[0].ebs = 5; }, 6, 0x29},
    {"ame 2 next to kvs 3", [](VCED& v, ACED&) { v.op[0].ame = 2; v.op[0].kvs = 3; }, 6, 0x03},
    {"kvs -1 next to ebs 0", [](VCED& v, ACED&) { v.op[0].kvs = -1; }, 6, 0x07},
    {"alg 12 next to fbl 1", [](VCED& v, ACED&) { v.alg = 12; v.fbl = 1; }, 40, 0x0C},
    {"pms 9 next to lfw 2", [](VCED& v, ACED&) { v.pms = 9; v.lfw = 2; }, 45, 0x12},
    {"ftp 2 next to po 1", [](VCED& v, ACED&) { v.ftp = 2; v.po = 1; }, 48, 0x02},
    {"fixrg -1 next to fix 0", [](VCED&, ACED& a) { a.op[0].fixrg = -1; }, 73, 0x07},
    {"egsft 4 next to fix 1", [](VCED&, ACED& a) { a.op[0].egsft = 4; a.op[0].fix = 1; }, 73, 0x08},
    {"fine 31 next to opw 2", [](VCED&, ACED& a) { a.op[0].fine = 31; a.op[0].opw = 2; }, 74, 0x2F},
};

TEST(VoiceBank, PackVoice_CutsWideValuesToTheirField)
{
    for (const WideCase& c : WIDE_CASES) {
        SCOPED_TRACE(c.field);
        VCED vb{};
        ACED ab{};
        c.set(vb, ab);
        VMEM_BANK bank = Filled<VMEM_BANK>(0);
        VbAb2Vmem(0, &bank, &vb, &ab);
        EXPECT_EQ(RawByte(bank, 0, c.byte), c.raw);
    }

    VCED vb{};
    ACED ab{};
    vb.op[2].det = 9;
    vb.op[2].rs = 2;
    VMEM_BANK bank = Filled<VMEM_BANK>(0);
    VbAb2Vmem(0, &bank, &vb, &ab);
    Vmem2VbAb(0, &vb, &ab, &bank);
    EXPECT_EQ(vb.op[2].det, 1);
    EXPECT_EQ(vb.op[2].rs, 2);
}

TEST(VoiceBank, PackThenUnpack_GivesTheVoiceBackWithNameAndDx21Bytes)
{
    VCED vb = INITIAL_VCED;
    ACED ab = INITIAL_ACED;
    vb.su = 1;
    vb.ch = 1;
    vb.mo = 1;
    vb.op[3].rs = 3;
    ab.op[2].fix = 1;
    ab.op[2].fixrg = 5;
    ab.op[1].egsft = 2;
    ab.fcpitch = 77;
    std::memcpy(vb.voicename, "Bell\x01 \x7F  ~", 10);
    std::memcpy(vb.dx21_only, "\x00\x7F\x01\x63\x32\x10", 6);

    VMEM_BANK bank = Filled<VMEM_BANK>(0xA5);
    VbAb2Vmem(31, &bank, &vb, &ab);
    auto vb_back = Filled<VCED>(0);
    auto ab_back = Filled<ACED>(0);
    Vmem2VbAb(31, &vb_back, &ab_back, &bank);

    EXPECT_TRUE(SameBytes(vb_back, vb));
    EXPECT_TRUE(SameBytes(ab_back, ab));
    EXPECT_EQ(Name(vb_back.voicename), Name(vb.voicename));
}

TEST(VoiceBank, InitVoice_MakesThirtyTwoInitVoicesInAClearedBank)
{
    VCED expected{};
    for (VCED_OP& op : expected.op) {
        op.ar = 31;
        op.d1r = 31;
        op.rr = 15;
        op.d1l = 15;
        op.out = 90;
        op.freq = 4;
        op.det = 3;
    }
    expected.alg = 1;
    expected.lfs = 35;
    expected.pms = 6;
    expected.trps = 24;
    expected.pbr = 4;
    expected.fcvol = 40;
    expected.mwpitch = 50;
    std::memcpy(expected.voicename, "INIT VOICE", 10);
    const ACED expected_additional{};

    VMEM_BANK bank = Filled<VMEM_BANK>(0xFF);
    init_voice(&bank);

    const BankImage image = BytesOf(bank);
    for (unsigned byte : {0u, 1u, 2u, 3u, 4u, 5u, 4102u, 4103u})
        EXPECT_EQ(image[byte], 0) << "frame byte " << byte;
    for (unsigned ix = 0; ix < 32; ++ix) {
        SCOPED_TRACE(ix);
        for (unsigned byte = FIELD_BYTES; byte < SLOT_BYTES; ++byte)
            EXPECT_EQ(RawByte(bank, ix, byte), 0) << "dummy byte " << byte;
        auto vb = Filled<VCED>(0x55);
        auto ab = Filled<ACED>(0x55);
        Vmem2VbAb(ix, &vb, &ab, &bank);
        EXPECT_TRUE(SameBytes(vb, expected));
        EXPECT_TRUE(SameBytes(ab, expected_additional));
        EXPECT_EQ(Name(vb.voicename), "INIT VOICE");
    }
    EXPECT_EQ(RawByte(bank, 0, 9), 0x03);   // det 3, rs 0
    EXPECT_EQ(RawByte(bank, 0, 40), 0x01);  // alg 1
    EXPECT_EQ(RawByte(bank, 0, 45), 0x60);  // pms 6
}

struct RealBank {
    const char* label;
    const char* file;
    const char* first;  // slot 0
    const char* last;   // slot 31
};

void PrintTo(const RealBank& bank, std::ostream* out)
{
    *out << bank.file;
}

class RealVoiceBank : public testing::TestWithParam<RealBank> {};

TEST_P(RealVoiceBank, UnpacksTheNamesTheInstrumentShows)
{
    VMEM_BANK bank;
    ASSERT_TRUE(LoadBank(GetParam().file, bank));
    VCED vb;
    ACED ab;
    Vmem2VbAb(0, &vb, &ab, &bank);
    EXPECT_EQ(Name(vb.voicename), GetParam().first);
    Vmem2VbAb(31, &vb, &ab, &bank);
    EXPECT_EQ(Name(vb.voicename), GetParam().last);
}

// Every slot unpacked and packed back gives the bank file byte for byte, frame
// included; also after setting every bit no field owns, which packing must keep.
TEST_P(RealVoiceBank, UnpackAndRepackOfEverySlot_GivesTheBankBack)
{
    VMEM_BANK original;
    ASSERT_TRUE(LoadBank(GetParam().file, original));
    VMEM_BANK with_stray_bits = original;
    unsigned char* raw = reinterpret_cast<unsigned char*>(&with_stray_bits.vmem);
    for (unsigned ix = 0; ix < 32; ++ix)
        for (unsigned byte = 0; byte < FIELD_BYTES; ++byte)
            raw[SLOT_BYTES * ix + byte] |= UNOWNED_BITS[byte];

    for (const VMEM_BANK* source : {&original, &with_stray_bits}) {
        VMEM_BANK bank = *source;
        for (unsigned ix = 0; ix < 32; ++ix) {
            VCED vb;
            ACED ab;
            Vmem2VbAb(ix, &vb, &ab, &bank);
            VbAb2Vmem(ix, &bank, &vb, &ab);
        }
        EXPECT_EQ(BytesOf(bank), BytesOf(*source));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealVoiceBank,
                         testing::Values(RealBank{"FactoryI", "factory-voices-I.syx", "GrandPiano", "Hand Drum "},
                                         RealBank{"PresetA", "preset-voices-A.syx", "GrandPiano", "Squeezebox"},
                                         RealBank{"PresetB", "preset-voices-B.syx", "Trumpet81Z", "BreathOrgn"},
                                         RealBank{"PresetC", "preset-voices-C.syx", "NylonGuit ", "DigiAnnie "},
                                         RealBank{"PresetD", "preset-voices-D.syx", "BaadBreath", "Efem Toms "}),
                         [](const testing::TestParamInfo<RealBank>& bank) { return std::string(bank.param.label); });

}  // namespace

//
// The voice librarian, driven as the musician drives it: menu operations of
// the voice editor, the bank list and the file dialogs with typed input.
//
namespace {

namespace fs = std::filesystem;
using namespace voice_librarian;
using Lines = std::vector<std::string>;

constexpr int LIST = 101, BANK_COMMENT = 102, VOICE_COMMENT = 103;
constexpr std::size_t BANK_BYTES = 4104, COMMENT_BYTES = 2648;

std::string FixtureBytes(const std::string& file)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

VMEM_BANK FixtureBank(const std::string& file)
{
    VMEM_BANK bank{};
    EXPECT_TRUE(LoadBank(file, bank)) << file;
    return bank;
}

std::string Bytes(const VMEM_BANK& bank) { return std::string(reinterpret_cast<const char*>(&bank), sizeof bank); }

// The name of slot ix as the bank file's bytes hold it: byte 57 of the slot.
std::string NameInFile(const std::string& file, int ix)
{
    return file.substr(6 + 128 * static_cast<std::size_t>(ix) + 57, 10);
}

// The comment record of a bank file: tag, bank comment, comment of one entry.
std::string Tag(const std::string& file) { return file.substr(BANK_BYTES, 8); }

// The bank file's name as the librarian keeps it: absolute.
std::string Absolute(const ScratchDir& dir, const std::string& name) { return (fs::canonical(dir.path()) / name).string(); }

// A voice bank file is one valid bulk dump: F0 43 00 04 20 00, the voices, their checksum, F7.
bool HasValidFrame(const std::string& file)
{
    unsigned sum = 0;
    for (std::size_t k = FRAME_HEAD; k < BANK_BYTES - 2; ++k)
        sum += static_cast<unsigned char>(file[k]);
    return file.substr(0, FRAME_HEAD) == std::string("\xF0\x43\x00\x04\x20\x00", FRAME_HEAD)
        && static_cast<unsigned char>(file[BANK_BYTES - 2]) == ((0x100 - (sum & 0xFF)) & 0x7F)
        && static_cast<unsigned char>(file[BANK_BYTES - 1]) == 0xF7;
}
std::string BankCommentIn(const std::string& file) { return file.substr(BANK_BYTES + 8, 80).c_str(); }
std::string EntryCommentIn(const std::string& file, int ix)
{
    return file.substr(BANK_BYTES + 88 + 80 * static_cast<std::size_t>(ix), 80).c_str();
}

// Every file of the directory but the profile.
Lines FilesIn(const fs::path& directory)
{
    Lines names;
    for (const auto& entry : fs::directory_iterator(directory))
        if (entry.path().filename() != "win.ini")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class VoiceLibrarianTest : public LibrarianTest {
protected:
    VCED vb = INITIAL_VCED;
    ACED ab = INITIAL_ACED;

    int create() { return Run([this](HWND h) { return CreateBankFile(h, &vb, &ab); }); }
    int open() { return Run([this](HWND h) { return ReadBankFile(h, &vb, &ab); }); }
    int receive() { return Run([this](HWND h) { return ReceiveBankFile(h, &vb, &ab); }); }
    int edit() { return Run([this](HWND h) { return ReadVoiceFromBankFile(h, &vb, &ab); }); }
    int send() { return Run([this](HWND h) { return SendBankFile(h, &vb, &ab); }); }
    void saveAs() { Run([this](HWND h) { WriteToAnotherBankFile(h, &vb, &ab); return 0; }); }
    void save() { Run([this](HWND h) { WriteBankFile(h, &vb, &ab); return 0; }); }
    void store() { Run([this](HWND h) { WriteVoiceToBankFile(h, &vb, &ab); return 0; }); }

    static int Run(const std::function<int(HWND)>& operation)
    {
        int result = 0;
        InsideEditor([&](HWND hDlg) { result = operation(hDlg); });
        return result;
    }

    // A bank in memory as an earlier Open Bank left it.
    void openedBefore(const char* file, const char* name, const char* bankComment)
    {
        vmem_bnk = FixtureBank(file);
        std::strcpy(MyFileName, name);
        AllocComment();
        cmt->PutBankComment(bankComment);
    }

    void nameVoice(const char* name) { std::memcpy(vb.voicename, name, sizeof vb.voicename); }
};

TEST_F(VoiceLibrarianTest, NewBankCancelledChangesNothing)
{
    openedBefore("preset-voices-A.syx", "a.vce", "keep");
    const Comment32* comments = cmt;
    TheHeadlessBackend().queueAnswer(IDCANCEL);
    EXPECT_EQ(create(), 2);
    EXPECT_TRUE(Bytes(vmem_bnk) == FixtureBytes("preset-voices-A.syx"));
    EXPECT_STREQ(MyFileName, "a.vce");
    EXPECT_EQ(cmt, comments);
    ASSERT_EQ(TheHeadlessBackend().boxes().size(), 1u);
    const RecordedBox& box = TheHeadlessBackend().boxes()[0];
    EXPECT_EQ(box.caption, "REMOVE (=CLEAR) ALL VOICES FROM BANK?");
    EXPECT_EQ(box.text, "Are You Sure?");
    EXPECT_EQ(box.style, MB_OKCANCEL | MB_ICONSTOP);
}

TEST_F(VoiceLibrarianTest, NewBankConfirmedListsInitVoicesAndHasNoFile)
{
    openedBefore("preset-voices-A.syx", "a.vce", "old comment");
    TheHeadlessBackend().queueAnswer(IDOK);
    Lines listed;
    std::string title, bankComment;
    then([&] {
        listed = lines(LIST);
        title = caption();
        bankComment = text(BANK_COMMENT);
    });
    click(IDOK);
    EXPECT_EQ(create(), 1);
    ASSERT_EQ(listed.size(), 32u);
    EXPECT_EQ(listed[0], " 1: INIT VOICE");
    EXPECT_EQ(listed[31], "32: INIT VOICE");
    EXPECT_EQ(title, "Read Element From Bank");
    EXPECT_EQ(bankComment, "");
    EXPECT_STREQ(MyFileName, "");
    ASSERT_NE(cmt, nullptr);
    EXPECT_STREQ(cmt->GetBankComment(), "");
    EXPECT_EQ(Name(vb.voicename), "INIT VOICE");
}

TEST_F(VoiceLibrarianTest, SaveBankAsWritesTheBankWithTheCurrentVoiceThenTheComments)
{
    TheHeadlessBackend().queueAnswer(IDOK);
    type(BANK_COMMENT, "Brass for the gig");
    pick(LIST, 2);
    type(VOICE_COMMENT, "bright");
    click(IDOK);
    ASSERT_EQ(create(), 1);
    ASSERT_EQ(curr_voice, 2);

    nameVoice("My Brass  ");
    std::string title;
    then([&] { title = caption(); });
    type(FILE_DLG_NAME, "MYBANK");
    click(IDOK);
    saveAs();

    EXPECT_EQ(title, "Save File As ...");
    EXPECT_EQ(MyFileName, Absolute(dir, "MYBANK.VCE"));
    const std::string file = dir.read("MYBANK.VCE");
    ASSERT_EQ(file.size(), BANK_BYTES + COMMENT_BYTES);
    EXPECT_TRUE(HasValidFrame(file));   // a new bank's frame is zero; the file's is valid
    EXPECT_TRUE(file.substr(FRAME_HEAD, BANK_BYTES - 8) == Bytes(vmem_bnk).substr(FRAME_HEAD, BANK_BYTES - 8));
    EXPECT_EQ(NameInFile(file, 2), "My Brass  ");
    EXPECT_EQ(NameInFile(file, 3), "INIT VOICE");
    EXPECT_EQ(Tag(file), "CMT_FORM");
    EXPECT_EQ(BankCommentIn(file), "Brass for the gig");
    EXPECT_EQ(EntryCommentIn(file, 2), "bright");
    EXPECT_EQ(FilesIn(dir.path()), (Lines{"MYBANK.VCE"}));
    EXPECT_TRUE(TheHeadlessBackend().boxes().size() == 1u);   // only the question of New Bank
}

TEST_F(VoiceLibrarianTest, SaveBankWithoutFileAsksForANameThenWritesThereWithoutAsking)
{
    init_voice(&vmem_bnk);
    AllocComment();
    std::string title;
    then([&] { title = caption(); });
    type(FILE_DLG_NAME, "first");
    click(IDOK);
    save();
    EXPECT_EQ(title, "Save File As ...");
    EXPECT_EQ(MyFileName, Absolute(dir, "first.VCE"));
    EXPECT_EQ(dir.read("first.VCE").size(), BANK_BYTES + COMMENT_BYTES);

    nameVoice("Second    ");
    save();   // no dialog: nothing is queued for one
    const std::string file = dir.read("first.VCE");
    EXPECT_EQ(NameInFile(file, 0), "Second    ");
    EXPECT_EQ(file.size(), BANK_BYTES + COMMENT_BYTES);
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
}

TEST_F(VoiceLibrarianTest, SaveBankAsCancelledWritesNothing)
{
    openedBefore("preset-voices-B.syx", "b.vce", "");
    click(IDCANCEL);
    saveAs();
    EXPECT_STREQ(MyFileName, "b.vce");
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST_F(VoiceLibrarianTest, CloseBankWithoutFileFailsAndKeepsTheComments)
{
    init_voice(&vmem_bnk);
    AllocComment();
    cmt->PutElemComment(4, "still here");
    CloseVoiceBankFile();
    EXPECT_EQ(texts(), (Lines{"Cannot write to bank file "}));
    ASSERT_NE(cmt, nullptr);
    EXPECT_STREQ(cmt->GetElemComment(4), "still here");
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST_F(VoiceLibrarianTest, CloseBankWritesBankAndCommentsAndReleasesThemAndSaveBankKeepsTheRecord)
{
    openedBefore("preset-voices-C.syx", "c.vce", "C bank");
    nameVoice("Not stored");
    CloseVoiceBankFile();
    std::string file = dir.read("c.vce");
    ASSERT_EQ(file.size(), BANK_BYTES + COMMENT_BYTES);
    EXPECT_TRUE(file.substr(0, BANK_BYTES) == FixtureBytes("preset-voices-C.syx"));   // the current voice is not stored
    EXPECT_EQ(BankCommentIn(file), "C bank");
    EXPECT_EQ(cmt, nullptr);
    EXPECT_STREQ(MyFileName, "c.vce");

    save();   // no comments in memory: the file keeps the record it has
    file = dir.read("c.vce");
    ASSERT_EQ(file.size(), BANK_BYTES + COMMENT_BYTES);
    EXPECT_EQ(NameInFile(file, 0), "Not stored");
    EXPECT_EQ(BankCommentIn(file), "C bank");
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
}

TEST_F(VoiceLibrarianTest, ReceiveBankTakesTheSynthsVoicesClearsTheNameAndStartsEmptyComments)
{
    openedBefore("preset-voices-D.syx", "d.vce", "D bank");
    VMEM_BANK internalVoices = FixtureBank("factory-voices-I.syx");
    ASSERT_EQ(link.SndPatch(&internalVoices.vmem), 0);   // the synth now holds I01..I32 as shipped
    Lines listed;
    std::string bankComment;
    then([&] {
        listed = lines(LIST);
        bankComment = text(BANK_COMMENT);
    });
    pick(LIST, 1);
    click(IDOK);
    EXPECT_EQ(receive(), 1);

    const std::string internal = FixtureBytes("factory-voices-I.syx");
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(&vmem_bnk.vmem), sizeof vmem_bnk.vmem)
                == internal.substr(6, sizeof vmem_bnk.vmem));
    ASSERT_EQ(listed.size(), 32u);
    EXPECT_EQ(listed[0], " 1: GrandPiano");
    EXPECT_EQ(listed[31], "32: Hand Drum ");
    EXPECT_EQ(bankComment, "");
    EXPECT_EQ(Name(vb.voicename), NameInFile(internal, 1));
    EXPECT_STREQ(MyFileName, "");
    ASSERT_NE(cmt, nullptr);
    EXPECT_STREQ(cmt->GetBankComment(), "");

    std::string title;
    then([&] { title = caption(); });
    click(IDCANCEL);
    save();
    EXPECT_EQ(title, "Save File As ...");
}

TEST_F(VoiceLibrarianTest, ReceiveBankThatFailsChangesNothing)
{
    openedBefore("preset-voices-D.syx", "d.vce", "D bank");
    const Comment32* comments = cmt;
    synth().setPowered(false);
    EXPECT_EQ(receive(), 2);
    EXPECT_EQ(texts(), (Lines{std::string("Cannot receive bank file") + NO_ANSWER_HINT}));
    EXPECT_TRUE(Bytes(vmem_bnk) == FixtureBytes("preset-voices-D.syx"));
    EXPECT_STREQ(MyFileName, "d.vce");
    EXPECT_EQ(cmt, comments);
}

TEST_F(VoiceLibrarianTest, EachVoiceKeepsItsCommentWhileTheListMovesAlsoAfterCancel)
{
    init_voice(&vmem_bnk);
    AllocComment();
    std::string backOnFirst, backOnSixth;
    type(VOICE_COMMENT, "first");
    pick(LIST, 5);
    type(VOICE_COMMENT, "sixth");
    pick(LIST, 0);
    then([&] { backOnFirst = text(VOICE_COMMENT); });
    pick(LIST, 5);
    then([&] { backOnSixth = text(VOICE_COMMENT); });
    type(VOICE_COMMENT, "typed, then cancelled");
    type(BANK_COMMENT, "cancelled too");
    click(IDCANCEL);
    EXPECT_EQ(edit(), 2);
    EXPECT_EQ(backOnFirst, "first");
    EXPECT_EQ(backOnSixth, "sixth");
    EXPECT_STREQ(cmt->GetElemComment(0), "first");
    // Cancel is for the voice auditioned: the words in the fields stay too.
    EXPECT_STREQ(cmt->GetElemComment(5), "typed, then cancelled");
    EXPECT_STREQ(cmt->GetBankComment(), "cancelled too");
    EXPECT_TRUE(bank_state.changed) << "comments no file has yet";
    EXPECT_EQ(curr_voice, 0);   // CANCEL picks nothing

    std::string shownAgain;
    then([&] { shownAgain = text(VOICE_COMMENT); });
    click(IDCANCEL);
    edit();
    EXPECT_EQ(shownAgain, "first");   // the list opens on curr_voice and its comment
}

TEST_F(VoiceLibrarianTest, ACommentOf80CharactersKeeps79)
{
    init_voice(&vmem_bnk);
    AllocComment();
    type(BANK_COMMENT, std::string(80, 'b'));
    type(VOICE_COMMENT, std::string(79, 'v') + "w");
    click(IDOK);
    EXPECT_EQ(edit(), 1);
    EXPECT_EQ(std::string(cmt->GetBankComment()), std::string(79, 'b'));
    EXPECT_EQ(std::string(cmt->GetElemComment(0)), std::string(79, 'v'));
}

TEST_F(VoiceLibrarianTest, ABankWithoutCommentsShowsEmptyFieldsAndGetsThemOnlyWhenSomethingIsTyped)
{
    vmem_bnk = FixtureBank("preset-voices-B.syx");
    std::string bankComment = "?";
    then([&] { bankComment = text(BANK_COMMENT); });
    pick(LIST, 9);
    click(IDOK);
    EXPECT_EQ(edit(), 1);
    EXPECT_EQ(bankComment, "");
    EXPECT_EQ(cmt, nullptr) << "nothing typed, no comments made";
    EXPECT_EQ(curr_voice, 9);

    // Words typed are kept, by OK and by Cancel alike.
    for (const int button : {IDOK, IDCANCEL}) {
        ResetLibrarian();
        vmem_bnk = FixtureBank("preset-voices-B.syx");
        type(BANK_COMMENT, "kept");
        type(VOICE_COMMENT, "this one");
        click(button);
        edit();
        ASSERT_NE(cmt, nullptr) << button;
        EXPECT_STREQ(cmt->GetBankComment(), "kept") << button;
        EXPECT_STREQ(cmt->GetElemComment(0), "this one") << button;
        EXPECT_TRUE(bank_state.changed) << button;
    }
}

// Close Bank releases the comments; what is typed afterwards goes into the
// file at the next Save Bank, beside the bank, where the old record was.
TEST_F(VoiceLibrarianTest, CommentsTypedAfterCloseBankAreSavedWithTheBank)
{
    openedBefore("preset-voices-C.syx", "c.vce", "C bank");
    CloseVoiceBankFile();
    ASSERT_EQ(cmt, nullptr);
    type(BANK_COMMENT, "written again");
    click(IDCANCEL);
    edit();
    save();
    const std::string file = dir.read("c.vce");
    ASSERT_EQ(file.size(), BANK_BYTES + COMMENT_BYTES);
    EXPECT_EQ(BankCommentIn(file), "written again");
    EXPECT_FALSE(bank_state.changed);
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
}

TEST_F(VoiceLibrarianTest, SaveVoiceStoresTheVoiceInItsSlotInMemoryOnly)
{
    vmem_bnk = FixtureBank("preset-voices-A.syx");
    curr_voice = 7;
    nameVoice("Stored    ");
    store();
    VMEM_BANK expected = FixtureBank("preset-voices-A.syx");
    VbAb2Vmem(7, &expected, &vb, &ab);
    EXPECT_TRUE(Bytes(vmem_bnk) == Bytes(expected));
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST_F(VoiceLibrarianTest, SendBankFailureIsShown)
{
    TheMachine().setInterfacePresent(false);
    EXPECT_EQ(send(), 2);
    EXPECT_EQ(texts(), (Lines{"Sending the bank replaces the 32 internal voices of the TX81Z.",
                              std::string("Cannot send bank file") + NO_INTERFACE_HINT}));
}

TEST_F(VoiceLibrarianTest, SendBankAsksFirstAndCancelSendsNothing)
{
    sendWithoutVerifying();
    vmem_bnk = FixtureBank("preset-voices-B.syx");
    const auto before = synth().state().vmem;
    wire();
    TheHeadlessBackend().queueAnswer(IDCANCEL);
    EXPECT_EQ(send(), 2);
    ASSERT_EQ(TheHeadlessBackend().boxes().size(), 1u);
    const RecordedBox& question = TheHeadlessBackend().boxes()[0];
    EXPECT_EQ(question.caption, "Send Bank");
    EXPECT_EQ(question.style & MB_TYPEMASK, MB_OKCANCEL);
    EXPECT_TRUE(wire().empty());
    EXPECT_EQ(synth().state().vmem, before);

    TheHeadlessBackend().queueAnswer(IDOK);
    EXPECT_EQ(send(), 1);
    EXPECT_EQ(wire().size(), 1u);
}

TEST_F(VoiceLibrarianTest, AFailedReadChangesNothing)
{
    dir.write("short.vce", FixtureBytes("preset-voices-B.syx").substr(0, 100));
    dir.write("empty.vce", "");
    const struct {
        const char* typed;
        const char* why;   // the second line of the message
    } cases[] = {{"short.vce", "It ends before the bank does (100 of 4104 bytes)."},
                 {"empty.vce", "It is empty."},
                 {"missing.vce", "It does not exist."}};
    for (const auto& [typed, why] : cases) {
        TheHeadlessBackend().clearBoxes();
        openedBefore("preset-voices-A.syx", "a.vce", "keep");
        const Comment32* comments = cmt;
        const std::string titleName = OpenName;
        type(FILE_DLG_NAME, typed);
        click(IDOK);
        EXPECT_EQ(open(), -1) << typed;
        EXPECT_EQ(texts(), (Lines{std::string("Cannot read bank file ") + typed + "\n" + why}));
        EXPECT_TRUE(Bytes(vmem_bnk) == FixtureBytes("preset-voices-A.syx")) << typed;
        EXPECT_STREQ(MyFileName, "a.vce");
        EXPECT_EQ(OpenName, titleName) << "the title keeps naming the bank shown";
        EXPECT_EQ(cmt, comments);
        EXPECT_STREQ(cmt->GetBankComment(), "keep");
    }
}

TEST_F(VoiceLibrarianTest, OpenBankCancelledChangesNothing)
{
    openedBefore("preset-voices-A.syx", "a.vce", "keep");
    click(IDCANCEL);
    EXPECT_EQ(open(), 2);
    EXPECT_STREQ(MyFileName, "a.vce");
    EXPECT_STREQ(cmt->GetBankComment(), "keep");
}

TEST_F(VoiceLibrarianTest, OpenBankLoadsTheCommentsSavedWithIt)
{
    init_voice(&vmem_bnk);
    AllocComment();
    cmt->PutBankComment("saved with it");
    cmt->PutElemComment(0, "entry one");
    type(FILE_DLG_NAME, "kept");
    click(IDOK);
    saveAs();
    ResetLibrarian();

    std::string bankComment, voiceComment;
    type(FILE_DLG_NAME, "kept.VCE");
    click(IDOK);
    then([&] {
        bankComment = text(BANK_COMMENT);
        voiceComment = text(VOICE_COMMENT);
    });
    click(IDOK);
    EXPECT_EQ(open(), 1);
    EXPECT_EQ(bankComment, "saved with it");
    EXPECT_EQ(voiceComment, "entry one");
    EXPECT_EQ(MyFileName, Absolute(dir, "kept.VCE"));
}

TEST_F(VoiceLibrarianTest, AReadOnlyBankFileIsNotReplaced)
{
    const std::string old = FixtureBytes("preset-voices-A.syx") + std::string(COMMENT_BYTES, 'c');
    dir.write("kept.vce", old);
    ::chmod(dir.file("kept.vce").c_str(), 0444);
    ::chmod(dir.path().c_str(), 0777);   // a rename into the directory would be allowed
    openedBefore("preset-voices-B.syx", "kept.vce", "new comments");
    const int result = AsOrdinaryUser([this] {
        save();
        return texts() == Lines{"Cannot write to bank file kept.vce"} && cmt ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(dir.read("kept.vce") == old);
    EXPECT_EQ(FilesIn(dir.path()), (Lines{"kept.vce"}));
}

TEST_F(VoiceLibrarianTest, SaveBankWritesTheFileOpenedWhereverTheDialogsWalkedSince)
{
    fs::create_directory(dir.file("sub"));
    dir.write("bank.vce", FixtureBytes("preset-voices-A.syx"));
    dir.write("sub/bank.vce", FixtureBytes("preset-voices-C.syx"));
    type(FILE_DLG_NAME, "bank.vce");
    click(IDOK);
    click(IDOK);
    ASSERT_EQ(open(), 1);
    pick(FILE_DLG_FILES, "[sub]");   // into sub, then cancelled
    click(IDCANCEL);
    EXPECT_EQ(open(), 2);
    ASSERT_EQ(fs::current_path(), fs::canonical(dir.path()) / "sub");
    nameVoice("Stored    ");
    save();
    EXPECT_EQ(NameInFile(dir.read("bank.vce"), 0), "Stored    ");
    EXPECT_TRUE(dir.read("sub/bank.vce") == FixtureBytes("preset-voices-C.syx"));
}

TEST_F(VoiceLibrarianTest, AFileOfSeveralBanksAsksWhichOpensAndIsNeverCut)
{
    const std::string four = FixtureBytes("preset-voices-A.syx") + FixtureBytes("preset-voices-B.syx")
                             + FixtureBytes("preset-voices-C.syx") + FixtureBytes("preset-voices-D.syx");
    dir.write("four.syx", four);
    Lines choices;
    std::string question, asked;
    LONG selected = -1;
    std::string bankComment = "?";
    type(FILE_DLG_NAME, "four.syx");
    click(IDOK);
    then([&] {
        asked = caption();
        choices = lines(ID_CHOOSE_BANK_LIST);
        question = text(ID_CHOOSE_BANK_TEXT);
        selected = SendDlgItemMessage(active(), ID_CHOOSE_BANK_LIST, LB_GETCURSEL, 0, 0);
    });
    pick(ID_CHOOSE_BANK_LIST, 2);
    click(IDOK);
    then([&] { bankComment = text(BANK_COMMENT); });
    click(IDOK);
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(asked, "Choose a Bank");
    EXPECT_EQ(question, "four.syx holds 4 banks of voices. Which one opens?");
    EXPECT_EQ(choices, (Lines{"Bank 1: GrandPiano ... Squeezebox", "Bank 2: Trumpet81Z ... BreathOrgn",
                              "Bank 3: NylonGuit ... DigiAnnie", "Bank 4: BaadBreath ... Efem Toms"}));
    EXPECT_EQ(selected, 0) << "the first bank is offered first";
    EXPECT_EQ(bankComment, "");   // no bank of several takes comments
    EXPECT_EQ(Name(vb.voicename), "NylonGuit ");
    EXPECT_TRUE(Bytes(vmem_bnk) == FixtureBytes("preset-voices-C.syx"));
    EXPECT_TRUE(texts().empty());

    click(IDCANCEL);   // Save Bank asks for a name: cancelled
    save();
    click(IDCANCEL);   // so does Close Bank
    CloseVoiceBankFile();
    EXPECT_TRUE(dir.read("four.syx") == four);
    type(FILE_DLG_NAME, "third");
    click(IDOK);
    save();
    EXPECT_TRUE(dir.read("four.syx") == four);
    EXPECT_EQ(dir.read("third.VCE").size(), BANK_BYTES + COMMENT_BYTES);
    EXPECT_EQ(MyFileName, Absolute(dir, "third.VCE"));
}

TEST_F(VoiceLibrarianTest, CancellingTheChoiceOfABankChangesNothing)
{
    dir.write("two.syx", FixtureBytes("preset-voices-A.syx") + FixtureBytes("preset-voices-B.syx"));
    openedBefore("preset-voices-D.syx", "d.vce", "keep");
    const std::string titleName = OpenName;
    type(FILE_DLG_NAME, "two.syx");
    click(IDOK);
    click(IDCANCEL);
    EXPECT_EQ(open(), 2);
    EXPECT_TRUE(Bytes(vmem_bnk) == FixtureBytes("preset-voices-D.syx"));
    EXPECT_STREQ(MyFileName, "d.vce");
    EXPECT_EQ(OpenName, titleName);
    EXPECT_STREQ(cmt->GetBankComment(), "keep");
    EXPECT_TRUE(texts().empty());
}

TEST_F(VoiceLibrarianTest, ABankWhoseChecksumIsWrongOpensWithAWordAndIsSavedRight)
{
    std::string damaged = FixtureBytes("preset-voices-B.syx");
    damaged[100] = static_cast<char>(damaged[100] ^ 0x01);   // one bit of a voice flipped on the way
    dir.write("damaged.syx", damaged);
    type(FILE_DLG_NAME, "damaged.syx");
    click(IDOK);
    click(IDOK);   // the bank list, after the word about the checksum
    ASSERT_EQ(open(), 1);
    ASSERT_EQ(TheHeadlessBackend().boxes().size(), 1u);
    const RecordedBox& word = TheHeadlessBackend().boxes()[0];
    EXPECT_EQ(word.text, "The bank's checksum is wrong: the file may be damaged. Its voices are shown as they are.");
    EXPECT_EQ(word.style & MB_TYPEMASK, MB_OK);
    EXPECT_TRUE(Bytes(vmem_bnk) == damaged) << "shown as it is";
    save();
    const std::string saved = dir.read("damaged.syx");
    EXPECT_TRUE(HasValidFrame(saved));
    EXPECT_TRUE(saved.substr(FRAME_HEAD, 4096) == damaged.substr(FRAME_HEAD, 4096));
    EXPECT_EQ(TheHeadlessBackend().boxes().size(), 1u) << "said once";
}

TEST_F(VoiceLibrarianTest, OnlyThisInstrumentsBanksOpen)
{
    std::string dx7 = FixtureBytes("preset-voices-A.syx");
    dx7[3] = 0x09;   // a DX7 bank: format 9, the same length
    std::string zeroFrame = FixtureBytes("preset-voices-B.syx");
    std::fill(zeroFrame.begin(), zeroFrame.begin() + FRAME_HEAD, '\0');
    zeroFrame[BANK_BYTES - 2] = zeroFrame[BANK_BYTES - 1] = '\0';
    std::string stale = FixtureBytes("preset-voices-C.syx");
    stale[BANK_BYTES - 2] = static_cast<char>((stale[BANK_BYTES - 2] + 1) & 0x7F);
    const struct {
        const char* file;
        std::string bytes;
        int result;
    } cases[] = {{"dx7.syx", dx7, -1}, {"zero.vce", zeroFrame, 1}, {"stale.vce", stale, 1}};
    for (const auto& c : cases) {
        ResetLibrarian();
        TheHeadlessBackend().clearBoxes();
        dir.write(c.file, c.bytes);
        type(FILE_DLG_NAME, c.file);
        click(IDOK);
        if (c.result == 1)
            click(IDOK);
        EXPECT_EQ(open(), c.result) << c.file;
        EXPECT_EQ(texts(), c.result == 1 ? Lines{}
                                         : Lines{std::string("Cannot read bank file ") + c.file
                                                 + "\nIt holds a DX7 bank (format 9), not TX81Z voices."})
            << c.file;
    }
    EXPECT_TRUE(Bytes(vmem_bnk) == stale);
}

TEST_F(VoiceLibrarianTest, ASyxBankStaysOneValidMessageWithItsCommentsBeside)
{
    std::string stale = FixtureBytes("preset-voices-D.syx");
    stale[BANK_BYTES - 2] = static_cast<char>((stale[BANK_BYTES - 2] + 1) & 0x7F);
    dir.write("live.SYX", stale);
    type(FILE_DLG_NAME, "live.SYX");
    click(IDOK);
    type(BANK_COMMENT, "for the gig");
    click(IDOK);
    ASSERT_EQ(open(), 1);
    save();
    const std::string saved = dir.read("live.SYX");
    EXPECT_EQ(saved.size(), BANK_BYTES);
    EXPECT_TRUE(HasValidFrame(saved));
    EXPECT_TRUE(saved.substr(FRAME_HEAD, 4096) == stale.substr(FRAME_HEAD, 4096));
    EXPECT_EQ(dir.read("live.SYX.cmt").size(), COMMENT_BYTES);

    ResetLibrarian();
    std::string bankComment;
    type(FILE_DLG_NAME, "live.SYX");
    click(IDOK);
    then([&] { bankComment = text(BANK_COMMENT); });
    click(IDOK);
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(bankComment, "for the gig");
}

TEST_F(VoiceLibrarianTest, AFullCommentFieldEndsWhereItEnds)
{
    std::string file = FixtureBytes("preset-voices-A.syx");
    std::string record(COMMENT_BYTES, 'x');   // no terminator anywhere
    record.replace(0, 8, "CMT_FORM");
    dir.write("full.vce", file + record);
    std::string shown;
    type(FILE_DLG_NAME, "full.vce");
    click(IDOK);
    pick(LIST, 31);
    then([&] { shown = text(VOICE_COMMENT); });
    click(IDOK);
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(shown, std::string(79, 'x'));
}

TEST_F(VoiceLibrarianTest, ChangesNoFileHasAreAskedAboutBeforeTheBankGoes)
{
    const struct {
        const char* label;
        int answer;
        std::function<int()> command;
        int stopped;                      // the command's result when Cancel stops it
        std::function<void()> goingOn;    // how the command is left once it goes on
    } commands[] = {
        {"New Bank", IDCANCEL, [this] { return create(); }, 2,
         [] { TheHeadlessBackend().queueAnswer(IDCANCEL); }},   // its own question
        {"Open Bank", IDCANCEL, [this] { return open(); }, 2, [] { click(IDCANCEL); }},
        {"Receive Bank", IDCANCEL, [this] { return receive(); }, 2, [] { click(IDCANCEL); }},
    };
    for (const auto& c : commands) {
        ResetLibrarian();
        TheHeadlessBackend().clearBoxes();
        dir.write("bank.vce", FixtureBytes("preset-voices-A.syx"));
        type(FILE_DLG_NAME, "bank.vce");
        click(IDOK);
        click(IDOK);
        ASSERT_EQ(open(), 1);
        EXPECT_TRUE(texts().empty()) << "a bank just opened has nothing to save";
        nameVoice("Changed   ");
        store();
        TheHeadlessBackend().queueAnswer(IDCANCEL);
        EXPECT_EQ(c.command(), c.stopped) << c.label;
        EXPECT_EQ(texts(), (Lines{"Save changes to the voice bank bank.vce?"})) << c.label;
        EXPECT_EQ(TheHeadlessBackend().boxes()[0].style, MB_YESNOCANCEL | MB_ICONQUESTION);
        EXPECT_EQ(Name(vmem_bnk.vmem.vmem[0].vbdf.voicename), "Changed   ") << c.label;

        // Yes saves first, then the command goes on; nothing is left to ask.
        TheHeadlessBackend().clearBoxes();
        TheHeadlessBackend().queueAnswer(IDYES);
        c.goingOn();
        c.command();
        EXPECT_EQ(NameInFile(dir.read("bank.vce"), 0), "Changed   ") << c.label;
        EXPECT_FALSE(bank_state.changed) << c.label;
    }

    // No drops the changes; comments typed count as changes too.
    ResetLibrarian();
    init_voice(&vmem_bnk);
    AllocComment();
    type(BANK_COMMENT, "typed");
    click(IDOK);
    edit();
    EXPECT_TRUE(bank_state.changed);
    TheHeadlessBackend().clearBoxes();
    TheHeadlessBackend().queueAnswer(IDNO);
    TheHeadlessBackend().queueAnswer(IDCANCEL);
    EXPECT_EQ(create(), 2);
    EXPECT_EQ(texts(), (Lines{"Save changes to the voice bank Untitled?", "Are You Sure?"}));
}

// Writes that fail half way: the file size limit stops the new copy at 1000 bytes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(VoiceLibrarianTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole)
{
    const struct {
        const char* label;
        bool close;   // Close Bank, else Save Bank
    } cases[] = {
        {"Save Bank", false},
        {"Close Bank", true},
    };
    const std::string old = FixtureBytes("preset-voices-A.syx") + std::string(COMMENT_BYTES, 'c');
    for (const auto& c : cases) {
        TheHeadlessBackend().clearBoxes();
        dir.write("bank.vce", old);
        openedBefore("preset-voices-B.syx", "bank.vce", "unsaved");
        {
            FileSizeLimit limit(1000);
            if (c.close)
                CloseVoiceBankFile();
            else
                save();
        }
        EXPECT_EQ(texts(), (Lines{"Cannot write to bank file bank.vce"})) << c.label;
        EXPECT_TRUE(dir.read("bank.vce") == old) << c.label;
        EXPECT_EQ(FilesIn(dir.path()), (Lines{"bank.vce"})) << c.label;   // no half-written copy left
        ASSERT_NE(cmt, nullptr);
        EXPECT_STREQ(cmt->GetBankComment(), "unsaved");
    }
}

struct FixtureBankCase {
    const char* label;
    const char* file;
    const char* first;   // entry 1 as listed
    const char* last;    // entry 32
};

void PrintTo(const FixtureBankCase& bank, std::ostream* out)
{
    *out << bank.file;
}

class RealBankFile : public VoiceLibrarianTest, public testing::WithParamInterface<FixtureBankCase> {};

// A bank saved as a bulk dump by another program: found by its pattern,
// listed, a voice picked, sent whole and saved back unchanged.
TEST_P(RealBankFile, OpensAsTheMusicianFindsItAndSavesBackByteForByte)
{
    const std::string original = FixtureBytes(GetParam().file);
    const std::string name = std::string(GetParam().label) + ".syx";
    dir.write(name, original);
    dir.write("other.vce", original);

    Lines files, entries;
    std::string bankComment = "?", voiceComment = "?";
    type(FILE_DLG_NAME, "*.SYX");
    click(IDOK);
    then([&] { files = lines(FILE_DLG_FILES); });
    pick(FILE_DLG_FILES, name, true);
    then([&] {
        entries = lines(LIST);
        bankComment = text(BANK_COMMENT);
        voiceComment = text(VOICE_COMMENT);
    });
    pick(LIST, 20);
    click(IDOK);
    EXPECT_EQ(open(), 1);

    EXPECT_EQ(files, (Lines{name, "[..]"}));
    ASSERT_EQ(entries.size(), 32u);
    for (int ix = 0; ix < 32; ++ix) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%2d: %s", ix + 1, NameInFile(original, ix).c_str());
        EXPECT_EQ(entries[static_cast<std::size_t>(ix)], expected);
    }
    EXPECT_EQ(entries[0], GetParam().first);
    EXPECT_EQ(entries[31], GetParam().last);
    EXPECT_EQ(bankComment, "");
    EXPECT_EQ(voiceComment, "");
    EXPECT_EQ(curr_voice, 20);
    EXPECT_EQ(Name(vb.voicename), NameInFile(original, 20));
    EXPECT_EQ(MyFileName, Absolute(dir, name));

    wire();
    sendWithoutVerifying();
    EXPECT_EQ(send(), 1);
    const std::vector<std::string> sent = wire();
    ASSERT_EQ(sent.size(), 1u);
    TheHeadlessBackend().clearBoxes();   // the question asked before sending
    EXPECT_TRUE(sent[0] == WireLog::hex(WireLog::Message(original.begin(), original.end())));

    save();
    const std::string saved = dir.read(name);
    EXPECT_TRUE(saved == original);   // still the one valid bulk dump other programs read
    const std::string comments = dir.read(name + ".cmt");   // the comments beside it
    EXPECT_EQ(comments.size(), COMMENT_BYTES);
    EXPECT_EQ(comments.substr(0, 8), "CMT_FORM");
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RealBankFile,
    testing::Values(FixtureBankCase{"FactoryI", "factory-voices-I.syx", " 1: GrandPiano", "32: Hand Drum "},
                    FixtureBankCase{"PresetA", "preset-voices-A.syx", " 1: GrandPiano", "32: Squeezebox"},
                    FixtureBankCase{"PresetB", "preset-voices-B.syx", " 1: Trumpet81Z", "32: BreathOrgn"},
                    FixtureBankCase{"PresetC", "preset-voices-C.syx", " 1: NylonGuit ", "32: DigiAnnie "},
                    FixtureBankCase{"PresetD", "preset-voices-D.syx", " 1: BaadBreath", "32: Efem Toms "}),
    [](const testing::TestParamInfo<FixtureBankCase>& bank) { return std::string(bank.param.label); });

}  // namespace
