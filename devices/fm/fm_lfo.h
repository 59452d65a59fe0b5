// The low-frequency oscillator: speed, the four waves, restart for LFO sync.
#pragma once
#include <cstdint>

// Estimates from the instrument's range of speeds: speed 0 runs at about
// 0.06 Hz and 99 at about 50 Hz, evenly spaced in pitch.
class FmLfo {
public:
    enum class Wave : std::uint8_t { SawUp, Square, Triangle, SampleAndHold };

    void set(int speed, int wave);   // speed 0..99, wave 0..3
    void restart();                  // LFO sync: back to the start of a period
    void advance(float seconds);

    // The wave now: -1..1 for the pitch, 0..1 for the amplitude.
    float pitch() const { return value_; }
    float amplitude() const { return (value_ + 1.0f) * 0.5f; }

    static float hertz(int speed);

private:
    void follow();

    int speed_ = -1;
    float hertz_ = 0;
    Wave wave_ = Wave::Triangle;
    float phase_ = 0;                 // 0..1
    float value_ = 0;
    float held_ = 0;                  // sample and hold: the value of this period
    std::uint32_t noise_ = 0x12345678;
};
