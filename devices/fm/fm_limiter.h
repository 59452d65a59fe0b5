// The limiter behind the mix of the two outputs: loud chords are held under full scale without clipping.
#pragma once

// Works on interleaved stereo, both outputs by the louder of the two. Below
// its knee it passes the sound untouched; above it the gain follows a soft
// curve that comes ever closer to the ceiling and never reaches it. The
// envelope takes a new peak at once (no sample gets over the curve), holds
// it for a little while and then lets go slowly, so that a held chord keeps
// one gain through its periods instead of a gain that ripples with them.
// Nothing in it allocates, and at rest its state is exactly where it started.
class FmLimiter {
public:
    // Linear levels: the knee, and the ceiling no sample reaches. The knee
    // sits just above a carrier at full level, so that a voice of one
    // carrier goes through untouched; under the ceiling even the loudest
    // single note of the factory voices peaks below -3 dBFS.
    static constexpr float KNEE = 0.66f;      // -3.6 dBFS
    static constexpr float CEILING = 0.70f;   // -3.1 dBFS

    explicit FmLimiter(float sampleRate);

    // Limits `frames` frames of interleaved stereo in place.
    void process(float* stereo, int frames);

private:
    static float gainFor(float envelope);

    float releasePerFrame_;
    int holdFrames_;
    float envelope_ = KNEE;   // never below the knee, where the gain is 1
    int hold_ = 0;
    float gain_ = 1;
};
