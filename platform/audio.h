// Audio output: the outputs the built-in simulated TX81Z can sound through, and the choice of one.
#pragma once
#include <string>
#include <vector>

// The first line of the list: no sound.
constexpr const char* AUDIO_OFF = "Off";

// "Off", then the system's default output, then every audio output found.
std::vector<std::string> AudioOutputList();

// The simulator sounds through the named output from now on ("Off" or an
// empty name: silent). False, with the reason in `problem` and the
// simulator silent, when that output is not there or does not open.
bool UseAudioOutput(const std::string& name, std::string& problem);
