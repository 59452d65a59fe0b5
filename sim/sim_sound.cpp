// Opening tx81z-sim's audio output and attaching the simulator to its engine.
#include "sim_sound.h"

#include <cstdio>

std::string AudioOutputOption(const std::string& audio)
{
    return audio == "default" ? std::string(DEFAULT_AUDIO_OUTPUT) : audio;
}

SimSound::SimSound(Tx81zSimulator& synth, const std::string& audio, const std::string& client)
    : synth_(synth)
{
    if (audio == "none")
        return;
    std::string problem;
    output_ = AudioOutput::Open(AudioOutputOption(audio), client, problem);
    if (!output_) {
        std::fprintf(stderr, "tx81z-sim: no sound (%s); the simulator works on silently\n", problem.c_str());
        return;
    }
    sound_ = std::make_unique<SimulatorSound>(output_->engine());
    sound_->sync(synth.state());
    synth.setListener(sound_.get());
    std::printf("tx81z-sim sound: %s, %u Hz, %u frames a period\n", output_->name().c_str(), output_->sampleRate(),
                output_->periodFrames());
}

SimSound::~SimSound()
{
    synth_.setListener(nullptr);
    sound_.reset();
    output_.reset();
}
