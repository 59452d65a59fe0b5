// The TX81Z's bulk dump kinds and their framing: numbered and named dumps, requests, the checksum.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The instrument's System Exclusive messages: F0, Yamaha's manufacturer byte,
// then the kind of message in the high nibble of byte 2 and the device number
// (0..15) in its low nibble.
constexpr std::uint8_t SYSEX_START = 0xF0;
constexpr std::uint8_t SYSEX_END = 0xF7;
constexpr std::uint8_t YAMAHA_ID = 0x43;
constexpr std::uint8_t DUMP_CHANNEL = 0x00;        // a bulk dump
constexpr std::uint8_t PARAMETER_CHANNEL = 0x10;   // a parameter change
constexpr std::uint8_t REQUEST_CHANNEL = 0x20;     // a dump request

// Sizes of the instrument's data blocks, as its bulk dumps carry them.
constexpr std::size_t TX81Z_VCED_SIZE = 93;
constexpr std::size_t TX81Z_ACED_SIZE = 23;
constexpr std::size_t TX81Z_VOICE_SLOT_SIZE = 128;
constexpr std::size_t TX81Z_VMEM_SIZE = 32 * TX81Z_VOICE_SLOT_SIZE;   // 4096
constexpr std::size_t TX81Z_PCED_SIZE = 110;
constexpr std::size_t TX81Z_PERF_SLOT_SIZE = 76;
constexpr std::size_t TX81Z_PMEM_SIZE = 32 * TX81Z_PERF_SLOT_SIZE;    // 2432
constexpr std::size_t TX81Z_STORED_PERFORMANCES = 24;                  // PF01 .. PF24 of the 32 a dump carries
constexpr std::size_t TX81Z_EFFECT_SIZE = 55;
constexpr std::size_t TX81Z_SYSTEM_SIZE = 27;
constexpr std::size_t TX81Z_MICRO_OCTAVE_SIZE = 12 * 2;   // the octave micro-tuning table: 12 keys, note and fine
constexpr std::size_t TX81Z_MICRO_FULL_SIZE = 128 * 2;    // the full keyboard table: 128 keys, note and fine

enum class DumpKind { Vced, Aced, Vmem, Pced, Pmem, Effect, System, MicroOctave, MicroFull };

// One record kind as its dump carries it. A numbered dump names the data by
// its format number (byte 3); a named dump has 0x7E there and ten name
// characters ahead of the data, which its byte count and checksum cover too.
struct DumpFormat {
    DumpKind kind;
    std::uint8_t formatNumber;   // 3, 4, or 0x7E for the named form
    std::string_view name;       // "LM  8976xx" for the named form, empty otherwise
    std::size_t length;          // data bytes
    bool memoryProtected;        // refused while the instrument's memory protection is on
    std::string_view description;   // what it holds, in words for a musician
};

constexpr std::uint8_t DUMP_NAMED_FORMAT = 0x7E;
constexpr std::size_t DUMP_NAME_SIZE = 10;
constexpr std::size_t DUMP_HEAD_SIZE = 6;   // F0 43 0n ff hh ll
constexpr std::size_t DUMP_TAIL_SIZE = 2;   // checksum F7

// The record kinds of the TX81Z's bulk dumps. Memory protection guards the
// two memories, the voice and the performance banks, and (assumed) the two
// user micro-tuning tables. The full keyboard table's name "LM  MCRTE1" and
// size (266 with the name: 02 0A) are the owner's manual's; the octave
// table's "LM  MCRTE0" and its 12 keys of note and fine are inferred from
// it, and so is the request of both in the usual "LM  " form
// (F0 43 2n 7E name F7).
constexpr DumpFormat DUMP_FORMATS[] = {
    {DumpKind::Vced, 3, "", TX81Z_VCED_SIZE, false, "a TX81Z voice"},
    {DumpKind::Aced, DUMP_NAMED_FORMAT, "LM  8976AE", TX81Z_ACED_SIZE, false, "a TX81Z voice's additional parameters"},
    {DumpKind::Vmem, 4, "", TX81Z_VMEM_SIZE, true, "a TX81Z voice bank"},
    {DumpKind::Pced, DUMP_NAMED_FORMAT, "LM  8976PE", TX81Z_PCED_SIZE, false, "a TX81Z performance"},
    {DumpKind::Pmem, DUMP_NAMED_FORMAT, "LM  8976PM", TX81Z_PMEM_SIZE, true, "a TX81Z performance bank"},
    {DumpKind::Effect, DUMP_NAMED_FORMAT, "LM  8976S2", TX81Z_EFFECT_SIZE, false, "a TX81Z effect setup"},
    {DumpKind::System, DUMP_NAMED_FORMAT, "LM  8976S0", TX81Z_SYSTEM_SIZE, false, "a TX81Z system setup"},
    {DumpKind::MicroOctave, DUMP_NAMED_FORMAT, "LM  MCRTE0", TX81Z_MICRO_OCTAVE_SIZE, true,
     "a TX81Z octave micro-tuning table"},
    {DumpKind::MicroFull, DUMP_NAMED_FORMAT, "LM  MCRTE1", TX81Z_MICRO_FULL_SIZE, true,
     "a TX81Z full keyboard micro-tuning table"},
};

// The whole dump message of a format: head, name, data, checksum and F7
// (4104 bytes for the voice bank, 2450 for the performances, 42 and 274 for
// the micro-tuning tables).
constexpr std::size_t dumpMessageSize(const DumpFormat& format)
{
    const std::size_t name = format.formatNumber == DUMP_NAMED_FORMAT ? DUMP_NAME_SIZE : 0;
    return DUMP_HEAD_SIZE + name + format.length + DUMP_TAIL_SIZE;
}
static_assert(dumpMessageSize(DUMP_FORMATS[2]) == 4104 && dumpMessageSize(DUMP_FORMATS[4]) == 2450);
static_assert(dumpMessageSize(DUMP_FORMATS[7]) == 42 && dumpMessageSize(DUMP_FORMATS[8]) == 274);

const DumpFormat& dumpFormat(DumpKind kind);

// Yamaha checksum: (-(sum of the bytes)) & 0x7F.
std::uint8_t dumpChecksum(std::span<const std::uint8_t> bytes);

// The complete dump message of `data` (which must be format.length bytes) for
// device 0..15: F0 43 0n, format number, byte count high and low, [name],
// data (each byte's low 7 bits), checksum, F7.
std::vector<std::uint8_t> frameDump(const DumpFormat& format, int device,
                                    std::span<const std::uint8_t> data);

// A dump message that passed every check of its framing. `data` points into
// the message given to parseDump.
struct ReceivedDump {
    const DumpFormat* format;
    int device;                              // low nibble of byte 2
    std::span<const std::uint8_t> data;
};
// nullopt unless the message is a dump of a known kind whose byte count,
// length, checksum and end byte all fit.
std::optional<ReceivedDump> parseDump(std::span<const std::uint8_t> message);

// The format a request asks for: F0 43 2n ff F7 or F0 43 2n 7E name F7;
// nullptr for anything else.
const DumpFormat* requestedFormat(std::span<const std::uint8_t> message);
