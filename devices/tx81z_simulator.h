// A simulated Yamaha TX81Z on the MIDI side of the interface: its memories, parameter changes and dumps.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "midi_endpoint.h"

// Sizes of the instrument's data blocks, as its bulk dumps carry them.
constexpr std::size_t TX81Z_VCED_SIZE = 93;
constexpr std::size_t TX81Z_ACED_SIZE = 23;
constexpr std::size_t TX81Z_VOICE_SLOT_SIZE = 128;
constexpr std::size_t TX81Z_VMEM_SIZE = 32 * TX81Z_VOICE_SLOT_SIZE;   // 4096
constexpr std::size_t TX81Z_PCED_SIZE = 110;
constexpr std::size_t TX81Z_PERF_SLOT_SIZE = 76;
constexpr std::size_t TX81Z_PMEM_SIZE = 32 * TX81Z_PERF_SLOT_SIZE;    // 2432
constexpr std::size_t TX81Z_EFFECT_SIZE = 55;
constexpr std::size_t TX81Z_SYSTEM_SIZE = 27;

// Everything the simulated instrument keeps, readable and writable by tests.
struct Tx81zState {
    std::array<std::uint8_t, TX81Z_VCED_SIZE> vced{};      // voice edit buffer
    std::array<std::uint8_t, TX81Z_ACED_SIZE> aced{};      // additional voice edit buffer
    std::uint8_t operatorMask = 0x0F;                       // parameter 93: bit 3 OP1 .. bit 0 OP4
    std::array<std::uint8_t, TX81Z_VMEM_SIZE> vmem{};      // 32 internal voices, packed
    std::array<std::uint8_t, TX81Z_PCED_SIZE> pced{};      // performance edit buffer
    std::array<std::uint8_t, TX81Z_PMEM_SIZE> pmem{};      // 32 performances, packed
    std::array<std::uint8_t, TX81Z_EFFECT_SIZE> effect{};  // effect setup
    std::array<std::uint8_t, TX81Z_SYSTEM_SIZE> system{};  // system setup (7 sysavl, 8 mlock)
};

// Ways to damage the next dump the simulator sends, for tests of the checks.
enum class AnswerDamage {
    None,
    WrongDeviceNumber,   // byte 2 off by one
    WrongIdentity,       // format number or a name character changed
    WrongByteCount,      // the count bytes 4, 5 off by one
    WrongChecksum,
    WrongEndByte,        // last byte not 0xF7
    OneByteShort,        // last data byte left out
    OneByteLong,         // one extra data byte
    JunkBeforeStart,     // a few non-F0 bytes before 0xF0
};

class Tx81zSimulator : public MidiEndpoint {
public:
    Tx81zSimulator();   // factory-like content whose names show they come from the simulator

    void connect(MidiInput* input) override;
    void send(std::span<const std::uint8_t> message) override;

    // Switched off it neither hears nor answers anything.
    void setPowered(bool on);
    bool powered() const;
    // The device number it listens on (0..15) and answers with; moves the transmit channel along.
    void setDevice(int device);
    int device() const;
    // Byte 2 of its answers, separately (tests only).
    void setTransmitChannel(int channel);
    // Applies to the next dump it sends, then goes back to None.
    void damageNextAnswer(AnswerDamage damage);
    // At wire speed (31250 baud) each answer byte is due 320 us after the one
    // before; otherwise (the default) an answer is readable at once.
    void setWireSpeed(bool on);

    Tx81zState& state();
    const Tx81zState& state() const;
    void resetToFactory();

    // Every message it has accepted and acted on, for tests.
    const std::vector<std::vector<std::uint8_t>>& heard() const;
};
