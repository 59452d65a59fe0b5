// A sounding note: operator levels and frequencies at each step, and the sample loop of each algorithm.
#include "fm_note.h"

#include <algorithm>
#include <cmath>

#include "fm_waves.h"

namespace {

// Output level: about 0.75 dB a step below 99; 0 is silence.
constexpr float DB_PER_OUTPUT_STEP = 0.75f;
// Level scaling lowers an operator above C1 (MIDI 36) by this much per
// semitone at level scaling 99 (about 29 dB at the top of a MIDI keyboard).
constexpr float LEVEL_SCALING_DB_PER_SEMITONE = 0.4f;
constexpr int LEVEL_SCALING_FROM_KEY = 36;
// Key velocity sensitivity 7 takes up to this many dB off the softest note.
constexpr float VELOCITY_DB_AT_FULL_SENSITIVITY = 42.0f;
// Detune: about 2.5 cents a step (assumed; the instrument's detune is a
// small, key-dependent offset).
constexpr float DETUNE_CENTS_PER_STEP = 2.5f;
// A modulator at full level swings its carrier's phase by two cycles (4 pi).
constexpr float MODULATION_CYCLES = 2.0f;
constexpr double PHASE_UNITS = 4294967296.0;   // 2^32 = one cycle
constexpr float PHASE_UNITS_F = 4294967296.0f;
constexpr float DB_PER_HALVING = 6.0206f;
constexpr float INAUDIBLE_DB = 100.0f;
constexpr int A3 = 69;
constexpr double A3_HERTZ = 440.0;

float GainOf(float db)
{
    return db >= INAUDIBLE_DB ? 0.0f : std::exp2(-db / DB_PER_HALVING);
}

// A phase offset of `cycles` cycles, wrapped into 32 bits.
inline std::uint32_t PhaseOffset(float cycles)
{
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(cycles * PHASE_UNITS_F));
}

FmEnvelope::Rates RatesOf(const FmOperatorSetting& op, int reverb)
{
    FmEnvelope::Rates rates;
    rates.attack = op.attackRate;
    rates.decay1 = op.decay1Rate;
    rates.decay2 = op.decay2Rate;
    rates.release = op.releaseRate;
    rates.decay1Level = op.decay1Level;
    rates.rateScaling = op.rateScaling;
    rates.reverb = reverb;
    rates.egShift = op.egShift;
    return rates;
}

} // namespace

void FmNote::start(const FmVoiceSetting& voice, int key, int velocity, float sampleRate)
{
    sampleRate_ = sampleRate;
    key_ = key;
    velocity_ = std::clamp(velocity, 1, 127);
    follow(voice);
    for (Operator& op : op_)
        op.envelope.keyOn();
}

void FmNote::follow(const FmVoiceSetting& voice)
{
    voice_ = voice;
    for (int k = 0; k < FM_OPERATORS; ++k)
        op_[k].envelope.setRates(RatesOf(voice.op[k], voice.reverbRate), key_);
    setLevels();
}

void FmNote::release()
{
    for (Operator& op : op_)
        op.envelope.keyOff();
}

void FmNote::moveTo(int key)
{
    key_ = key;
    follow(voice_);
}

bool FmNote::finished() const
{
    const std::uint8_t carriers = FM_ALGORITHMS[voice_.algorithm].carriers;
    for (int k = 0; k < FM_OPERATORS; ++k)
        if ((carriers >> k & 1) && !op_[k].envelope.finished())
            return false;
    return true;
}

void FmNote::setLevels()
{
    const float softness = static_cast<float>(127 - velocity_) / 126.0f;
    const float aboveC1 = static_cast<float>(std::max(0, key_ - LEVEL_SCALING_FROM_KEY));
    for (int k = 0; k < FM_OPERATORS; ++k) {
        const FmOperatorSetting& op = voice_.op[k];
        if (op.outputLevel == 0 || !op.on) {
            op_[k].fixedDb = INAUDIBLE_DB;
            continue;
        }
        op_[k].fixedDb = DB_PER_OUTPUT_STEP * static_cast<float>(99 - op.outputLevel) +
                         LEVEL_SCALING_DB_PER_SEMITONE * static_cast<float>(op.levelScaling) / 99.0f * aboveC1 +
                         VELOCITY_DB_AT_FULL_SENSITIVITY * static_cast<float>(op.velocitySensitivity) / 7.0f * softness;
    }
}

void FmNote::prepare(const FmNoteModulation& modulation, int frames, float* gainStep)
{
    const float seconds = static_cast<float>(frames) / sampleRate_;
    const double noteHertz = A3_HERTZ * std::exp2((key_ - A3 + static_cast<double>(modulation.semitones)) / 12.0);
    for (int k = 0; k < FM_OPERATORS; ++k) {
        const FmOperatorSetting& setting = voice_.op[k];
        Operator& op = op_[k];
        op.envelope.advance(seconds);
        float db = op.fixedDb + op.envelope.attenuation();
        if (setting.amplitudeModulation)
            db += modulation.amplitudeDipDb;
        db += modulation.egBiasDb * static_cast<float>(setting.egBiasSensitivity) / 7.0f;
        gainStep[k] = (GainOf(db) - op.gain) / static_cast<float>(frames);

        double hertz = 0;
        if (setting.fixed) {
            hertz = FmFixedHertz(setting.fixedRange, setting.coarse, setting.fine);
        } else {
            const double detune = std::exp2(DETUNE_CENTS_PER_STEP * setting.detune / 1200.0);
            hertz = noteHertz * FmRatioX100(setting.coarse, setting.fine) / 100.0 * detune;
        }
        op.increment = static_cast<std::uint32_t>(std::min(hertz / sampleRate_, 0.5) * PHASE_UNITS);
    }
}

void FmNote::render(const FmNoteModulation& modulation, float* out, int frames)
{
    frames = std::clamp(frames, 1, MAX_STEP);
    float gainStep[FM_OPERATORS];
    prepare(modulation, frames, gainStep);
    switch (voice_.algorithm) {
    case 0: renderWith<0>(out, frames, gainStep); break;
    case 1: renderWith<1>(out, frames, gainStep); break;
    case 2: renderWith<2>(out, frames, gainStep); break;
    case 3: renderWith<3>(out, frames, gainStep); break;
    case 4: renderWith<4>(out, frames, gainStep); break;
    case 5: renderWith<5>(out, frames, gainStep); break;
    case 6: renderWith<6>(out, frames, gainStep); break;
    default: renderWith<7>(out, frames, gainStep); break;
    }
}

// The sample loop of one algorithm, the wiring fixed when it is compiled.
// Operators run OP4, OP3, OP2, OP1: every modulator comes before what it
// modulates in all eight algorithms.
template <int ALGORITHM> void FmNote::renderWith(float* out, int frames, const float* gainStep)
{
    constexpr FmAlgorithm wiring = FM_ALGORITHMS[ALGORITHM];
    const FmWaveTable* wave[FM_OPERATORS];
    for (int k = 0; k < FM_OPERATORS; ++k)
        wave[k] = &FM_WAVES[voice_.op[k].wave];
    const float feedback = FM_FEEDBACK_CYCLES[voice_.feedback] * 0.5f;   // on the sum of the last two outputs
    float gain[FM_OPERATORS] = {op_[0].gain, op_[1].gain, op_[2].gain, op_[3].gain};
    std::uint32_t phase[FM_OPERATORS] = {op_[0].phase, op_[1].phase, op_[2].phase, op_[3].phase};
    const std::uint32_t increment[FM_OPERATORS] = {op_[0].increment, op_[1].increment, op_[2].increment,
                                                   op_[3].increment};
    float h0 = feedbackHistory_[0];
    float h1 = feedbackHistory_[1];

    for (int n = 0; n < frames; ++n) {
        float y[FM_OPERATORS];
        y[3] = FmWaveAt(*wave[3], phase[3] + PhaseOffset((h0 + h1) * feedback)) * gain[3];
        h1 = h0;
        h0 = y[3];
        for (int k = 2; k >= 0; --k) {
            float modulation = 0;
            for (int m = k + 1; m < FM_OPERATORS; ++m)
                if (wiring.modulators[k] >> m & 1)
                    modulation += y[m];
            y[k] = FmWaveAt(*wave[k], phase[k] + PhaseOffset(modulation * MODULATION_CYCLES)) * gain[k];
        }
        float sum = 0;
        for (int k = 0; k < FM_OPERATORS; ++k)
            if (wiring.carriers >> k & 1)
                sum += y[k];
        out[n] += sum;
        for (int k = 0; k < FM_OPERATORS; ++k) {
            phase[k] += increment[k];
            gain[k] += gainStep[k];
        }
    }

    for (int k = 0; k < FM_OPERATORS; ++k) {
        op_[k].phase = phase[k];
        op_[k].gain = std::max(gain[k], 0.0f);
    }
    feedbackHistory_[0] = h0;
    feedbackHistory_[1] = h1;
}
