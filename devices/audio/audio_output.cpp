// Finding and opening an audio output through RtAudio; RtAudio's exceptions stop here.
#include "audio_output.h"

#include <RtAudio.h>

#include <algorithm>
#include <mutex>

#if defined(WEXO_QUIET_ALSA)
#include <alsa/asoundlib.h>
#endif

namespace {

constexpr unsigned PREFERRED_RATE = 48000;
constexpr unsigned PREFERRED_PERIOD = 256;   // frames: 5.3 ms at 48 kHz
constexpr unsigned CHANNELS = 2;             // output I, output II

struct System {
    RtAudio::Api api;
    const char* label;
};
constexpr System SYSTEMS[] = {
    {RtAudio::LINUX_ALSA, "ALSA"},        {RtAudio::LINUX_PULSE, "PulseAudio"},
    {RtAudio::UNIX_JACK, "JACK"},         {RtAudio::LINUX_OSS, "OSS"},
    {RtAudio::MACOSX_CORE, "CoreAudio"},  {RtAudio::WINDOWS_WASAPI, "WASAPI"},
    {RtAudio::WINDOWS_ASIO, "ASIO"},      {RtAudio::WINDOWS_DS, "DirectSound"},
};

const char* LabelOf(RtAudio::Api api)
{
    for (const System& system : SYSTEMS)
        if (system.api == api)
            return system.label;
    return nullptr;
}

// The systems compiled into RtAudio that can play, in the order RtAudio prefers them.
std::vector<RtAudio::Api> Systems()
{
    std::vector<RtAudio::Api> apis;
    RtAudio::getCompiledApi(apis);
    std::erase_if(apis, [](RtAudio::Api api) { return LabelOf(api) == nullptr; });
    return apis;
}

bool CanPlay(const RtAudio::DeviceInfo& info)
{
    return info.probed && info.outputChannels >= CHANNELS;
}

unsigned RateFor(const RtAudio::DeviceInfo& info)
{
    const std::vector<unsigned>& rates = info.sampleRates;
    if (rates.empty() || std::find(rates.begin(), rates.end(), PREFERRED_RATE) != rates.end())
        return PREFERRED_RATE;
    return info.preferredSampleRate != 0 ? info.preferredSampleRate : rates.front();
}

// ALSA's library reports every card it cannot find on stderr while
// RtAudio asks it for devices; the answer (no such device) is enough.
#if defined(WEXO_QUIET_ALSA)
void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietSystems()
{
#if defined(WEXO_QUIET_ALSA)
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(IgnoreAlsa); });
#endif
}

int Pull(void* output, void*, unsigned int frames, double, RtAudioStreamStatus, void* engine)
{
    static_cast<FmEngine*>(engine)->render(static_cast<float*>(output), frames);
    return 0;
}

} // namespace

std::vector<std::string> AudioOutputNames()
{
    QuietSystems();
    std::vector<std::string> names{DEFAULT_AUDIO_OUTPUT};
    for (RtAudio::Api api : Systems()) {
        try {
            RtAudio audio(api);
            audio.showWarnings(false);
            const unsigned count = audio.getDeviceCount();
            for (unsigned k = 0; k < count; ++k) {
                const RtAudio::DeviceInfo info = audio.getDeviceInfo(k);
                if (CanPlay(info))
                    names.push_back(std::string(LabelOf(api)) + ": " + info.name);
            }
        } catch (const RtAudioError&) {
            // A system that cannot be asked offers nothing.
        }
    }
    return names;
}

std::unique_ptr<AudioOutput> AudioOutput::Open(const std::string& name, const std::string& client,
                                               std::string& problem)
{
    QuietSystems();
    std::unique_ptr<AudioOutput> output(new AudioOutput);
    try {
        RtAudio::Api api = RtAudio::UNSPECIFIED;
        std::string device;
        if (name != DEFAULT_AUDIO_OUTPUT) {
            for (RtAudio::Api candidate : Systems()) {
                const std::string prefix = std::string(LabelOf(candidate)) + ": ";
                if (name.rfind(prefix, 0) == 0) {
                    api = candidate;
                    device = name.substr(prefix.size());
                }
            }
            if (api == RtAudio::UNSPECIFIED) {
                problem = "no audio output named \"" + name + "\"";
                return nullptr;
            }
        }
        output->audio_ = std::make_unique<RtAudio>(api);
        RtAudio& audio = *output->audio_;
        audio.showWarnings(false);
        const unsigned count = audio.getDeviceCount();
        unsigned index = count;
        if (device.empty()) {
            if (count > 0)
                index = audio.getDefaultOutputDevice();
        } else {
            for (unsigned k = 0; k < count && index == count; ++k)
                if (audio.getDeviceInfo(k).name == device)
                    index = k;
        }
        if (index >= count) {
            problem = device.empty() ? "no audio output device" : "no audio output named \"" + name + "\"";
            return nullptr;
        }
        const RtAudio::DeviceInfo info = audio.getDeviceInfo(index);
        if (!CanPlay(info)) {
            problem = "\"" + info.name + "\" has no stereo output";
            return nullptr;
        }
        output->rate_ = RateFor(info);
        output->engine_ = std::make_unique<FmEngine>(static_cast<float>(output->rate_));
        output->name_ = name;
        RtAudio::StreamParameters parameters;
        parameters.deviceId = index;
        parameters.nChannels = CHANNELS;
        RtAudio::StreamOptions options;
        options.streamName = client;
        unsigned frames = PREFERRED_PERIOD;
        audio.openStream(&parameters, nullptr, RTAUDIO_FLOAT32, output->rate_, &frames, &Pull, output->engine_.get(),
                         &options);
        output->period_ = frames;
        audio.startStream();
        return output;
    } catch (const RtAudioError& failure) {
        problem = failure.getMessage();
        return nullptr;
    }
}

AudioOutput::~AudioOutput()
{
    if (!audio_)
        return;
    try {
        // Abort, not stop: the sound ends with the program, so there is nothing
        // to drain, and JACK's stop waits on a condition without holding its lock.
        if (audio_->isStreamRunning())
            audio_->abortStream();
        if (audio_->isStreamOpen())
            audio_->closeStream();
    } catch (const RtAudioError&) {
        // The device went away first; closing has nothing left to do.
    }
}
