// The sound engine on a real audio output through RtAudio: ALSA, PulseAudio and JACK on Linux, CoreAudio, WASAPI elsewhere.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fm_engine.h"

class RtAudio;

// The name of the system's default output, always offered first.
constexpr const char* DEFAULT_AUDIO_OUTPUT = "Default output";

// The outputs there are now: the default, then every device with at least
// two output channels, named by its system ("ALSA: default", "JACK: system").
std::vector<std::string> AudioOutputNames();

// One open stereo stream that pulls blocks from its own engine on RtAudio's
// thread. The engine is made for the rate the device runs at (48 kHz where
// the device offers it).
class AudioOutput {
public:
    // Opens the named output (a name of AudioOutputNames) and starts it;
    // `client` names the stream where the system shows one (JACK's client
    // name). nullptr, with the reason in `problem`, when there is no such
    // output or it does not open. RtAudio's errors stop here.
    static std::unique_ptr<AudioOutput> Open(const std::string& name, const std::string& client, std::string& problem);
    ~AudioOutput();   // stops and closes the stream
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    FmEngine& engine() { return *engine_; }
    unsigned sampleRate() const { return rate_; }
    unsigned periodFrames() const { return period_; }
    const std::string& name() const { return name_; }

private:
    AudioOutput() = default;

    std::unique_ptr<RtAudio> audio_;
    std::unique_ptr<FmEngine> engine_;
    std::string name_;
    unsigned rate_ = 48000;
    unsigned period_ = 256;
};
