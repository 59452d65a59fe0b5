// Standard MIDI files (format 0 and 1) read into messages with the time each is due.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct TimedMessage {
    double seconds = 0;                 // from the start of the file
    std::vector<std::uint8_t> bytes;    // a channel message, or System Exclusive F0 .. F7
};

// Every channel and System Exclusive message of all tracks, in time order
// (messages at the same time in track order), timed by the file's tempo map
// or its SMPTE division; every time is finite. Meta events other than tempo
// (and a tempo of 0), and escaped F7 chunks, are left out. Nothing, with the
// reason in `problem`, when the bytes are not a standard MIDI file (format
// 0, 1 or 2 with ticks a quarter note, or an SMPTE frame rate of 24, 25, 29
// or 30 with at least one tick a frame), or end inside an event.
std::optional<std::vector<TimedMessage>> ParseMidiFile(std::span<const std::uint8_t> file, std::string& problem);

// The messages due within the first `seconds` of the file; those after are
// dropped. True when any was.
bool KeepFirstSeconds(std::vector<TimedMessage>& messages, double seconds);
