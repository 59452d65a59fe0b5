// Audio output over the device layer's audio outputs.
#include "audio.h"

#include "audio_output.h"
#include "machine_sound.h"

std::vector<std::string> AudioOutputList()
{
    std::vector<std::string> list{AUDIO_OFF};
    for (const std::string& name : AudioOutputNames())
        list.push_back(name);
    return list;
}

bool UseAudioOutput(const std::string& name, std::string& problem)
{
    return PlayMachineSound(name == AUDIO_OFF ? std::string() : name, problem);
}
