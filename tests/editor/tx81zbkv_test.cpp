// Tests of the voice bank conversions and the new voice bank.
#include "tx81zbkv.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "initvoice.h"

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

using BankImage = std::vector<unsigned char>;

BankImage Image(const VMEM_BANK& bank)
{
    BankImage image(sizeof bank);
    std::memcpy(image.data(), &bank, sizeof bank);
    return image;
}

VMEM_BANK FilledBank(unsigned char byte)
{
    VMEM_BANK bank;
    std::memset(&bank, byte, sizeof bank);
    return bank;
}

template <typename Record>
Record FilledRecord(unsigned char byte)
{
    Record record;
    std::memset(&record, byte, sizeof record);
    return record;
}

template <typename Record>
bool SameBytes(const Record& a, const Record& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

unsigned char RawByte(const VMEM_BANK& bank, unsigned ix, unsigned byte)
{
    return Image(bank)[FRAME_HEAD + SLOT_BYTES * ix + byte];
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
        VMEM_BANK bank = FilledBank(0);
        VbAb2Vmem(ix, &bank, &vb, &ab);

        BankImage expected(sizeof bank, 0);
        expected[FRAME_HEAD + SLOT_BYTES * ix + c.byte] = c.raw;
        EXPECT_EQ(Image(bank), expected);

        auto vb_back = FilledRecord<VCED>(0x55);
        auto ab_back = FilledRecord<ACED>(0x55);
        Vmem2VbAb(ix, &vb_back, &ab_back, &bank);
        EXPECT_TRUE(SameBytes(vb_back, vb));
        EXPECT_TRUE(SameBytes(ab_back, ab));
    }
}

TEST(VoiceBank, PackVoice_KeepsBitsNoFieldOwnsAndLeavesDummyFrameAndOtherSlots)
{
    constexpr unsigned ix = 7;
    VMEM_BANK bank = FilledBank(0xFF);
    VCED vb{};
    ACED ab{};
    VbAb2Vmem(ix, &bank, &vb, &ab);

    BankImage expected(sizeof bank, 0xFF);
    for (unsigned byte = 0; byte < FIELD_BYTES; ++byte)
        expected[FRAME_HEAD + SLOT_BYTES * ix + byte] = UNOWNED_BITS[byte];
    EXPECT_EQ(Image(bank), expected);
}

TEST(VoiceBank, UnpackAllOnes_GivesEachFieldItsWidestValueAndIgnoresOtherBits)
{
    VMEM_BANK bank = FilledBank(0xFF);
    auto vb = FilledRecord<VCED>(0);
    auto ab = FilledRecord<ACED>(0);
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
    VMEM_BANK cleared = FilledBank(0);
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
        VMEM_BANK bank = FilledBank(0);
        VbAb2Vmem(0, &bank, &vb, &ab);
        EXPECT_EQ(RawByte(bank, 0, c.byte), c.raw);
    }

    VCED vb{};
    ACED ab{};
    vb.op[2].det = 9;
    vb.op[2].rs = 2;
    VMEM_BANK bank = FilledBank(0);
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

    VMEM_BANK bank = FilledBank(0xA5);
    VbAb2Vmem(31, &bank, &vb, &ab);
    auto vb_back = FilledRecord<VCED>(0);
    auto ab_back = FilledRecord<ACED>(0);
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

    VMEM_BANK bank = FilledBank(0xFF);
    init_voice(&bank);

    const BankImage image = Image(bank);
    for (unsigned byte : {0u, 1u, 2u, 3u, 4u, 5u, 4102u, 4103u})
        EXPECT_EQ(image[byte], 0) << "frame byte " << byte;
    for (unsigned ix = 0; ix < 32; ++ix) {
        SCOPED_TRACE(ix);
        for (unsigned byte = FIELD_BYTES; byte < SLOT_BYTES; ++byte)
            EXPECT_EQ(RawByte(bank, ix, byte), 0) << "dummy byte " << byte;
        auto vb = FilledRecord<VCED>(0x55);
        auto ab = FilledRecord<ACED>(0x55);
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
        EXPECT_EQ(Image(bank), Image(*source));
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
