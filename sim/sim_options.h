// The command line of tx81z-sim.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct SimOptions {
    std::string name = "tx81z-sim";   // name of the virtual ports it opens
    std::string port;                 // a port pair to use instead, as Wexo lists it ("ALSA: UM-ONE")
    std::string api;                  // "jack" or "alsa"; empty: the first that works
    int device = 1;                   // 1..16, the instrument's basic receive channel
    bool wireSpeed = false;           // answers at 31250 baud, 320 us a byte
};

constexpr const char* SIM_USAGE =
    "usage: tx81z-sim [--name NAME] [--port PAIR] [--api jack|alsa] [--device 1..16] [--wire-speed]\n"
    "  --name NAME    name of the virtual MIDI ports it opens (default tx81z-sim)\n"
    "  --port PAIR    use an existing port pair instead, named as Wexo lists it\n"
    "  --api SYSTEM   jack or alsa (default: the first that works)\n"
    "  --device N     device number, the synth's basic receive channel (default 1)\n"
    "  --wire-speed   answer at MIDI wire speed, 320 us a byte\n";

// The options, or nothing when an argument is unknown, lacks its value or is out of range.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& arguments);
