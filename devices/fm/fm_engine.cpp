// The engine's way in (events) and out (the mix of the voices into the two outputs).
#include "fm_engine.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// A carrier at full level comes out at -4 dBFS, so that a single note of
// the factory voices at velocity 100 peaks between about -11 and -3 dBFS;
// what goes over (chords, the voices with several loud carriers) the
// limiter holds under its ceiling.
constexpr float CARRIER_LEVEL = 0.631f;
static_assert(CARRIER_LEVEL < FmLimiter::KNEE, "a voice of one carrier goes through the limiter untouched");
// The outputs are AC coupled, as the instrument's are: a high pass at about
// 5 Hz (an estimate).
constexpr float DC_BLOCK_HERTZ = 5.0f;
// Once its input is silent, the high pass's tail ends below this, half the
// smallest step of 24-bit sound, so that silence is exactly 0.
constexpr float DC_TAIL_END = 1.0f / 16777216.0f;
constexpr float PI = 3.14159265f;
constexpr std::size_t SYSTEM_TUNE = 0;   // 100/64 cent steps, 64 = centre
constexpr int TUNE_CENTRE = 64;
// LFO delay: the LFO sets in after up to this long at delay 99, then grows
// to its depth in half as long again (an estimate; the instrument gives no times).
constexpr float LONGEST_LFO_DELAY_SECONDS = 5.0f;
// Breath controller pitch bias at 0 or 99: this many semitones down or up
// at full breath (an estimate).
constexpr float PITCH_BIAS_SEMITONES = 2.0f;
// Breath controller EG bias at 99, no breath: this many dB down at EG bias
// sensitivity 7 (an estimate).
constexpr float EG_BIAS_DB = 48.0f;

// Denormal floats flushed to zero while the engine renders (and the
// caller's setting given back after), so that the tails of envelopes and
// filters never fall into the slow arithmetic of numbers that small.
class FlushDenormals {
public:
#if defined(__SSE__)
    FlushDenormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | FLUSH_TO_ZERO | DENORMALS_ARE_ZERO); }
    ~FlushDenormals() { _mm_setcsr(saved_); }
#else
    FlushDenormals() {}   // elsewhere the envelopes and the high pass end their tails themselves
#endif
    FlushDenormals(const FlushDenormals&) = delete;
    FlushDenormals& operator=(const FlushDenormals&) = delete;

private:
#if defined(__SSE__)
    static constexpr unsigned FLUSH_TO_ZERO = 0x8000;
    static constexpr unsigned DENORMALS_ARE_ZERO = 0x0040;
    unsigned saved_;
#endif
};

float Fraction(int value, int highest)
{
    return static_cast<float>(value) / static_cast<float>(highest);
}

} // namespace

FmEngine::FmEngine(float sampleRate, std::size_t queueCapacity)
    : sampleRate_(sampleRate), queue_(queueCapacity), limiter_(sampleRate)
{
    lfo_[2].set(70, 2);   // vibrato: a triangle at about 5 Hz
}

bool FmEngine::post(std::span<const FmEvent> batch)
{
    return queue_.push(batch);
}

int FmEngine::soundingNotes() const
{
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void FmEngine::takeEvents()
{
    FmEvent event;
    while (queue_.pop(event)) {
        switch (event.kind) {
        case FmEvent::Kind::Bytes:
            FmStoreBytes(records_, event);
            recordsChanged_ = true;
            break;
        case FmEvent::Kind::Mode:
            if (event.mode != mode_) {
                mode_ = event.mode;
                recordsChanged_ = true;
                silence();
            }
            break;
        case FmEvent::Kind::Channel:
            // A note must find the records that came before it in place.
            if (recordsChanged_)
                rebuild();
            channelMessage(event);
            break;
        }
    }
    if (recordsChanged_)
        rebuild();
}

void FmEngine::rebuild()
{
    recordsChanged_ = false;
    const FmSetup next = FmBuildSetup(records_, mode_);
    if (!FmSameVoiceLayout(next, setup_))
        silence();
    setup_ = next;
    for (Voice& voice : voices_)
        if (voice.active)
            voice.note.follow(setup_.instruments[static_cast<std::size_t>(voice.instrument)].voice);
}

void FmEngine::silence()
{
    for (std::size_t k = 0; k < state_.size(); ++k) {
        InstrumentState& state = state_[k];
        state.lastPitch = soundingPitch(static_cast<int>(k));
        state.lastVoice = -1;
        state.heldCount = 0;
    }
    for (Voice& voice : voices_)
        voice.active = false;
    pendingCount_ = 0;
}

FmLfo& FmEngine::lfoOf(int instrument)
{
    const int select = setup_.instruments[static_cast<std::size_t>(instrument)].lfo;
    return lfo_[static_cast<std::size_t>(select == 3 ? 2 : select == 2 ? 1 : 0)];
}

FmNoteModulation FmEngine::modulationOf(const Voice& voice) const
{
    const auto index = static_cast<std::size_t>(voice.instrument);
    const FmInstrumentSetup& instrument = setup_.instruments[index];
    const FmVoiceSetting& v = instrument.voice;
    const InstrumentState& state = state_[index];
    FmNoteModulation modulation;

    const int tune = std::min<int>(records_.system[SYSTEM_TUNE], 127) - TUNE_CENTRE;
    float semitones = static_cast<float>(tune) / 64.0f + instrument.detuneCents / 100.0f - voice.glide;
    // Micro-tuning moves the key the note plays, transposed and note-shifted
    // as an untuned one (assumed: the table is looked up at that key).
    if (instrument.microTuned)
        semitones += setup_.keyTuning[static_cast<std::size_t>(voice.note.key() & 0x7F)];
    semitones += Fraction(state.bend - 8192, 8192) * static_cast<float>(v.pitchBendRange);
    if (state.breathSeen)
        semitones += Fraction(v.breathPitchBias - 50, 50) * Fraction(state.breath, 127) * PITCH_BIAS_SEMITONES;

    if (instrument.lfo != 0) {
        const int selected = instrument.lfo == 3 ? 2 : instrument.lfo - 1;
        const FmLfo& lfo = lfo_[static_cast<std::size_t>(selected)];
        float delay = 1;
        if (v.lfoDelay > 0) {
            const float onset = LONGEST_LFO_DELAY_SECONDS * Fraction(v.lfoDelay, 99) * Fraction(v.lfoDelay, 99);
            delay = std::clamp((voice.seconds - onset) / (0.5f * onset), 0.0f, 1.0f);
        }
        const float wheel = Fraction(state.wheel, 127);
        const float breath = Fraction(state.breath, 127);
        const float foot = Fraction(state.foot, 127);
        const float pitchDepth = std::min(1.0f, (static_cast<float>(v.pitchDepth) * delay + v.wheelPitch * wheel +
                                                 v.breathPitch * breath + v.footPitch * foot) / 99.0f);
        const float amplitudeDepth =
            std::min(1.0f, (static_cast<float>(v.amplitudeDepth) * delay + v.wheelAmplitude * wheel +
                            v.breathAmplitude * breath + v.footAmplitude * foot) / 99.0f);
        semitones += FM_PMS_CENTS[v.pitchSensitivity] / 100.0f * pitchDepth * lfo.pitch();
        modulation.amplitudeDipDb = FM_AMS_DB[v.amplitudeSensitivity] * amplitudeDepth * lfo.amplitude();
    }
    if (state.breathSeen)
        modulation.egBiasDb = Fraction(v.breathEgBias, 99) * (1.0f - Fraction(state.breath, 127)) * EG_BIAS_DB;
    modulation.semitones = semitones;
    return modulation;
}

void FmEngine::render(float* stereo, std::size_t frames)
{
    const FlushDenormals flush;
    takeEvents();
    while (frames > 0) {
        const int step = static_cast<int>(std::min<std::size_t>(frames, STEP));
        renderStep(stereo, step);
        stereo += 2 * step;
        frames -= static_cast<std::size_t>(step);
    }
}

void FmEngine::renderStep(float* stereo, int frames)
{
    firePending(frames);
    const float seconds = static_cast<float>(frames) / sampleRate_;
    for (int k = 0; k < 2; ++k) {
        const FmInstrumentSetup* owner = nullptr;
        for (const FmInstrumentSetup& instrument : setup_.instruments)
            if (instrument.voiceCount > 0 && instrument.lfo == k + 1) {
                owner = &instrument;
                break;
            }
        if (owner != nullptr)
            lfo_[static_cast<std::size_t>(k)].set(owner->voice.lfoSpeed, owner->voice.lfoWave);
    }
    for (FmLfo& lfo : lfo_)
        lfo.advance(seconds);

    float left[STEP] = {};
    float right[STEP] = {};
    for (Voice& voice : voices_) {
        if (!voice.active)
            continue;
        const auto index = static_cast<std::size_t>(voice.instrument);
        const FmInstrumentSetup& instrument = setup_.instruments[index];
        const InstrumentState& state = state_[index];
        float mono[STEP];
        voice.note.render(modulationOf(voice), mono, frames);

        float gain = CARRIER_LEVEL * instrument.volume * voice.level * Fraction(state.volume, 127) *
                     Fraction(state.volume, 127);
        if (state.footSeen)
            gain *= 1.0f - Fraction(instrument.voice.footVolume, 99) * (1.0f - Fraction(state.foot, 127));
        const float toLeft = instrument.outputOne ? gain * voice.left : 0.0f;
        const float toRight = instrument.outputTwo ? gain * voice.right : 0.0f;
        for (int n = 0; n < frames; ++n) {
            left[n] += mono[n] * toLeft;
            right[n] += mono[n] * toRight;
        }

        voice.seconds += seconds;
        if (voice.glide != 0) {
            const float move = voice.glidePerSecond * seconds;
            voice.glide = std::abs(voice.glide) <= move ? 0.0f : voice.glide - std::copysign(move, voice.glide);
        }
        if (voice.note.finished())
            voice.active = false;
    }

    blockDc(left, right, stereo, frames);
    limiter_.process(stereo, frames);
}

void FmEngine::blockDc(const float* left, const float* right, float* stereo, int frames)
{
    const float pole = 1.0f - 2.0f * PI * DC_BLOCK_HERTZ / sampleRate_;
    const float* in[2] = {left, right};
    for (int c = 0; c < 2; ++c) {
        float before = dcIn_[c];
        float out = dcOut_[c];
        for (int n = 0; n < frames; ++n) {
            const float x = in[c][n];
            out = x - before + pole * out;
            before = x;
            stereo[2 * n + c] = out;
        }
        if (before == 0 && std::abs(out) < DC_TAIL_END)
            out = 0;
        dcIn_[c] = before;
        dcOut_[c] = out;
    }
}
