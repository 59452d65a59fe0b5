// The packed voice and performance slots: every field's bits where the bank dumps have them, packing that keeps the bits no field owns, agreement with the sound engine's reading.
#include "record_slots.h"

#include <gtest/gtest.h>

#include <random>

#include "fm_records.h"

namespace {

using Slot = std::array<std::uint8_t, TX81Z_VOICE_SLOT_SIZE>;
using PerfSlot = std::array<std::uint8_t, TX81Z_PERF_SLOT_SIZE>;

template <std::size_t N>
std::array<std::uint8_t, N> RandomBytes(std::mt19937& random)
{
    std::array<std::uint8_t, N> bytes{};
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random() & 0xFF);
    return bytes;
}

// VCED bytes of OP1 (record slot 3, VCED 39..51) and fields of the voice.
TEST(RecordSlots, VoiceFieldsComeFromTheirBits)
{
    Slot slot{};
    slot[36] = 0x4D;   // OP1's w6: ame 1, ebs 1, kvs 5
    slot[39] = 0x1E;   // OP1's w9: rs 3, det 6
    slot[40] = 0x5D;   // sy 1, fbl 3, alg 5
    slot[45] = 0x6B;   // pms 6, ams 2, lfw 3
    slot[48] = 0x15;   // ch 1, mo 0, su 1, po 0, ftp 1
    slot[79] = 0x3D;   // OP1's additional w0: egsft 3, fix 1, fixrg 5
    slot[80] = 0x6A;   // OP1's w1: opw 6, fine 10
    slot[57] = 'B';
    slot[83] = 77;     // fcampli
    const VoiceRecordBytes voice = UnpackVoiceSlot(slot);
    EXPECT_EQ(voice.vced[39 + 8], 1);    // ame
    EXPECT_EQ(voice.vced[39 + 7], 1);    // ebs
    EXPECT_EQ(voice.vced[39 + 9], 5);    // kvs
    EXPECT_EQ(voice.vced[39 + 6], 3);    // rs
    EXPECT_EQ(voice.vced[39 + 12], 6);   // det
    EXPECT_EQ(voice.vced[52], 5);        // alg
    EXPECT_EQ(voice.vced[53], 3);        // fbl
    EXPECT_EQ(voice.vced[58], 1);        // sy
    EXPECT_EQ(voice.vced[60], 6);        // pms
    EXPECT_EQ(voice.vced[61], 2);        // ams
    EXPECT_EQ(voice.vced[59], 3);        // lfw
    EXPECT_EQ(voice.vced[70], 1);        // ch
    EXPECT_EQ(voice.vced[68], 1);        // su
    EXPECT_EQ(voice.vced[65], 1);        // ftp
    EXPECT_EQ(voice.vced[63], 0);        // mo
    EXPECT_EQ(voice.aced[15 + 4], 3);    // egsft
    EXPECT_EQ(voice.aced[15 + 0], 1);    // fix
    EXPECT_EQ(voice.aced[15 + 1], 5);    // fixrg
    EXPECT_EQ(voice.aced[15 + 3], 6);    // opw
    EXPECT_EQ(voice.aced[15 + 2], 10);   // fine
    EXPECT_EQ(voice.vced[77], 'B');
    EXPECT_EQ(voice.aced[22], 77);
}

TEST(RecordSlots, PackingCutsEachFieldAndKeepsTheBitsNoFieldOwns)
{
    Slot slot;
    slot.fill(0xFF);
    VoiceRecordBytes voice = UnpackVoiceSlot(slot);
    voice.vced[12] = 9;   // OP4's det: 3 bits, stored as 1
    voice.vced[52] = 2;   // alg
    PackVoiceSlot(voice, slot);
    EXPECT_EQ(slot[9], 0xF9) << "bits 5..7 of w9 kept, det 1";
    EXPECT_EQ(slot[40], 0xFA) << "bit 7 of w40 kept";
    EXPECT_EQ(slot[127], 0xFF) << "the slot's last bytes untouched";
    EXPECT_EQ(AsStored(voice).vced[12], 1);
}

TEST(RecordSlots, AVoiceSlotReadsAsTheSoundEngineReadsIt)
{
    std::mt19937 random(81);
    for (int round = 0; round < 200; ++round) {
        const Slot slot = RandomBytes<TX81Z_VOICE_SLOT_SIZE>(random);
        const VoiceRecordBytes voice = UnpackVoiceSlot(slot);
        std::array<std::uint8_t, FM_VCED_SIZE> vced{};
        std::array<std::uint8_t, FM_ACED_SIZE> aced{};
        FmUnpackVoiceSlot(slot, vced, aced);
        ASSERT_EQ(voice.vced, vced) << "round " << round;
        ASSERT_EQ(voice.aced, aced) << "round " << round;
        Slot packed = slot;
        PackVoiceSlot(voice, packed);
        ASSERT_EQ(packed, slot) << "packing an unchanged voice changes no bit";
    }
}

TEST(RecordSlots, APerformanceSlotReadsAsTheSoundEngineReadsIt)
{
    std::mt19937 random(82);
    for (int round = 0; round < 200; ++round) {
        const PerfSlot slot = RandomBytes<TX81Z_PERF_SLOT_SIZE>(random);
        const auto pced = UnpackPerformanceSlot(slot);
        std::array<std::uint8_t, FM_PCED_SIZE> expected{};
        FmUnpackPerformanceSlot(slot, expected);
        ASSERT_EQ(pced, expected) << "round " << round;
        PerfSlot packed = slot;
        PackPerformanceSlot(pced, packed);
        ASSERT_EQ(packed, slot);
    }
    PerfSlot full;
    full.fill(0xFF);
    auto pced = UnpackPerformanceSlot(full);
    EXPECT_EQ(pced[0], 15);   // Notes
    EXPECT_EQ(pced[3], 31);   // Chanel
    EXPECT_EQ(pced[7], 63);   // Nshift
    EXPECT_EQ(pced[99], 15);  // uTuneKey
    pced[7] = 64;             // Nshift 64 is stored as 0
    PackPerformanceSlot(pced, full);
    EXPECT_EQ(full[6], 0xC0);
}

}  // namespace
