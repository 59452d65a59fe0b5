// tx81z-sim's two ports on a real MIDI system: its own virtual ones, or an existing pair.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "sim_options.h"

class RtMidiIn;
class RtMidiOut;

class SimPort {
public:
    using Incoming = std::function<void(std::span<const std::uint8_t>)>;

    // Opens the ports the options ask for; nullptr, with the reason in error, when it cannot.
    // incoming is called on the port's thread with every piece that comes in.
    static std::unique_ptr<SimPort> Open(const SimOptions& options, Incoming incoming, std::string& error);
    ~SimPort();
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;

    // Writes one piece; a piece the port does not take is lost.
    void write(std::span<const std::uint8_t> piece);
    // The port pair as Wexo lists it.
    const std::string& name() const;

private:
    SimPort() = default;
    bool openVirtual(int api, const SimOptions& options, std::string& error);
    bool openPair(const SimOptions& options, std::string& error);
    void listen();

    Incoming incoming_;
    std::string name_;
    std::unique_ptr<RtMidiOut> out_;
    std::unique_ptr<RtMidiIn> in_;
};
