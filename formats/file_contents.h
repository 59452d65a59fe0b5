// What a file holds: the TX81Z banks and records found in it, wherever they stand, with their comments and what was not taken.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sysex_scan.h"

enum class RecordKind {
    VoiceBank,         // 32 voices, VMEM: 4096 bytes
    PerformanceBank,   // 32 performances, PMEM: 2432 bytes
    EffectBank,        // 32 effects as an .EFF file holds them: 32 x 65 bytes
    Voice,             // one voice: VCED (93), perhaps with its ACED (23)
    Performance,       // PCED: 110 bytes
    Effect,            // 55 bytes
    System,            // 27 bytes
    MicroOctave,       // the octave micro-tuning table: 12 keys of note and fine, 24 bytes
    MicroFull,         // the full keyboard micro-tuning table: 128 keys, 256 bytes
};

constexpr std::size_t EFFECT_BANK_SIZE = 32 * 65;          // 32 effects and their names
constexpr std::size_t VOICE_BANK_FILE_SIZE = 4104;         // a .VCE file's bank: the dump's frame around the 4096 bytes
constexpr std::size_t COMMENT_RECORD_SIZE = 2648;          // the comment record after a bank file's bank
constexpr std::string_view COMMENT_RECORD_TAG = "CMT_FORM"; // its first eight bytes
constexpr std::size_t LARGEST_FILE_READ = 16 * 1024 * 1024; // no bank collection comes near it

// One bank or record found in a file.
struct FoundRecord {
    RecordKind kind = RecordKind::VoiceBank;
    std::size_t offset = 0;      // where it begins in the file
    int device = -1;             // 0..15 of its dump; -1 for a bank file's own bank without a valid frame
    bool framed = false;         // it came as the instrument's bulk dump (a .syx file, a .VCE file's frame)
    bool checksumRight = true;   // framed: its checksum adds up; true where there is nothing to check
    std::vector<std::uint8_t> data;   // the record's bytes as its dump carries them
    std::vector<std::uint8_t> aced;   // Voice: the ACED that came with its VCED; empty when none did
    bool hasComments = false;         // a bank file's comment record came with it
    std::array<std::uint8_t, COMMENT_RECORD_SIZE> comments{};
};

// What a file holds.
struct FileContents {
    std::vector<FoundRecord> records;       // in the order of the file
    std::vector<ScannedMessage> messages;   // every System Exclusive message (none for a bank file of ours)
    // The messages that hold no record, each in words with where it stands:
    // "a DX7 bank (format 9) at byte 0", "a TX81Z voice bank cut off at
    // byte 4103 of 4104". Parameter changes and requests are not named here.
    std::vector<std::string> notTaken;
    bool ownBankFile = false;   // a bank file of this program: .VCE, .PRF or .EFF with its bank first
    bool namedAsBankFile = false;            // the name ends in .VCE, .PRF or .EFF
    RecordKind nameKind = RecordKind::VoiceBank;   // the bank such a name promises
    bool moreAfterBank = false; // such a file goes on after the bank with something else than comments
};

// What the bytes of a file hold. The file's name tells a bank file of this
// program (.VCE, .PRF, .EFF in any case) from a file of System Exclusive
// messages: the bank comes first there, with or without a frame, then its
// comment record. Any other file is read as System Exclusive messages,
// wherever they stand and whatever stands between them; a file of exactly
// 4096 bytes that holds no message is a voice bank's bare bytes. A single
// voice is its VCED, with the ACED right before or after it.
FileContents ReadContents(std::span<const std::uint8_t> bytes, std::string_view fileName);

// A file's bytes, or why they cannot be had, in words for a musician ("It does
// not exist.", "It is a directory.", "It is empty."). Only regular files are
// read, without waiting on a FIFO or a device, and none over LARGEST_FILE_READ.
struct FileBytes {
    bool ok = false;
    std::string reason;
    std::vector<std::uint8_t> bytes;
};
FileBytes ReadFileBytes(const std::string& path);

// Reads the file and what it holds; a .syx file's comments come from
// NAME.syx.cmt beside it when that holds a comment record and the file holds
// exactly one bank.
struct FileRead {
    bool ok = false;
    std::string reason;      // when not ok
    FileContents contents;
    std::vector<std::uint8_t> bytes;   // the file's bytes as read; the messages' data point into them
};
FileRead ReadFileContents(const std::string& path);

// The records of that kind the file holds, in order.
std::vector<const FoundRecord*> RecordsOf(const FileContents& contents, RecordKind kind);

// The ten-character name of entry 0..31 of a bank's data (VoiceBank,
// PerformanceBank or EffectBank), where the instrument's packed slot keeps
// it: up to its first zero byte, any other byte outside printable ASCII as
// '?'. Empty for another kind or an entry the data does not hold.
std::string BankEntryName(RecordKind bank, std::span<const std::uint8_t> data, std::size_t entry);

// "a voice bank", "a performance", ... in words for a musician.
std::string_view RecordKindWords(RecordKind kind);

// Why the file holds no record of the kind wanted, in one sentence for a
// musician: "It holds a DX7 bank (format 9), not TX81Z voices.", "It is a
// voice bank: open it in the voice editor.", "It ends before the bank does
// (4103 of 4104 bytes)."
std::string WhyNoRecordOf(const FileContents& contents, RecordKind wanted, std::size_t fileSize);
