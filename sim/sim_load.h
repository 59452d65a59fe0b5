// Loading a file into the simulated TX81Z before it plays or opens its ports: the dumps of the file it takes, and what it does not take and why.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tx81z_simulator.h"

// What a file gives the instrument listening as device 0..15.
struct SimLoad {
    bool read = false;        // the file could be read at all
    std::string problem;      // when not: "cannot read PATH: It is a directory."
    // The messages the instrument takes, in the order of the file: its bulk
    // dumps (a bank file of ours framed for the device) and its parameter
    // changes for the device.
    std::vector<std::vector<std::uint8_t>> messages;
    // What the file holds that the instrument does not take, each with where
    // it stands and why: another format, another device number, a wrong
    // checksum, a message cut off.
    std::vector<std::string> notTaken;
};

// Reads the file through the one reader of every file kind: regular files
// only, none larger than any bank collection.
SimLoad LoadMessages(const std::string& path, int device);

// Loads the file into the synth, memory protection aside for the load (a file
// is no MIDI reception), and calls afterEach after every message given. Each
// dump not taken goes to `report` as "tx81z-sim: PATH: not taken: WHY".
// False, with the reason on `report`, when the file cannot be read or
// nothing of it was taken.
bool LoadIntoSimulator(Tx81zSimulator& synth, const std::string& path, int device, std::FILE* report,
                       const std::function<void()>& afterEach);
