// The TX81Z's bulk dump kinds and their framing: numbered and named dumps, requests, the checksum.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

enum class DumpKind { Vced, Aced, Vmem, Pced, Pmem, Effect, System };

// One record kind as its dump carries it. A numbered dump names the data by
// its format number (byte 3); a named dump has 0x7E there and ten name
// characters ahead of the data, which its byte count and checksum cover too.
struct DumpFormat {
    DumpKind kind;
    std::uint8_t formatNumber;   // 3, 4, or 0x7E for the named form
    std::string_view name;       // "LM  8976xx" for the named form, empty otherwise
    std::size_t length;          // data bytes
    bool memoryProtected;        // refused while the instrument's memory protection is on
};

constexpr std::uint8_t DUMP_NAMED_FORMAT = 0x7E;
constexpr std::size_t DUMP_NAME_SIZE = 10;

// The record kinds of the TX81Z's bulk dumps. Memory protection guards the
// two memories, the voice and the performance banks.
constexpr DumpFormat DUMP_FORMATS[] = {
    {DumpKind::Vced, 3, "", 93, false},
    {DumpKind::Aced, DUMP_NAMED_FORMAT, "LM  8976AE", 23, false},
    {DumpKind::Vmem, 4, "", 4096, true},
    {DumpKind::Pced, DUMP_NAMED_FORMAT, "LM  8976PE", 110, false},
    {DumpKind::Pmem, DUMP_NAMED_FORMAT, "LM  8976PM", 2432, true},
    {DumpKind::Effect, DUMP_NAMED_FORMAT, "LM  8976S2", 55, false},
    {DumpKind::System, DUMP_NAMED_FORMAT, "LM  8976S0", 27, false},
};

const DumpFormat& dumpFormat(DumpKind kind);

// Yamaha checksum: (-(sum of the bytes)) & 0x7F.
std::uint8_t dumpChecksum(std::span<const std::uint8_t> bytes);

// The complete dump message of `data` (which must be format.length bytes) for
// device 0..15: F0 43 0n, format number, byte count high and low, [name],
// data, checksum, F7.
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
