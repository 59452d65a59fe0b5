// The preset banks A..D built into the engine: the instrument's own voices, played from a performance.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fm_presets.h"
#include "fm_test_voice.h"

namespace {

std::vector<std::uint8_t> Fixture(const std::string& name)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

constexpr std::size_t DUMP_HEAD = 6;
constexpr int C3 = 60;

// The first 16 harmonics of C3 in a sound, in dB.
std::vector<double> Harmonics(std::span<const float> sound)
{
    std::vector<double> levels;
    for (int k = 1; k <= 16; ++k)
        levels.push_back(Decibels(AmplitudeAt(sound, k * KeyHertz(C3))));
    return levels;
}

double WidestDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    double widest = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        widest = std::max(widest, std::abs(a[k] - b[k]));
    return widest;
}

// C3 for half a second, after the first 0.1 s.
std::vector<float> PlayedC3(EngineRig& rig)
{
    rig.noteOn(C3, 100);
    rig.left(0.1);
    return rig.left(0.5);
}

} // namespace

TEST(FmPresetsTest, TheBuiltInBanksAreTheInstrumentsPresetBanks)
{
    const char* files[FM_PRESET_BANKS] = {"preset-voices-A.syx", "preset-voices-B.syx", "preset-voices-C.syx",
                                          "preset-voices-D.syx"};
    for (int bank = 0; bank < FM_PRESET_BANKS; ++bank) {
        const std::vector<std::uint8_t> dump = Fixture(files[bank]);
        ASSERT_EQ(dump.size(), DUMP_HEAD + 32 * FM_VOICE_SLOT_SIZE + 2) << files[bank];
        for (int slot = 0; slot < FM_VOICES_PER_BANK; ++slot) {
            const auto built = FmPresetSlot(bank, slot);
            const auto* file = &dump[DUMP_HEAD + static_cast<std::size_t>(slot) * FM_VOICE_SLOT_SIZE];
            EXPECT_TRUE(std::equal(built.begin(), built.end(), file)) << files[bank] << " slot " << slot + 1;
        }
    }
}

TEST(FmPresetsTest, APerformanceInstrumentOnA05PlaysThePresetNotTheInternalVoice)
{
    // The voice memory holds the factory voices; A05 is "Elec Grand", I05 "Thin Clav".
    const std::vector<std::uint8_t> internal = Fixture("factory-voices-I.syx");
    const std::vector<std::uint8_t> presetsA = Fixture("preset-voices-A.syx");
    ASSERT_EQ(internal.size(), 4104u);
    ASSERT_EQ(presetsA.size(), 4104u);
    const auto performance = [&](int voice) {
        EngineRig rig;
        rig.post(FmRecord::Vmem, 0, std::span<const std::uint8_t>(&internal[DUMP_HEAD], FM_VMEM_SIZE));
        rig.playPerformance({{.notes = 8, .voice = voice}}, {});
        return Harmonics(PlayedC3(rig));
    };
    TestVoice elecGrand;
    FmUnpackVoiceSlot(std::span<const std::uint8_t, FM_VOICE_SLOT_SIZE>(&presetsA[DUMP_HEAD + 4 * FM_VOICE_SLOT_SIZE],
                                                                       FM_VOICE_SLOT_SIZE),
                      elecGrand.vced, elecGrand.aced);
    EngineRig single;
    single.playVoice(elecGrand);
    const std::vector<double> preset = Harmonics(PlayedC3(single));

    const std::vector<double> a05 = performance(32 + 4);
    const std::vector<double> i05 = performance(4);
    EXPECT_LT(WidestDifference(a05, preset), 0.5) << "A05 sounds as the preset does";
    EXPECT_GT(WidestDifference(a05, i05), 10) << "and not as internal voice 5";
}
