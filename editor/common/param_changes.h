// Several parameter changes sent as one run through the interface: drained once, each message announced in turn.
#pragma once
#include <vector>

// One parameter change: the parameter's group and number, its new value.
struct ParameterChange {
    int group;
    char number;
    char value;
    bool operator==(const ParameterChange&) const = default;
};

// Sends each change as MidiParam::SendParam does, in order, through midi:
// the run's first message drains the interface, the others follow it at
// once (no answer comes to a parameter change). A message the interface does
// not take shows "SndData Parameter" (Problem counts them in one box) and the
// rest are still sent. Nothing for an empty list.
void SendParameterChanges(const std::vector<ParameterChange>& changes);
