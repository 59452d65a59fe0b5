// Setting the eight instruments up from the records: the edit voice in single mode, the performance otherwise.
#include "fm_setup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "fm_presets.h"
#include "microtune.h"

namespace {

// Performance edit buffer: 12 bytes per instrument, then the performance-wide values.
enum InstrumentByte { NOTES, VOICEH, VOICEL, CHANEL, LIMITL, LIMITH, DETUNE, NSHIFT, VOLUME, OUTPUT, LFO, UTUNE };
constexpr std::size_t INSTRUMENT_SIZE = 12;
constexpr std::size_t PCED_TUNE_TABLE = 96;   // 0 octave, 1 full, 2..12 the presets
constexpr std::size_t PCED_ASSIGN = 97;
constexpr std::size_t PCED_EFFECT = 98;
constexpr std::size_t PCED_TUNE_KEY = 99;     // 0..11: C .. H
constexpr std::size_t SYSTEM_RECEIVE_CHANNEL = 1;   // 0..15, 16 omni
constexpr int NO_DETUNE = 7;
constexpr int NO_SHIFT = 24;
// Estimates: an instrument's detune moves about 1.5 cents a step, its volume
// about 0.75 dB a step (the scale of the output levels).
constexpr float INSTRUMENT_DETUNE_CENTS_PER_STEP = 1.5f;
constexpr float DB_PER_VOLUME_STEP = 0.75f;

// Voice number 0..159: I01..I32 from the voice memory, A01..D32 from the
// preset banks; a number beyond D32 plays D32.
FmVoiceSetting VoiceOf(const FmRecordCopy& records, int number)
{
    number = std::clamp(number, 0, FM_LAST_VOICE_NUMBER);
    std::span<const std::uint8_t, FM_VOICE_SLOT_SIZE> slot =
        number < FM_INTERNAL_VOICES
            ? std::span<const std::uint8_t, FM_VOICE_SLOT_SIZE>(
                  &records.vmem[static_cast<std::size_t>(number) * FM_VOICE_SLOT_SIZE], FM_VOICE_SLOT_SIZE)
            : FmPresetSlot((number - FM_INTERNAL_VOICES) / FM_VOICES_PER_BANK, number % FM_VOICES_PER_BANK);
    std::array<std::uint8_t, FM_VCED_SIZE> vced{};
    std::array<std::uint8_t, FM_ACED_SIZE> aced{};
    FmUnpackVoiceSlot(slot, vced, aced);
    return FmDecodeVoice(vced, aced, 0x0F);
}

float VolumeOf(int volume)
{
    if (volume <= 0)
        return 0;
    return std::pow(10.0f, -DB_PER_VOLUME_STEP * static_cast<float>(99 - std::min(volume, 99)) / 20.0f);
}

void SetUpSingle(const FmRecordCopy& records, FmSetup& setup)
{
    FmInstrumentSetup& first = setup.instruments[0];
    first.voice = FmDecodeVoice(records.vced, records.aced, records.operatorMask);
    first.voiceCount = first.voice.mono ? 1 : FM_VOICES;
    first.channel = std::min<int>(records.system[SYSTEM_RECEIVE_CHANNEL], FM_OMNI);
}

// What each key of a micro-tuned instrument sounds, from the tables the
// instrument holds and the table and key the performance selects.
void SetUpTuning(const FmRecordCopy& records, FmSetup& setup)
{
    MicroOctaveTable octave;
    MicroFullTable full;
    std::memcpy(octave.data(), records.microOctave.data(), sizeof octave);
    std::memcpy(full.data(), records.microFull.data(), sizeof full);
    const int table = records.pced[PCED_TUNE_TABLE];
    const int key = records.pced[PCED_TUNE_KEY];
    for (int k = 0; k < static_cast<int>(setup.keyTuning.size()); ++k)
        setup.keyTuning[static_cast<std::size_t>(k)] =
            static_cast<float>(MicroTunedPitch(octave, full, table, key, k) - k);
}

void SetUpPerformance(const FmRecordCopy& records, FmSetup& setup)
{
    int used = 0;
    for (int k = 0; k < FM_INSTRUMENTS; ++k) {
        const std::uint8_t* b = &records.pced[INSTRUMENT_SIZE * static_cast<std::size_t>(k)];
        FmInstrumentSetup& instrument = setup.instruments[static_cast<std::size_t>(k)];
        const int notes = std::min({b[NOTES] & 0x0F, FM_VOICES, FM_VOICES - used});
        instrument.voice = VoiceOf(records, 128 * (b[VOICEH] & 1) + b[VOICEL]);
        instrument.firstVoice = used;
        instrument.voiceCount = instrument.voice.mono ? std::min(notes, 1) : notes;
        used += notes;
        instrument.channel = std::min<int>(b[CHANEL], FM_OMNI);
        instrument.lowKey = std::min<int>(b[LIMITL], 127);
        instrument.highKey = std::min<int>(b[LIMITH], 127);
        instrument.detuneCents = INSTRUMENT_DETUNE_CENTS_PER_STEP * static_cast<float>(std::min<int>(b[DETUNE], 14) - NO_DETUNE);
        instrument.noteShift = std::min<int>(b[NSHIFT], 48) - NO_SHIFT;
        instrument.volume = VolumeOf(b[VOLUME]);
        instrument.outputOne = (b[OUTPUT] & 1) != 0;
        instrument.outputTwo = (b[OUTPUT] & 2) != 0;
        instrument.lfo = b[LFO] & 3;
        instrument.microTuned = (b[UTUNE] & 1) != 0;
    }
    if (std::any_of(setup.instruments.begin(), setup.instruments.end(),
                    [](const FmInstrumentSetup& instrument) { return instrument.microTuned; }))
        SetUpTuning(records, setup);
    setup.effect = static_cast<FmEffect>(records.pced[PCED_EFFECT] & 3);
    setup.alternateAssign = (records.pced[PCED_ASSIGN] & 1) != 0;
}

} // namespace

void FmStoreBytes(FmRecordCopy& records, const FmEvent& event)
{
    const auto store = [&event](std::span<std::uint8_t> record) {
        for (std::size_t k = 0; k < event.count; ++k)
            if (event.offset + k < record.size())
                record[event.offset + k] = event.bytes[k];
    };
    switch (event.record) {
    case FmRecord::Vced: store(records.vced); break;
    case FmRecord::Aced: store(records.aced); break;
    case FmRecord::OperatorMask: store(std::span<std::uint8_t>(&records.operatorMask, 1)); break;
    case FmRecord::Vmem: store(records.vmem); break;
    case FmRecord::Pced: store(records.pced); break;
    case FmRecord::Effect: store(records.effect); break;
    case FmRecord::System: store(records.system); break;
    case FmRecord::MicroOctave: store(records.microOctave); break;
    case FmRecord::MicroFull: store(records.microFull); break;
    }
}

FmSetup FmBuildSetup(const FmRecordCopy& records, FmPlayMode mode)
{
    FmSetup setup;
    if (mode == FmPlayMode::Single)
        SetUpSingle(records, setup);
    else
        SetUpPerformance(records, setup);
    return setup;
}

bool FmSameVoiceLayout(const FmSetup& a, const FmSetup& b)
{
    for (int k = 0; k < FM_INSTRUMENTS; ++k) {
        const FmInstrumentSetup& x = a.instruments[static_cast<std::size_t>(k)];
        const FmInstrumentSetup& y = b.instruments[static_cast<std::size_t>(k)];
        if (x.firstVoice != y.firstVoice || x.voiceCount != y.voiceCount)
            return false;
    }
    return true;
}
