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
// or its SMPTE division. Meta events other than tempo, and escaped F7
// chunks, are left out. Nothing, with the reason in `problem`, when the
// bytes are not a standard MIDI file or end inside an event.
std::optional<std::vector<TimedMessage>> ParseMidiFile(std::span<const std::uint8_t> file, std::string& problem);
