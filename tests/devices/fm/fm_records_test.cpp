// The sound's reading of the records against the program's own: packed slots of real banks, the ratio table.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "fm_records.h"
#include "tx81zbkp.h"
#include "tx81zbkv.h"
#include "tx81zfmx.h"
#include "tx81zmid.h"

namespace {

std::vector<std::uint8_t> Fixture(const char* name)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Every bit pattern a byte can carry, different in each slot and byte.
void Scramble(std::span<std::uint8_t> bytes, unsigned seed)
{
    for (std::size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<std::uint8_t>((k * 37 + seed * 101) & 0xFF);
}

} // namespace

TEST(FmRecordsTest, VoiceSlotsOpenUpAsTheLibrarianOpensThem)
{
    std::vector<std::uint8_t> scrambled(sizeof(VMEM_BANK));
    Scramble(scrambled, 7);
    const std::vector<std::uint8_t> banks[] = {Fixture("factory-voices-I.syx"), Fixture("preset-voices-B.syx"),
                                               scrambled};
    for (const std::vector<std::uint8_t>& bank : banks) {
        ASSERT_EQ(bank.size(), sizeof(VMEM_BANK));
        VMEM_BANK packed;
        std::memcpy(&packed, bank.data(), sizeof packed);
        for (unsigned slot = 0; slot < 32; ++slot) {
            VCED vb;
            ACED ab;
            Vmem2VbAb(slot, &vb, &ab, &packed);
            std::uint8_t vced[FM_VCED_SIZE], aced[FM_ACED_SIZE];
            FmUnpackVoiceSlot(std::span<const std::uint8_t, FM_VOICE_SLOT_SIZE>(&bank[6 + 128 * slot], 128), vced, aced);
            EXPECT_EQ(std::memcmp(vced, &vb, sizeof vced), 0) << slot;
            EXPECT_EQ(std::memcmp(aced, &ab, sizeof aced), 0) << slot;
        }
    }
}

TEST(FmRecordsTest, PerformanceSlotsOpenUpAsTheLibrarianOpensThem)
{
    const std::vector<std::uint8_t> dump = Fixture("factory-performances.syx");
    ASSERT_EQ(dump.size(), 16 + sizeof(PMEM) + 2);
    std::vector<std::uint8_t> scrambled(sizeof(PMEM));
    Scramble(scrambled, 3);
    const std::uint8_t* banks[] = {dump.data() + 16, scrambled.data()};
    for (const std::uint8_t* bank : banks) {
        PMEM packed;
        std::memcpy(&packed, bank, sizeof packed);
        for (unsigned slot = 0; slot < 32; ++slot) {
            PCED pced;
            Pmem2Pced(slot, &pced, &packed);
            std::uint8_t opened[FM_PCED_SIZE];
            FmUnpackPerformanceSlot(std::span<const std::uint8_t, FM_PERF_SLOT_SIZE>(bank + 76 * slot, 76), opened);
            EXPECT_EQ(std::memcmp(opened, &pced, sizeof opened), 0) << slot;
        }
    }
}

TEST(FmRecordsTest, RatioTableIsTheOneTheEditorShows)
{
    for (int coarse = 0; coarse < 64; ++coarse)
        for (int fine = 0; fine < 16; ++fine)
            EXPECT_EQ(FM_RATIO_X100[coarse][fine], freq_matrix[coarse][fine]) << coarse << "/" << fine;
}

TEST(FmRecordsTest, RecordBytesBeyondTheirRangePlayAsTheNearestValue)
{
    std::uint8_t vced[FM_VCED_SIZE] = {};
    std::uint8_t aced[FM_ACED_SIZE] = {};
    std::memset(vced, 0x7F, sizeof vced);
    std::memset(aced, 0x7F, sizeof aced);
    const FmVoiceSetting voice = FmDecodeVoice(vced, aced, 0x0F);
    EXPECT_EQ(voice.algorithm, 7);
    EXPECT_EQ(voice.op[0].outputLevel, 99);
    EXPECT_EQ(voice.op[0].detune, 3);
    EXPECT_EQ(voice.op[0].wave, 7);
    EXPECT_EQ(voice.transpose, 24);
    EXPECT_EQ(voice.op[3].releaseRate, 15);
    // The mask's bit 3 is OP1 and bit 0 OP4.
    const FmVoiceSetting masked = FmDecodeVoice(vced, aced, 0x08);
    EXPECT_TRUE(masked.op[0].on);
    EXPECT_FALSE(masked.op[3].on);
}
