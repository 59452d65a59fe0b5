// tx81z-sim --render: the simulated instrument played offline into a WAV file.
#pragma once
#include "sim_options.h"

// Loads what --load names, selects --voice or --performance, plays the MIDI
// file of --midi (or the test phrase) through the simulator and writes what
// it sounds like into the --render file at 48 kHz, with two seconds after
// the last message for the releases, and no longer than --max-seconds (the
// rest is left out, with a word on stderr). Returns the exit code: 0 done, 1
// when a file cannot be read or written, is no MIDI file, or nothing of the
// --load file was taken (the reason goes to stderr).
int RenderOffline(const SimOptions& options);
