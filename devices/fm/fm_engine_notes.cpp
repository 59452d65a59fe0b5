// The engine's notes: channel messages, voice assignment and stealing, mono and portamento, the note effects.
#include <algorithm>
#include <cmath>

#include "fm_engine.h"

namespace {

// System setup bytes that decide what comes in.
constexpr std::size_t SYSTEM_CONTROLLERS_IN = 4;   // 0 off, 1 normal, 2..17 channel 1..16 only, 18 omni
constexpr std::size_t SYSTEM_PITCH_BEND_IN = 5;    // same scale
constexpr std::size_t SYSTEM_NOTES_IN = 6;         // 0 all, 1 odd, 2 even
constexpr int RECEPTION_OFF = 0;
constexpr int RECEPTION_NORMAL = 1;
constexpr int RECEPTION_OMNI = 18;

// Effect setup bytes.
enum EffectByte { DELAY_TIME, DELAY_PITCH, DELAY_FEEDBACK, DELAY_LEVEL, PAN_SELECT, PAN_DIRECTION, PAN_RANGE, CHORDS };
constexpr int NO_PITCH_SHIFT = 24;
constexpr int CHORD_NOTES = 4;
constexpr int CHORD_ROOT = 24;
// Estimated timing and levels of the delay: time 0..127 in steps of 10 ms
// from 10 ms; the first echo at the delay level, each further one lower by
// feedback / 8, until it is 48 dB down or the eighth.
constexpr float DELAY_SECONDS_PER_STEP = 0.01f;
constexpr int MOST_ECHOES = 8;
constexpr float QUIETEST_ECHO = 1.0f / 256;

// Portamento time 0..99: seconds for an octave, doubling every 10 steps from
// 10 ms at 1 (an estimate).
float SemitonesPerSecond(int time)
{
    return 12.0f / (0.01f * std::exp2(static_cast<float>(time - 1) / 10.0f));
}

// Whether a controller or pitch bend on `channel` reaches an instrument on
// `own` (0..15, 16 omni) under the reception setting.
bool Reaches(int reception, int channel, int own)
{
    if (reception == RECEPTION_OFF)
        return false;
    if (reception == RECEPTION_NORMAL)
        return own == FM_OMNI || own == channel;
    if (reception >= RECEPTION_OMNI)
        return true;
    return channel == reception - 2;
}

} // namespace

void FmEngine::channelMessage(const FmEvent& event)
{
    if (event.count < 2)
        return;
    const int status = event.bytes[0] & 0xF0;
    const int channel = event.bytes[0] & 0x0F;
    const int a = event.bytes[1] & 0x7F;
    const int b = event.count > 2 ? event.bytes[2] & 0x7F : 0;
    switch (status) {
    case 0x90:
        if (b > 0) {
            noteOn(channel, a, b);
            break;
        }
        [[fallthrough]];
    case 0x80: noteOff(channel, a); break;
    case 0xB0: controller(channel, a, b); break;
    case 0xE0: pitchBend(channel, a | b << 7); break;
    default: break;   // program changes reach the records; pressure plays no part
    }
}

bool FmEngine::hearsNote(int instrument, int channel, int key) const
{
    const FmInstrumentSetup& setup = setup_.instruments[static_cast<std::size_t>(instrument)];
    return setup.voiceCount > 0 && (setup.channel == FM_OMNI || setup.channel == channel) && key >= setup.lowKey &&
           key <= setup.highKey;
}

void FmEngine::noteOn(int channel, int key, int velocity)
{
    const int parity = records_.system[SYSTEM_NOTES_IN];
    if ((parity == 1 && key % 2 == 0) || (parity == 2 && key % 2 == 1))
        return;
    int hearing[FM_INSTRUMENTS];
    int count = 0;
    for (int k = 0; k < FM_INSTRUMENTS; ++k)
        if (hearsNote(k, channel, key))
            hearing[count++] = k;
    if (count == 0)
        return;
    int first = 0;
    if (mode_ == FmPlayMode::Performance && setup_.alternateAssign) {
        // Alternate assign: the instruments that hear the note take turns.
        int& next = alternateNext_[static_cast<std::size_t>(channel)];
        first = next % count;
        next = first + 1;
        count = first + 1;
    }
    const FmEffect effect = mode_ == FmPlayMode::Performance ? setup_.effect : FmEffect::Off;
    for (int h = first; h < count; ++h) {
        const int instrument = hearing[h];
        if (effect == FmEffect::Chord) {
            const std::uint8_t* chord = &records_.effect[CHORDS + CHORD_NOTES * static_cast<std::size_t>(key % 12)];
            for (int n = 0; n < CHORD_NOTES; ++n)
                if (chord[n] <= 48 && std::find(chord, chord + n, chord[n]) == chord + n)
                    playNote(instrument, key, std::clamp(key + chord[n] - CHORD_ROOT, 0, 127), velocity, -1, 1);
            continue;
        }
        playNote(instrument, key, key, velocity, 0, 1);
        if (effect == FmEffect::Delay)
            scheduleEchoes(true, instrument, key, key, velocity);
    }
}

void FmEngine::noteOff(int channel, int key)
{
    for (int k = 0; k < FM_INSTRUMENTS; ++k) {
        const FmInstrumentSetup& setup = setup_.instruments[static_cast<std::size_t>(k)];
        if (setup.voiceCount == 0 || (setup.channel != FM_OMNI && setup.channel != channel))
            continue;
        stopNote(k, key, 0);
        stopNote(k, key, -1);
        if (mode_ == FmPlayMode::Performance && setup_.effect == FmEffect::Delay)
            scheduleEchoes(false, k, key, key, 0);
    }
}

void FmEngine::controller(int channel, int number, int value)
{
    const int reception = records_.system[SYSTEM_CONTROLLERS_IN];
    for (int k = 0; k < FM_INSTRUMENTS; ++k) {
        const FmInstrumentSetup& setup = setup_.instruments[static_cast<std::size_t>(k)];
        if (setup.voiceCount > 0 && Reaches(reception, channel, setup.channel))
            applyController(k, number, value);
    }
}

void FmEngine::applyController(int instrument, int number, int value)
{
    InstrumentState& state = state_[static_cast<std::size_t>(instrument)];
    const bool on = value >= 64;
    switch (number) {
    case 1: state.wheel = value; break;
    case 2:
        state.breath = value;
        state.breathSeen = true;
        break;
    case 4:
        state.foot = value;
        state.footSeen = true;
        break;
    case 7: state.volume = value; break;
    case 64:
        state.sustain = on;
        if (!on)
            for (Voice& voice : voices_)
                if (voice.active && voice.instrument == instrument && voice.sustained)
                    releaseVoice(voice);
        break;
    case 65: state.portamento = on; break;
    case 120:   // all sound off
        for (Voice& voice : voices_)
            if (voice.instrument == instrument)
                voice.active = false;
        state.heldCount = 0;
        break;
    case 123:   // all notes off
        for (Voice& voice : voices_)
            if (voice.active && voice.instrument == instrument && (voice.held || voice.sustained))
                releaseVoice(voice);
        state.heldCount = 0;
        break;
    default: break;
    }
}

void FmEngine::pitchBend(int channel, int value)
{
    const int reception = records_.system[SYSTEM_PITCH_BEND_IN];
    for (int k = 0; k < FM_INSTRUMENTS; ++k) {
        const FmInstrumentSetup& setup = setup_.instruments[static_cast<std::size_t>(k)];
        if (setup.voiceCount > 0 && Reaches(reception, channel, setup.channel))
            state_[static_cast<std::size_t>(k)].bend = value;
    }
}

void FmEngine::playNote(int instrument, int originKey, int key, int velocity, int echo, float level)
{
    const FmInstrumentSetup& setup = setup_.instruments[static_cast<std::size_t>(instrument)];
    if (setup.voice.mono && echo == 0) {
        playMono(instrument, originKey, key, velocity);
        return;
    }
    const float from = soundingPitch(instrument);
    const int index = voiceFor(instrument, originKey, echo);
    Voice& voice = voices_[static_cast<std::size_t>(index)];
    const int played = std::clamp(key + setup.voice.transpose + setup.noteShift, 0, 127);
    const bool wasActive = voice.active;
    voice.active = true;
    voice.held = true;
    voice.sustained = false;
    voice.instrument = instrument;
    voice.originKey = originKey;
    voice.echo = echo;
    voice.age = ++clock_;
    voice.level = level;
    voice.seconds = 0;
    if (!wasActive)
        voice.note = FmNote{};
    voice.note.start(setup.voice, played, velocity, sampleRate_);
    startGlide(voice, instrument, played, from, false);
    panVoice(voice, instrument, played, velocity);
    if (setup.voice.lfoSync && echo == 0)
        lfoOf(instrument).restart();
}

void FmEngine::playMono(int instrument, int originKey, int key, int velocity)
{
    const FmInstrumentSetup& setup = setup_.instruments[static_cast<std::size_t>(instrument)];
    InstrumentState& state = state_[static_cast<std::size_t>(instrument)];
    Voice& voice = voices_[static_cast<std::size_t>(setup.firstVoice)];
    const int played = std::clamp(key + setup.voice.transpose + setup.noteShift, 0, 127);
    const bool legato = voice.active && voice.held && voice.instrument == instrument && state.heldCount > 0;
    if (state.heldCount == MAX_HELD_KEYS) {
        std::copy(state.heldKeys + 1, state.heldKeys + MAX_HELD_KEYS, state.heldKeys);
        --state.heldCount;
    }
    state.heldKeys[state.heldCount++] = originKey;
    if (legato) {
        // One key goes over into the next: the pitch moves, the envelopes go on.
        const float from = soundingPitch(instrument);
        voice.originKey = originKey;
        voice.note.moveTo(played);
        startGlide(voice, instrument, played, from, true);
        return;
    }
    playNote(instrument, originKey, key, velocity, -2, 1);   // -2: played through the mono path
}

void FmEngine::stopNote(int instrument, int originKey, int echo)
{
    const FmInstrumentSetup& setup = setup_.instruments[static_cast<std::size_t>(instrument)];
    if (setup.voice.mono && echo == 0) {
        stopMono(instrument, originKey);
        return;
    }
    for (Voice& voice : voices_)
        if (voice.active && voice.held && voice.instrument == instrument && voice.originKey == originKey &&
            voice.echo == echo)
            releaseVoice(voice);
}

void FmEngine::stopMono(int instrument, int originKey)
{
    const FmInstrumentSetup& setup = setup_.instruments[static_cast<std::size_t>(instrument)];
    InstrumentState& state = state_[static_cast<std::size_t>(instrument)];
    int* end = std::remove(state.heldKeys, state.heldKeys + state.heldCount, originKey);
    state.heldCount = static_cast<int>(end - state.heldKeys);
    Voice& voice = voices_[static_cast<std::size_t>(setup.firstVoice)];
    if (!voice.active || voice.instrument != instrument || voice.originKey != originKey || !voice.held)
        return;
    if (state.heldCount > 0) {
        // Back to the last key still held.
        const int back = state.heldKeys[state.heldCount - 1];
        const int played = std::clamp(back + setup.voice.transpose + setup.noteShift, 0, 127);
        const float from = soundingPitch(instrument);
        voice.originKey = back;
        voice.note.moveTo(played);
        startGlide(voice, instrument, played, from, true);
        return;
    }
    releaseVoice(voice);
}

void FmEngine::releaseVoice(Voice& voice)
{
    voice.held = false;
    if (state_[static_cast<std::size_t>(voice.instrument)].sustain && !voice.sustained) {
        voice.sustained = true;
        return;
    }
    voice.sustained = false;
    voice.age = ++clock_;
    voice.note.release();
}

// The voice a new note of the instrument takes: the one still sounding the
// same key, else a free one, else the oldest released, else the oldest held.
int FmEngine::voiceFor(int instrument, int originKey, int echo)
{
    const FmInstrumentSetup& setup = setup_.instruments[static_cast<std::size_t>(instrument)];
    const int first = setup.firstVoice;
    const int last = first + std::max(setup.voiceCount, 1);
    int free = -1;
    int released = -1;
    int held = -1;
    for (int k = first; k < last; ++k) {
        const Voice& voice = voices_[static_cast<std::size_t>(k)];
        if (voice.active && voice.instrument == instrument && voice.originKey == originKey && voice.echo == echo &&
            !voice.held)
            return k;
        if (!voice.active) {
            if (free < 0)
                free = k;
        } else if (!voice.held && !voice.sustained) {
            if (released < 0 || voice.age < voices_[static_cast<std::size_t>(released)].age)
                released = k;
        } else if (held < 0 || voice.age < voices_[static_cast<std::size_t>(held)].age) {
            held = k;
        }
    }
    return free >= 0 ? free : released >= 0 ? released : held;
}

// The pitch (as a MIDI key) the instrument's last note sounds now, glide
// included; -1 before its first note.
float FmEngine::soundingPitch(int instrument) const
{
    const InstrumentState& state = state_[static_cast<std::size_t>(instrument)];
    if (state.lastVoice < 0)
        return state.lastPitch;
    const Voice& voice = voices_[static_cast<std::size_t>(state.lastVoice)];
    return static_cast<float>(voice.note.key()) - voice.glide;
}

void FmEngine::startGlide(Voice& voice, int instrument, int key, float from, bool legato)
{
    const FmVoiceSetting& v = setup_.instruments[static_cast<std::size_t>(instrument)].voice;
    InstrumentState& state = state_[static_cast<std::size_t>(instrument)];
    const bool on = v.portamentoTime > 0 && (!v.portamentoFootSwitch || state.portamento) && from >= 0;
    // Mode 1: fingered in mono (from a key still held into the next),
    // sustain-key pitch retain in poly (over the notes the pedal holds).
    const bool glides = on && (v.portamentoMode == 0 || (v.mono ? legato : state.sustain));
    voice.glide = glides ? static_cast<float>(key) - from : 0.0f;
    voice.glidePerSecond = glides ? SemitonesPerSecond(v.portamentoTime) : 0.0f;
    state.lastVoice = static_cast<int>(&voice - voices_.data());
}

void FmEngine::panVoice(Voice& voice, int instrument, int key, int velocity)
{
    voice.left = 1;
    voice.right = 1;
    if (mode_ != FmPlayMode::Performance || setup_.effect != FmEffect::Pan)
        return;
    float position = 0.5f;   // 0 output I only, 1 output II only
    switch (records_.effect[PAN_SELECT]) {
    case 0: position = lfoOf(instrument).amplitude(); break;
    case 1: position = static_cast<float>(velocity) / 127.0f; break;
    default: position = static_cast<float>(key) / 127.0f; break;
    }
    position = 0.5f + (position - 0.5f) * static_cast<float>(std::min<int>(records_.effect[PAN_RANGE], 99)) / 99.0f;
    if (records_.effect[PAN_DIRECTION] != 0)
        position = 1.0f - position;
    voice.left = std::min(1.0f, 2.0f * (1.0f - position));
    voice.right = std::min(1.0f, 2.0f * position);
}

void FmEngine::scheduleEchoes(bool on, int instrument, int originKey, int key, int velocity)
{
    const auto delay = static_cast<std::int64_t>(
        DELAY_SECONDS_PER_STEP * static_cast<float>(records_.effect[DELAY_TIME] + 1) * sampleRate_);
    const int shift = std::min<int>(records_.effect[DELAY_PITCH], 48) - NO_PITCH_SHIFT;
    const float feedback = static_cast<float>(std::min<int>(records_.effect[DELAY_FEEDBACK], 7)) / 8.0f;
    float level = static_cast<float>(std::min<int>(records_.effect[DELAY_LEVEL], 99)) / 99.0f;
    for (int echo = 1; echo <= MOST_ECHOES && level >= QUIETEST_ECHO && pendingCount_ < MAX_PENDING; ++echo) {
        Pending& pending = pending_[static_cast<std::size_t>(pendingCount_++)];
        pending = Pending{delay * echo, on, instrument, originKey, echo, std::clamp(key + shift * echo, 0, 127),
                          velocity, level};
        level *= feedback;
    }
}

void FmEngine::firePending(int frames)
{
    int kept = 0;
    for (int k = 0; k < pendingCount_; ++k) {
        Pending pending = pending_[static_cast<std::size_t>(k)];
        pending.frames -= frames;
        if (pending.frames > 0) {
            pending_[static_cast<std::size_t>(kept++)] = pending;
            continue;
        }
        if (pending.on)
            playNote(pending.instrument, pending.originKey, pending.key, pending.velocity, pending.echo, pending.level);
        else
            stopNote(pending.instrument, pending.originKey, pending.echo);
    }
    pendingCount_ = kept;
}
