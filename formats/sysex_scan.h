// The System Exclusive messages of a file, each found and told apart: the TX81Z's dumps, other dumps, other messages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tx81z_dump.h"

enum class MessageKind {
    Tx81zDump,         // a bulk dump of a kind the TX81Z sends (see `format`)
    OtherYamahaDump,   // a Yamaha bulk dump of another format: a DX7 bank (format 9), a DX7 voice (0) ...
    ParameterChange,   // F0 43 1n ...
    DumpRequest,       // F0 43 2n ...
    OtherYamaha,       // F0 43 with another message kind in the high nibble of byte 2
    OtherMaker,        // F0 and another maker's ID
};

// One message as it stands in the bytes. A message ends at its F7; one that
// another F0 or the end of the bytes cuts off ends there and is not complete.
struct ScannedMessage {
    std::size_t offset = 0;   // of its F0
    std::size_t size = 0;     // F0 .. F7, or up to where it was cut off
    MessageKind kind = MessageKind::OtherMaker;
    int maker = -1;                        // byte 1: 0x43 for Yamaha; -1 when the message has no byte 1
    int device = -1;                       // Yamaha messages: the low nibble of byte 2, 0..15
    int formatNumber = -1;                 // Yamaha dumps: byte 3
    const DumpFormat* format = nullptr;    // Tx81zDump: which of the instrument's dumps
    std::string dumpName;                  // Yamaha named dumps (format 0x7E): the ten name characters
    std::size_t expectedSize = 0;          // Tx81zDump: the size of the whole message of its format
    bool complete = false;                 // ended by its own F7
    bool sevenBit = true;                  // no byte with the top bit set between F0 and F7
    bool countFits = false;                // Tx81zDump: its byte count is its format's
    bool checksumRight = false;            // Tx81zDump: complete, of its size, and the checksum adds up
    // Tx81zDump whose count fits and whose bytes are all there (checksum
    // right or not): the record's bytes as the dump carries them, in the
    // scanned bytes. Empty otherwise.
    std::span<const std::uint8_t> data;
};

// Every message in the bytes, in order. Bytes outside messages (a CRLF tail,
// padding, the 4096 bytes of a raw bank) are passed over. A dump cut off
// before its end is still found, with complete false.
std::vector<ScannedMessage> ScanSysEx(std::span<const std::uint8_t> bytes);

// What the message is, in words for a musician: "a TX81Z voice bank",
// "a DX7 bank (format 9)", "a parameter change", "a message of another maker
// (ID 0x41)".
std::string DescribeMessage(const ScannedMessage& message);
