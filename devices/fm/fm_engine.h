// The simulated TX81Z's sound: eight voices of four-operator FM, played from the instrument's records and notes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fm_event_queue.h"
#include "fm_lfo.h"
#include "fm_limiter.h"
#include "fm_note.h"
#include "fm_setup.h"

// Renders blocks of stereo samples: output I on the left, output II on the
// right. Everything it needs is allocated when it is made; render neither
// allocates nor locks, so it may run on an audio thread. Changes come in
// through post, in order, from one other thread at a time.
//
// What it plays:
// - single mode: the edit voice on the basic receive channel (system byte 1;
//   16 is omni), eight notes; performance mode: the eight instruments of
//   the performance edit buffer, each on its own channel, keys and number of
//   notes, with its detune, note shift, volume and outputs, and the delay,
//   pan or chord effect;
// - notes, controllers 1 (wheel), 2 (breath), 4 (foot), 7 (volume), 64
//   (sustain), 65 (portamento), 120 and 123 (sound and notes off), pitch
//   bend, as the system setup lets them in (note, control change and pitch
//   bend reception, bytes 4..6); program changes act on the records
//   instead, so they arrive as record bytes;
// - a ninth note on an instrument whose notes are all sounding takes the
//   voice of its oldest released note, or else of its oldest held note;
//   mono voices play legato, last note first;
// - portamento glides from the pitch the instrument's last note sounds at
//   that moment (also half way through a glide), in the modes the
//   instrument's owner's manual names: in mono 0 "full time" (every note
//   glides) and 1 "fingered" (only a key played while another is held); in
//   poly 0 "full time" and 1 "sustain-key pitch retain", where the notes the
//   sustain pedal holds keep their pitch and only the notes played over them
//   glide (read from the mode's name: that without the pedal no note glides
//   is assumed);
// - the delay, pan and chord effects work on notes, as the instrument's own
//   do: echoes and chord notes take voices of their instrument.
class FmEngine {
public:
    explicit FmEngine(float sampleRate, std::size_t queueCapacity = 4096);
    FmEngine(const FmEngine&) = delete;
    FmEngine& operator=(const FmEngine&) = delete;

    // Producer side: the whole batch or, when the queue is full, nothing (false).
    bool post(std::span<const FmEvent> batch);
    std::size_t queueCapacity() const { return queue_.capacity(); }

    // Consumer side: takes every batch posted so far, then renders `frames`
    // frames of interleaved stereo into `stereo` (2 x frames floats).
    void render(float* stereo, std::size_t frames);

    float sampleRate() const { return sampleRate_; }
    // Notes sounding now (consumer side).
    int soundingNotes() const;

private:
    static constexpr int STEP = 32;              // frames between two control updates (0.67 ms at 48 kHz)
    static constexpr int MAX_PENDING = 128;      // echoes waiting to start or stop
    static constexpr int MAX_HELD_KEYS = 16;     // the key stack of a mono instrument

    struct Voice {
        FmNote note;
        bool active = false;
        bool held = false;
        bool sustained = false;
        int instrument = 0;
        int originKey = 0;       // the key as it came in (note offs match on it)
        int echo = 0;            // 0: the note played, k: its k-th echo, -1: a chord note
        std::uint64_t age = 0;   // when it started or was released
        float level = 1;         // echo level
        float left = 1;          // pan of output I
        float right = 1;         // pan of output II
        float glide = 0;         // semitones still to glide
        float glidePerSecond = 0;
        float seconds = 0;       // since key on, for the LFO delay
    };

    struct InstrumentState {
        int wheel = 0;
        int breath = 0;
        int foot = 0;
        int volume = 127;
        bool breathSeen = false;  // no breath controller yet: EG bias does not hold the sound back
        bool footSeen = false;    // no foot controller yet: full volume
        bool sustain = false;
        bool portamento = false;
        int bend = 8192;
        int lastVoice = -1;      // the voice of its last note, -1 = none since the last silence
        float lastPitch = -1;    // where that voice's pitch was then (as a MIDI key); -1 = no note yet
        int heldKeys[MAX_HELD_KEYS] = {};
        int heldCount = 0;
    };

    struct Pending {
        std::int64_t frames = 0;   // until it is due
        bool on = false;
        int instrument = 0;
        int originKey = 0;
        int echo = 0;
        int key = 0;
        int velocity = 0;
        float level = 1;
    };

    void takeEvents();
    void rebuild();
    void channelMessage(const FmEvent& event);
    void noteOn(int channel, int key, int velocity);
    void noteOff(int channel, int key);
    void controller(int channel, int number, int value);
    void pitchBend(int channel, int value);
    void applyController(int instrument, int number, int value);
    bool hearsNote(int instrument, int channel, int key) const;
    void playNote(int instrument, int originKey, int key, int velocity, int echo, float level);
    void stopNote(int instrument, int originKey, int echo);
    void playMono(int instrument, int originKey, int key, int velocity);
    void stopMono(int instrument, int originKey);
    int voiceFor(int instrument, int originKey, int echo);
    void releaseVoice(Voice& voice);
    float soundingPitch(int instrument) const;
    void startGlide(Voice& voice, int instrument, int key, float from, bool legato);
    void panVoice(Voice& voice, int instrument, int key, int velocity);
    void scheduleEchoes(bool on, int instrument, int originKey, int key, int velocity);
    void firePending(int frames);
    void silence();
    FmLfo& lfoOf(int instrument);
    FmNoteModulation modulationOf(const Voice& voice) const;
    void renderStep(float* stereo, int frames);
    void blockDc(const float* left, const float* right, float* stereo, int frames);

    float sampleRate_;
    FmEventQueue queue_;
    FmRecordCopy records_;
    FmPlayMode mode_ = FmPlayMode::Single;
    bool recordsChanged_ = true;
    FmSetup setup_;
    std::array<Voice, FM_VOICES> voices_;
    std::array<InstrumentState, FM_INSTRUMENTS> state_;
    std::array<FmLfo, 3> lfo_;                    // LFO 1, LFO 2, vibrato
    std::array<Pending, MAX_PENDING> pending_;
    int pendingCount_ = 0;
    std::array<int, 16> alternateNext_{};         // alternate assign: the next instrument by channel
    std::uint64_t clock_ = 0;                     // counts note starts and releases
    float dcIn_[2] = {0, 0};                      // the outputs' high pass
    float dcOut_[2] = {0, 0};
    FmLimiter limiter_;
};
