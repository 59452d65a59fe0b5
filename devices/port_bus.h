// The ISA-style I/O port bus: devices claim port ranges, every other address floats.
#pragma once
#include <chrono>
#include <cstdint>
#include <vector>

// A device on the bus. It is called with the full port address it claimed.
class PortDevice {
public:
    virtual ~PortDevice() = default;
    virtual std::uint8_t read(std::uint16_t port) = 0;
    virtual void write(std::uint16_t port, std::uint8_t value) = 0;
};

class PortBus {
public:
    // Claims ports base .. base + count - 1 for the device (replacing an earlier
    // claim of it). Where claims of two devices overlap, the later one answers.
    // A null device or a count of 0 claims nothing.
    void attach(PortDevice* device, std::uint16_t base, std::uint16_t count);
    // Gives up the device's claim; a device with no claim is ignored.
    void detach(PortDevice* device);

    // A port no device claims reads 0xFF and ignores writes, as an open ISA bus does.
    std::uint8_t read(std::uint16_t port);
    void write(std::uint16_t port, std::uint8_t value);

    // How long one port access lasts: each access waits (busy, on the steady
    // clock) until this long after the previous access began. Zero (the
    // default) runs as fast as the host can; about 1 us gives the timing of a
    // real ISA bus, which is what the poll counts of the MIDI driver were made
    // for. A negative duration counts as zero.
    void setAccessTime(std::chrono::nanoseconds duration);

private:
    struct Claim {
        PortDevice* device;
        std::uint16_t base;
        std::uint16_t count;
    };
    PortDevice* deviceAt(std::uint16_t port) const;
    void pace();

    std::vector<Claim> claims_;
    std::chrono::nanoseconds accessTime_{0};
    std::chrono::steady_clock::time_point lastAccess_{};
};
