// Audio output over the device layer's audio outputs, or over a stand-in that keeps a run silent.
#include "audio.h"

#include "audio_output.h"
#include "machine_sound.h"

const char* const AUDIO_DEFAULT = DEFAULT_AUDIO_OUTPUT;

namespace {

AudioOpener opener = PlayMachineSound;

} // namespace

std::vector<std::string> AudioOutputList()
{
    std::vector<std::string> list{AUDIO_OFF};
    for (const std::string& name : AudioOutputNames())
        list.push_back(name);
    return list;
}

bool UseAudioOutput(const std::string& name, std::string& problem)
{
    return opener(name == AUDIO_OFF ? std::string() : name, problem);
}

void SetAudioOpener(AudioOpener replacement)
{
    opener = replacement ? replacement : PlayMachineSound;
}

bool OpenNoAudio(const std::string&, std::string&)
{
    return true;
}
