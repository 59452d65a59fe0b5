// The simulator's way out to a real port: bytes leave when they are due, in the order they came.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

#include "midi_endpoint.h"

// Takes the simulator's answer bytes with the time each is due (at wire speed
// 320 us apart) and writes them to the port from a thread of its own: every
// byte that is due goes out in one piece as soon as it is due.
class PacedOutput : public MidiInput {
public:
    using Writer = std::function<void(std::span<const std::uint8_t>)>;

    explicit PacedOutput(Writer writer);
    ~PacedOutput() override;   // stops the thread, as stop() does
    PacedOutput(const PacedOutput&) = delete;
    PacedOutput& operator=(const PacedOutput&) = delete;

    // Stops the thread and waits for it: once this returns, the writer is
    // not called again, so what it writes to may go. Bytes not yet sent are
    // dropped, and so is every byte received from then on. Safe to call twice.
    void stop();
    void receive(std::uint8_t byte, std::chrono::steady_clock::time_point due) override;

private:
    struct Pending {
        std::uint8_t byte;
        std::chrono::steady_clock::time_point due;
    };
    void run();

    Writer writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Pending> pending_;
    bool stopping_ = false;
    std::thread thread_;
};
