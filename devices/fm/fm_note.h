// One sounding note: four operators wired by the voice's algorithm, their envelopes, levels and frequencies.
#pragma once
#include <cstdint>

#include "fm_envelope.h"
#include "fm_records.h"

// What the note's instrument adds at this moment, worked out by the engine.
struct FmNoteModulation {
    float semitones = 0;          // pitch on top of the note's key: tune, bend, LFO, bias, glide
    float amplitudeDipDb = 0;     // LFO amplitude dip for the operators with AM enabled
    float egBiasDb = 0;           // breath controller EG bias at full EG bias sensitivity
};

class FmNote {
public:
    // The longest step render() takes.
    static constexpr int MAX_STEP = 64;

    // Key on for MIDI key 0..127 at velocity 1..127 with the voice; the
    // envelopes start their attack from where they are (a stolen note does
    // not click back to silence first).
    void start(const FmVoiceSetting& voice, int key, int velocity, float sampleRate);
    // The voice's settings changed while the note sounds: levels, rates,
    // frequencies and the algorithm follow from the next step on.
    void follow(const FmVoiceSetting& voice);
    void release();
    // Moves to another key without a new attack (legato in mono mode).
    void moveTo(int key);

    // Writes `frames` (at most MAX_STEP) samples of the note into `out`;
    // levels move smoothly from where the last step left them to this step's.
    void render(const FmNoteModulation& modulation, float* out, int frames);

    // Every carrier's envelope has ended: the note is silent for good.
    bool finished() const;
    int key() const { return key_; }

private:
    struct Operator {
        FmEnvelope envelope;
        std::uint32_t phase = 0;
        std::uint32_t increment = 0;
        float gain = 0;            // linear, where the last step ended
        float fixedDb = 0;         // output level, level scaling and velocity, in dB down
        float ratio = 1;           // of the note's frequency; 0 in fixed mode
        float detuneHertz = 0;     // added to the note's frequency before the ratio
        float fixedHertz = 0;      // in fixed mode
        float lastDb = -1;         // the attenuation the gain was last worked out for
        float target = 0;          // the gain for lastDb
    };

    void setLevels();
    void setFrequencies();
    void prepare(const FmNoteModulation& modulation, int frames, float* gainStep);
    template <int ALGORITHM> void renderWith(float* out, int frames, const float* gainStep);

    FmVoiceSetting voice_;
    Operator op_[FM_OPERATORS];
    float feedbackHistory_[2] = {0, 0};
    float sampleRate_ = 48000;
    int key_ = 60;
    int velocity_ = 100;
};
