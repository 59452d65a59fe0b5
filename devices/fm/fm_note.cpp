// A sounding note: operator levels and frequencies at each step, and the sample loop of each algorithm.
#include "fm_note.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "fm_waves.h"

namespace {

// Output level: 0.75 dB a step below 99, the step of the chips' total level
// (an estimate: that the instrument maps its levels one to one onto it); 0 is
// silence.
constexpr float DB_PER_OUTPUT_STEP = 0.75f;
// Level scaling lowers an operator above C1 (MIDI 36) by this much per
// semitone at level scaling 99 (about 29 dB at the top of a MIDI keyboard;
// an estimate).
constexpr float LEVEL_SCALING_DB_PER_SEMITONE = 0.4f;
constexpr int LEVEL_SCALING_FROM_KEY = 36;
// Key velocity sensitivity 7 takes up to this many dB off the softest note,
// in a straight line in dB from velocity 127 down to 1 (both estimates).
constexpr float VELOCITY_DB_AT_FULL_SENSITIVITY = 42.0f;
// A modulator at full output adds up to four cycles (8 pi) to its carrier's
// phase, as on the OPM-family chips, whose modulation input takes the
// modulator's output shifted so that full scale is four periods of the wave.
constexpr float MODULATION_CYCLES = 4.0f;
constexpr double PHASE_UNITS = 4294967296.0;   // 2^32 = one cycle
constexpr float PHASE_UNITS_F = 4294967296.0f;
constexpr float DB_PER_HALVING = 6.0206f;
constexpr float INAUDIBLE_DB = 100.0f;
constexpr int A3 = 69;
constexpr double A3_HERTZ = 440.0;

// 2^x for the levels and pitches of each step, within 2e-5 of the value (a
// fortieth of a cent): the integer part goes straight into the exponent, the
// series of 2^f to its sixth power does the rest.
float FastExp2(float x)
{
    x = std::clamp(x, -126.0f, 126.0f);
    int whole = static_cast<int>(x);   // towards zero, then down for negative numbers
    if (static_cast<float>(whole) > x)
        --whole;
    const float f = x - static_cast<float>(whole);
    const float p =
        1.0f + f * (0.693147182f + f * (0.240226507f + f * (0.0555040525f + f * (0.00961812911f + f * (0.00133335581f + f * 0.000154035304f)))));
    return p * std::bit_cast<float>(static_cast<std::uint32_t>(whole + 127) << 23);
}

float GainOf(float db)
{
    return db >= INAUDIBLE_DB ? 0.0f : FastExp2(-db / DB_PER_HALVING);
}

// A phase offset already in phase units (2^32 a cycle), wrapped into 32 bits.
inline std::uint32_t PhaseOffset(float units)
{
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(units));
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
    setFrequencies();
}

void FmNote::setFrequencies()
{
    for (int k = 0; k < FM_OPERATORS; ++k) {
        const FmOperatorSetting& setting = voice_.op[k];
        Operator& op = op_[k];
        if (setting.fixed) {
            op.ratio = 0;
            op.fixedHertz = static_cast<float>(FmFixedHertz(setting.fixedRange, setting.coarse, setting.fine));
        } else {
            op.ratio = static_cast<float>(FmRatioX100(setting.coarse, setting.fine) / 100.0);
            const int steps = setting.detune == 0 ? 0 : FM_DETUNE_STEPS[FmKeyCode(key_)][std::abs(setting.detune) - 1];
            op.detuneHertz = static_cast<float>((setting.detune < 0 ? -steps : steps) * FM_DETUNE_HERTZ_PER_STEP);
        }
    }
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
    const float noteHertz =
        static_cast<float>(A3_HERTZ) * FastExp2((static_cast<float>(key_ - A3) + modulation.semitones) * (1.0f / 12.0f));
    // Phase units a sample for one hertz; a frequency stops at half the sample rate.
    const float unitsPerHertz = static_cast<float>(PHASE_UNITS) / sampleRate_;
    constexpr float HIGHEST_INCREMENT = 2147483648.0f;
    for (int k = 0; k < FM_OPERATORS; ++k) {
        const FmOperatorSetting& setting = voice_.op[k];
        Operator& op = op_[k];
        op.envelope.advance(seconds);
        float db = op.fixedDb + op.envelope.attenuation();
        if (setting.amplitudeModulation)
            db += modulation.amplitudeDipDb;
        db += modulation.egBiasDb * static_cast<float>(setting.egBiasSensitivity) / 7.0f;
        if (db != op.lastDb) {
            op.lastDb = db;
            op.target = GainOf(db);
        }
        gainStep[k] = (op.target - op.gain) / static_cast<float>(frames);

        const float hertz = op.ratio > 0 ? (noteHertz + op.detuneHertz) * op.ratio : op.fixedHertz;
        op.increment = static_cast<std::uint32_t>(std::min(hertz * unitsPerHertz, HIGHEST_INCREMENT));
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

namespace {

template <int ALGORITHM> constexpr bool Modulates(int from, int to)
{
    return (FM_ALGORITHMS[ALGORITHM].modulators[to] >> from & 1) != 0;
}

template <int ALGORITHM> constexpr bool Heard(int k)
{
    return (FM_ALGORITHMS[ALGORITHM].carriers >> k & 1) != 0;
}

// An operator nothing modulates but (for OP4) its own feedback.
template <int ALGORITHM> constexpr bool Unmodulated(int k)
{
    return FM_ALGORITHMS[ALGORITHM].modulators[k] == 0;
}

constexpr float MODULATION_UNITS = MODULATION_CYCLES * PHASE_UNITS_F;

} // namespace

// One algorithm's samples, its wiring fixed when it is compiled. The first
// pass runs OP4 with its feedback (each of its samples waits for the one
// before) and, alongside, the operators nothing modulates; the second runs
// each modulated operator over the whole step, OP3, OP2, OP1 in that order
// (every modulator comes before what it modulates in all eight
// algorithms), where no sample waits for another.
template <int ALGORITHM> void FmNote::renderWith(float* out, int frames, const float* gainStep)
{
    float y[FM_OPERATORS][MAX_STEP];
    const FmWaveTable* wave[FM_OPERATORS];
    for (int k = 0; k < FM_OPERATORS; ++k)
        wave[k] = &FM_WAVES[voice_.op[k].wave];
    const auto modulated = [&](auto k) {
        constexpr int K = decltype(k)::value;
        if constexpr (K < 3 && !Unmodulated<ALGORITHM>(K)) {
            Operator& op = op_[K];
            std::uint32_t phase = op.phase;
            float gain = op.gain;
            const float step = gainStep[K];
            for (int n = 0; n < frames; ++n) {
                float m = 0;
                if constexpr (Modulates<ALGORITHM>(3, K))
                    m += y[3][n];
                if constexpr (K < 2 && Modulates<ALGORITHM>(2, K))
                    m += y[2][n];
                if constexpr (K < 1 && Modulates<ALGORITHM>(1, K))
                    m += y[1][n];
                y[K][n] = FmWaveAt(*wave[K], phase + PhaseOffset(m * MODULATION_UNITS)) * gain;
                phase += op.increment;
                gain += step;
            }
            op.phase = phase;
            op.gain = std::max(gain, 0.0f);
        }
    };

    {
        // OP4 hears the mean of its last two outputs; the older one's share
        // is worked out off the path from one output to the next.
        const float feedback = FM_FEEDBACK_CYCLES[voice_.feedback] * 0.5f * PHASE_UNITS_F;
        std::uint32_t phase[FM_OPERATORS];
        float gain[FM_OPERATORS];
        std::uint32_t increment[FM_OPERATORS];
        for (int k = 0; k < FM_OPERATORS; ++k) {
            phase[k] = op_[k].phase;
            gain[k] = op_[k].gain;
            increment[k] = op_[k].increment;
        }
        float h0 = feedbackHistory_[0];
        float h1 = feedbackHistory_[1];
        const auto alongside = [&](auto k, int n) {
            constexpr int K = decltype(k)::value;
            if constexpr (Unmodulated<ALGORITHM>(K)) {
                y[K][n] = FmWaveAt(*wave[K], phase[K]) * gain[K];
                phase[K] += increment[K];
                gain[K] += gainStep[K];
            }
        };
        for (int n = 0; n < frames; ++n) {
            const std::uint32_t older = PhaseOffset(h1 * feedback);
            const float out3 = FmWaveAt(*wave[3], phase[3] + older + PhaseOffset(h0 * feedback)) * gain[3];
            y[3][n] = out3;
            h1 = h0;
            h0 = out3;
            phase[3] += increment[3];
            gain[3] += gainStep[3];
            alongside(std::integral_constant<int, 2>{}, n);
            alongside(std::integral_constant<int, 1>{}, n);
            alongside(std::integral_constant<int, 0>{}, n);
        }
        op_[3].phase = phase[3];
        op_[3].gain = std::max(gain[3], 0.0f);
        for (int k = 0; k < 3; ++k)
            if (Unmodulated<ALGORITHM>(k)) {
                op_[k].phase = phase[k];
                op_[k].gain = std::max(gain[k], 0.0f);
            }
        feedbackHistory_[0] = h0;
        feedbackHistory_[1] = h1;
    }
    modulated(std::integral_constant<int, 2>{});
    modulated(std::integral_constant<int, 1>{});
    modulated(std::integral_constant<int, 0>{});

    for (int n = 0; n < frames; ++n) {
        float sum = y[0][n];
        if constexpr (Heard<ALGORITHM>(1))
            sum += y[1][n];
        if constexpr (Heard<ALGORITHM>(2))
            sum += y[2][n];
        if constexpr (Heard<ALGORITHM>(3))
            sum += y[3][n];
        out[n] = sum;
    }
}
