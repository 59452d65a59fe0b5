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
    ~PacedOutput() override;   // stops the thread; bytes not yet sent are dropped
    PacedOutput(const PacedOutput&) = delete;
    PacedOutput& operator=(const PacedOutput&) = delete;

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
