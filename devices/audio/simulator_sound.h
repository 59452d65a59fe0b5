// Keeps a sound engine in step with a simulated TX81Z: each change of its records and each note, in the order it took them.
#pragma once
#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

#include "fm_engine.h"
#include "tx81z_simulator.h"

// The simulator's listener on the producer side of the engine's queue. Each
// message it takes becomes one batch: the record bytes it changed, the play
// mode when that changed, then the channel message itself, so the engine
// takes a whole dump at once and a note after the records it follows.
class SimulatorSound : public Tx81zListener {
public:
    explicit SimulatorSound(FmEngine& engine);

    // Hands the engine the simulator's whole state (when it is attached, and
    // after a test wrote the state directly).
    void sync(const Tx81zState& state);
    void accepted(std::span<const std::uint8_t> message, const Tx81zState& state) override;

    // Batches the engine had no room for (its audio side stopped taking
    // them); after one the next batch carries the whole state again.
    std::size_t dropped() const;

private:
    void addChanges(const Tx81zState& state, bool everything);
    void post();

    FmEngine& engine_;
    mutable std::mutex mutex_;   // producer side only: sync and accepted may come from two threads
    Tx81zState sent_;            // the state as the engine has it
    bool inStep_ = false;
    std::vector<FmEvent> batch_;
    std::size_t dropped_ = 0;
};
