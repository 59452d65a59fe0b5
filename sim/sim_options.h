// The command line of tx81z-sim.
#pragma once
#include <optional>
#include <string>
#include <vector>

// How long a render may last unless --max-seconds says otherwise: a few
// minutes, far more than a phrase to judge a sound by.
constexpr int DEFAULT_RENDER_SECONDS = 300;
constexpr int LONGEST_RENDER_SECONDS = 24 * 3600;

struct SimOptions {
    std::string name = "tx81z-sim";   // name of the virtual ports it opens
    std::string port;                 // a port pair to use instead, as Wexo lists it ("ALSA: UM-ONE")
    std::string api;                  // "jack" or "alsa"; empty: the first that works
    int device = 1;                   // 1..16, the instrument's basic receive channel
    bool wireSpeed = false;           // answers at 31250 baud, 320 us a byte
    bool memoryProtect = true;        // memory protection on at the start, as the instrument comes up
    std::string audio = "default";    // the audio output as --list-audio names it, "default", or "none"
    bool listAudio = false;           // prints the audio outputs and stops
    std::string render;               // a WAV file to render into instead of opening ports
    std::string midiFile;             // what to render: a standard MIDI file; empty: the test phrase
    std::string load;                 // System Exclusive (.syx) or a Wexo bank file (.VCE, .PRF) to load first
    int voice = 0;                    // 1..32: render internal voice I01..I32; 0: the edit voice
    int performance = 0;              // 1..32: render that performance
    int maxSeconds = DEFAULT_RENDER_SECONDS;   // 1..LONGEST_RENDER_SECONDS: the longest render
};

constexpr const char* SIM_USAGE =
    "usage: tx81z-sim [--name NAME] [--port PAIR] [--api jack|alsa] [--device 1..16] [--wire-speed]\n"
    "                 [--memory-protect on|off] [--audio OUTPUT|none] [--list-audio]\n"
    "       tx81z-sim --render FILE.wav [--midi FILE.mid] [--load FILE] [--voice 1..32 | --performance 1..32]\n"
    "                 [--max-seconds N]\n"
    "  --name NAME    name of the virtual MIDI ports it opens (default tx81z-sim)\n"
    "  --port PAIR    use an existing port pair instead, named as Wexo lists it\n"
    "  --api SYSTEM   jack or alsa (default: the first that works)\n"
    "  --device N     device number, the synth's basic receive channel (default 1)\n"
    "  --wire-speed   answer at MIDI wire speed, 320 us a byte\n"
    "  --memory-protect on|off  memory protection at the start (default on, as the TX81Z comes up)\n"
    "  --audio OUTPUT play through this audio output (default: the system's default), none for silence\n"
    "  --list-audio   print the audio outputs there are and stop\n"
    "  --render FILE  render offline into a WAV file and stop, no ports opened\n"
    "  --midi FILE    the standard MIDI file to render (default: a test phrase)\n"
    "  --load FILE    System Exclusive (.syx) or a Wexo bank file (.VCE, .PRF) to load first, before\n"
    "                 rendering or opening the ports; what it does not take is said on stderr\n"
    "  --voice N      render internal voice I01..I32 (default: the edit voice)\n"
    "  --performance N  render performance 1..32\n"
    "  --max-seconds N  the longest render, in seconds (default 300)\n";

// The options, or nothing when an argument is unknown, lacks its value or is out of range.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& arguments);
