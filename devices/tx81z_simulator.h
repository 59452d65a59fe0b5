// A simulated Yamaha TX81Z on the MIDI side of the interface: its memories, parameter changes and dumps.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fm_records.h"
#include "midi_endpoint.h"
#include "tx81z_dump.h"

// What the instrument plays: the edit voice, or the performance edit buffer.
enum class Tx81zPlayMode : std::uint8_t { Single, Performance };

// Everything the simulated instrument keeps, readable and writable by tests.
// Bytes are stored as received, without range checks.
struct Tx81zState {
    std::array<std::uint8_t, TX81Z_VCED_SIZE> vced{};      // voice edit buffer
    std::array<std::uint8_t, TX81Z_ACED_SIZE> aced{};      // additional voice edit buffer
    std::uint8_t operatorMask = 0x0F;                       // parameter 93: bit 3 OP1 .. bit 0 OP4
    std::array<std::uint8_t, TX81Z_VMEM_SIZE> vmem{};      // 32 internal voices, packed
    std::array<std::uint8_t, TX81Z_PCED_SIZE> pced{};      // performance edit buffer
    std::array<std::uint8_t, TX81Z_PMEM_SIZE> pmem{};      // 32 performances, packed
    std::array<std::uint8_t, TX81Z_EFFECT_SIZE> effect{};  // effect setup
    std::array<std::uint8_t, TX81Z_SYSTEM_SIZE> system{};  // system setup (1 midbch, 2 midtch, 7 sysavl, 8 mlock)
    // The user micro-tuning tables, note then fine for each key: the octave
    // table's 12 keys (C .. H) and the full keyboard table's 128.
    std::array<std::uint8_t, TX81Z_MICRO_OCTAVE_SIZE> microOctave{};
    std::array<std::uint8_t, TX81Z_MICRO_FULL_SIZE> microFull{};
    Tx81zPlayMode playMode = Tx81zPlayMode::Single;       // follows what was edited last (see below)

    bool operator==(const Tx81zState&) const = default;
};

// Told of every message the simulator took, right after it acted on it:
// each System Exclusive message heard() keeps, and every channel message.
// Called on the thread that sends to the simulator.
class Tx81zListener {
public:
    virtual ~Tx81zListener() = default;
    virtual void accepted(std::span<const std::uint8_t> message, const Tx81zState& state) = 0;
};

// Ways to damage the next dump the simulator sends, for tests of the checks.
// Everything else of the dump stays right, the checksum included (it is
// computed over the bytes as sent).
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
    CutOffHalfWay,       // only its first half, then nothing: a cable pulled, a merge box that drops the rest
};

// What the simulation knows and assumes of the instrument:
// - it hears only System Exclusive to Yamaha (0x43) on its device number
//   (low nibble of byte 2), and none at all while system byte 7 (System
//   Exclusive reception) is 0;
// - parameter changes F0 43 1n gg pp vv F7 for the voice (0x12, 0..92 and the
//   operator mask 93), the additional voice data (0x13, 0..22) and the
//   performance (0x10, 0..109), and F0 43 1n 10 7B/7C pp vv F7 for the system
//   setup (0..26) and the effect (0..6, where 4 and 5 are the bytes at 5 and
//   4; 7..54 the chord table's notes at their own bytes); a change of system parameter 1 or 2 moves the device number or the
//   transmit channel (values 0..15; 16, omni, only stores the byte);
// - micro-tuning changes F0 43 1n 10 7D|7E kk hh ll F7 set key kk (0..11 of
//   the octave table, 0..127 of the full keyboard table) to note hh and fine
//   ll; both tables hold equal temperament after power-up (assumed);
// - bulk dumps of every record kind with the right count, length and
//   checksum; a system setup dump moves device number and transmit channel
//   as its bytes 1 and 2 say (assumed: it acts as the changes would); of a
//   performance bank (32 performances) only the first 24 are stored, as the
//   instrument has memories PF01 .. PF24 only, and the answer to a bank
//   request still carries 32, the last 8 as they were;
// - the additional voice data (ACED) takes effect only with the voice (VCED)
//   dump that directly follows it; a voice dump on its own resets it to all
//   zeros; every voice dump switches all four operators on;
// - memory protection (system byte 8 = 1) is on whenever it is switched on,
//   as the instrument is after power-up, and then refuses the two banks
//   (the voice and the performance memories) and the two micro-tuning
//   tables, their dumps and their changes (assumed for the tables); the edit
//   buffers and both setups are taken as ever;
// - dump requests of every kind; the request for the additional voice data is
//   answered by that dump followed by the voice dump;
// - answers carry the transmit channel in byte 2;
// - program changes (Cn pp) are recorded per channel, for tests of what
//   else shares the cable (the MT-260 panel);
// - channel messages (notes, controllers, pitch bend) are for its sound and
//   go to the listener; a program change acts on the memories as program
//   change reception (system byte 3: off, common, individual) lets it, by
//   the factory setting of the instrument's program change table (programs
//   1..128 select I01..I32, A01..A32, B01..B32, C01..C32): in single mode
//   it copies that voice into the edit voice, the internal ones from its
//   voice memory, the presets A..D from its read-only banks; in performance
//   mode it loads performance 1..32 ("common", on the basic receive
//   channel) or gives each instrument on its channel that voice
//   ("individual");
// - it plays the edit voice after a voice dump or voice parameter change,
//   and the performance after a performance dump or parameter change
//   (assumed: the real instrument switches with its front panel).
class Tx81zSimulator : public MidiEndpoint {
public:
    Tx81zSimulator();   // factory-like content whose names show they come from the simulator

    void connect(MidiInput* input) override;
    // A message it does not take (see above) is ignored without a trace.
    void send(std::span<const std::uint8_t> message) override;

    // Switched off it neither hears nor answers anything; it keeps its
    // memories. Switched on again it comes up with memory protection on.
    void setPowered(bool on);
    bool powered() const;
    // Memory protection (system byte 8), as the instrument's panel or a
    // parameter change switches it; on at the start.
    void setMemoryProtect(bool on);
    bool memoryProtected() const;
    // The device number it listens on (0..15) and answers with; moves the
    // transmit channel along and writes both into the system setup (bytes 1
    // and 2). Other values are ignored.
    void setDevice(int device);
    int device() const;
    // Byte 2 of its answers, separately (tests only); 0..15, other values ignored.
    void setTransmitChannel(int channel);
    int transmitChannel() const;
    // Applies to the next dump it sends, then goes back to None.
    void damageNextAnswer(AnswerDamage damage);
    // At wire speed (31250 baud) each answer byte is due 320 us after the one
    // before, and an answer starts no earlier than the end of the one before;
    // otherwise (the default) an answer is readable at once.
    void setWireSpeed(bool on);

    Tx81zState& state();
    const Tx81zState& state() const;
    // Factory content for the current device number, memory protection on
    // as after power-up; forgets an additional voice data dump kept for the
    // next voice dump and a damage not yet sent.
    void resetToFactory();

    // The program numbers of the program changes seen on MIDI channel 0..15,
    // oldest first (empty for any other channel); forgotten by resetToFactory.
    const std::vector<std::uint8_t>& programChanges(int channel) const;

    // Every System Exclusive message it has accepted and acted on, for tests, oldest first.
    const std::vector<std::vector<std::uint8_t>>& heard() const;
    void clearHeard();

    // Who is told of what it takes (nullptr: nobody); see Tx81zListener.
    void setListener(Tx81zListener* listener);

private:
    using Clock = std::chrono::steady_clock;
    using Aced = std::array<std::uint8_t, TX81Z_ACED_SIZE>;

    bool takeMessage(std::span<const std::uint8_t> message, const std::optional<Aced>& acedBefore);
    void recordProgramChange(std::span<const std::uint8_t> message);
    bool takeParameterChange(std::span<const std::uint8_t> message);
    bool takeSystemParameter(std::uint8_t parameter, std::uint8_t value);
    bool takeEffectParameter(std::uint8_t parameter, std::uint8_t value);
    bool takeMicroTuneParameter(std::span<const std::uint8_t> message);
    bool takeDump(std::span<const std::uint8_t> message, const std::optional<Aced>& acedBefore);
    bool takeRequest(std::span<const std::uint8_t> message);
    void followSystemChannels();
    void takeChannelMessage(std::span<const std::uint8_t> message);
    void followPlayMode(std::span<const std::uint8_t> message);
    // The packed slot of voice number 0..159: the voice memory's, or a preset's.
    std::span<const std::uint8_t, FM_VOICE_SLOT_SIZE> voiceSlot(int number) const;
    void answerDump(DumpKind kind);
    void transmit(std::span<const std::uint8_t> bytes);

    Tx81zState state_;
    MidiInput* input_ = nullptr;
    bool powered_ = true;
    int device_ = 0;
    int transmitChannel_ = 0;
    AnswerDamage damage_ = AnswerDamage::None;
    bool wireSpeed_ = false;
    Clock::time_point lastDue_{};          // when the last byte of the last answer is due
    std::optional<Aced> acedForNextVoice_; // an ACED dump heard just before
    std::vector<std::vector<std::uint8_t>> heard_;
    std::array<std::vector<std::uint8_t>, 16> programChanges_;
    Tx81zListener* listener_ = nullptr;
};
