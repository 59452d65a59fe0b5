// A bank's packed slots and the edit records they open into: a voice's 128 bytes as its VCED and ACED, a performance's 76 as its PCED, by one field map.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "tx81z_dump.h"

// Where the records keep their names: ten characters, blank padded.
constexpr std::size_t VCED_NAME_OFFSET = 77;        // then the six bytes only the DX21 reads, 87..92
constexpr std::size_t VCED_DX21_OFFSET = 87;
constexpr std::size_t PCED_NAME_OFFSET = 100;
constexpr std::size_t RECORD_NAME_SIZE = 10;
constexpr std::size_t EFFECT_BANK_ENTRY_SIZE = 65;   // an .EFF file's entry: the 55-byte effect, its name
constexpr std::size_t VCED_ALGORITHM = 52;           // 0..7, "ALG 1" .. "ALG 8"

// A voice as the edit buffers hold it: VCED (93 bytes), ACED (23 bytes).
struct VoiceRecordBytes {
    std::array<std::uint8_t, TX81Z_VCED_SIZE> vced{};
    std::array<std::uint8_t, TX81Z_ACED_SIZE> aced{};
};

using VoiceSlot = std::span<std::uint8_t, TX81Z_VOICE_SLOT_SIZE>;
using ConstVoiceSlot = std::span<const std::uint8_t, TX81Z_VOICE_SLOT_SIZE>;
using PerformanceSlot = std::span<std::uint8_t, TX81Z_PERF_SLOT_SIZE>;
using ConstPerformanceSlot = std::span<const std::uint8_t, TX81Z_PERF_SLOT_SIZE>;

// Opens a packed voice slot: every field of both records is written, only
// the bits of each field are read (the slot's last 44 bytes carry nothing).
VoiceRecordBytes UnpackVoiceSlot(ConstVoiceSlot slot);
// Packs the records into the slot: each field takes its value cut to its
// width (det 9 is stored as 1); the bits no field owns stay as they were.
void PackVoiceSlot(const VoiceRecordBytes& voice, VoiceSlot slot);
// The voice as the instrument keeps it once stored: its fields cut to their
// widths, as packing into a slot and opening it again gives them.
VoiceRecordBytes AsStored(const VoiceRecordBytes& voice);

// The same for a performance and its 110-byte PCED.
std::array<std::uint8_t, TX81Z_PCED_SIZE> UnpackPerformanceSlot(ConstPerformanceSlot slot);
void PackPerformanceSlot(std::span<const std::uint8_t, TX81Z_PCED_SIZE> pced, PerformanceSlot slot);
