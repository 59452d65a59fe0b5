// The sound of the machine's built-in simulated TX81Z: which audio output it plays through, if any.
#pragma once
#include <string>

// Plays the machine's simulator through the named output (a name of
// AudioOutputNames); an empty name silences it. The same name again keeps
// the output as it is. False, with the reason in `problem`, when the output
// does not open: the simulator is then silent and works on as before.
bool PlayMachineSound(const std::string& output, std::string& problem);
// The output it plays through now; empty while it is silent.
std::string MachineSoundOutput();
