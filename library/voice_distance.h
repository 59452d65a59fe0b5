// How far apart two voices sound: a distance over their parameters, each normalised to its range and weighed by how much it is heard.
#pragma once
#include <cstdint>
#include <span>

// The distance between two voices given by their sound bytes (SoundBytes of
// a voice: 77 VCED bytes, then 23 ACED bytes): 0 for the same parameters, 1
// when every parameter lies at opposite ends of its range. Envelopes,
// levels, frequency ratios, the algorithm and the waves weigh most. A byte
// beyond its parameter's range counts as the range's end. Sound bytes of
// another size give 1.
float VoiceDistance(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
