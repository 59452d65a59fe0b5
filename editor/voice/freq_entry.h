// A frequency typed as the instrument shows it, a ratio or in fixed mode hertz, and the operator's values nearest to it.
#pragma once

// The values that make an operator's frequency: its fixed range (fixed mode
// only), coarse and fine.
struct FrequencyChoice {
    char range;    // 0..7
    char coarse;   // 0..63
    char fine;     // 0..15
    bool operator==(const FrequencyChoice&) const = default;
};

// The number a typed text starts with ("2", "2.00", " .50", "440Hz", "440 Hz"):
// blanks before it and a unit after it are let go. False, value untouched,
// when the text holds no number or a negative one.
bool ParseFrequency(const char* text, double& value);

// The coarse and fine values whose ratio (the table the display reads) lies
// nearest to ratio; of equals the smallest coarse, then the smallest fine.
// range is 0.
FrequencyChoice NearestRatio(double ratio);

// The range, coarse and fine whose fixed frequency lies nearest to hertz; of
// equals the range in use (rangeNow) before the others from the lowest, then
// the smallest coarse and fine.
FrequencyChoice NearestFixed(double hertz, int rangeNow);
