// The instrument's preset banks A..D: 128 read-only voices of its ROM, as packed voice slots.
#pragma once
#include <cstdint>
#include <span>

#include "fm_records.h"

constexpr int FM_PRESET_BANKS = 4;            // A, B, C, D
constexpr int FM_VOICES_PER_BANK = 32;
constexpr int FM_INTERNAL_VOICES = 32;        // I01..I32, the voice memory
constexpr int FM_LAST_VOICE_NUMBER = 159;     // D32

// Voice `slot` (0..31) of preset bank `bank` (0 = A .. 3 = D), packed as
// the voice memory holds its slots. Numbers outside take the nearest bank
// and slot.
std::span<const std::uint8_t, FM_VOICE_SLOT_SIZE> FmPresetSlot(int bank, int slot);
