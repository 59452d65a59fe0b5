// Audio output: the outputs the built-in simulated TX81Z can sound through, and the choice of one.
#pragma once
#include <string>
#include <vector>

// The first line of the list: no sound.
constexpr const char* AUDIO_OFF = "Off";
// The second: the system's default output, the one a newcomer hears.
extern const char* const AUDIO_DEFAULT;

// "Off", then the system's default output, then every audio output found.
std::vector<std::string> AudioOutputList();

// The simulator sounds through the named output from now on ("Off" or an
// empty name: silent). False, with the reason in `problem` and the
// simulator silent, when that output is not there or does not open.
bool UseAudioOutput(const std::string& name, std::string& problem);

// How this run opens an output for UseAudioOutput (an empty name: silence).
// By default the device layer plays through the system's audio; the test
// suites and wexo-script put OpenNoAudio in, so that they stay silent, and a
// test may put in one that fails. nullptr: the device layer's again.
using AudioOpener = bool (*)(const std::string& name, std::string& problem);
void SetAudioOpener(AudioOpener opener);
// Opens nothing and says it worked: a run that stays silent whatever is chosen.
bool OpenNoAudio(const std::string& name, std::string& problem);
