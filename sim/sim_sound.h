// tx81z-sim's sound: the simulator's engine on an audio output, or silence with the reason said once.
#pragma once
#include <memory>
#include <string>

#include "audio_output.h"
#include "simulator_sound.h"

class SimSound {
public:
    // `audio` is an output of --list-audio, "default" or "none"; `client`
    // names the stream (JACK's client). When no output opens the simulator
    // goes on silently and the reason goes to stderr, once.
    SimSound(Tx81zSimulator& synth, const std::string& audio, const std::string& client);
    ~SimSound();
    SimSound(const SimSound&) = delete;
    SimSound& operator=(const SimSound&) = delete;

private:
    Tx81zSimulator& synth_;
    std::unique_ptr<AudioOutput> output_;
    std::unique_ptr<SimulatorSound> sound_;
};

// The name of the output --audio names: "default" is the system's default.
std::string AudioOutputOption(const std::string& audio);
