// The machine the program runs on: its port bus with the MPU-401 and what is plugged into it.
#pragma once
#include "mpu401.h"
#include "port_bus.h"
#include "tx81z_simulator.h"
#include "wire_log.h"

class Machine {
public:
    // MPU-401 at 0x330 on the bus, the simulator behind it, the wire log
    // attached but keeping nothing (its listener hears every message; a test
    // that reads messages() turns keeping on).
    Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    PortBus& bus();
    Mpu401& mpu();
    Tx81zSimulator& simulator();
    WireLog& wireLog();

    // Plugs the interface card in or pulls it: without it every port floats.
    // Plugged in, it claims its two ports at the MPU's current base.
    void setInterfacePresent(bool present);
    bool interfacePresent() const;

    // Puts another endpoint behind the interface's MIDI side; nullptr puts the
    // simulator back. The endpoint taken out is disconnected from the
    // interface's input (so it must still exist then), the new one connected
    // to it.
    void setEndpoint(MidiEndpoint* endpoint);
    // Whether what is behind the interface now hands the instrument's System
    // Exclusive over only once it is whole (see MidiEndpoint).
    bool holdsMessagesUntilWhole() const;

    // Real time: a port access lasts about 1 us and the simulator answers at
    // wire speed. Off (the default): both as fast as the host can.
    void setRealTime(bool on);

private:
    static constexpr std::uint16_t INTERFACE_PORTS = 2;   // data, status/command

    PortBus bus_;
    WireLog wireLog_;
    Tx81zSimulator simulator_;
    Mpu401 mpu_;
    MidiEndpoint* endpoint_ = nullptr;
    bool interfacePresent_ = false;
};

// The one machine the port access functions reach.
Machine& TheMachine();
