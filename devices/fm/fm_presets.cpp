// The preset banks, built into the program from the instrument's own bank dumps.
#include "fm_presets.h"

#include <algorithm>

#include "fm_preset_banks.h"

static_assert(sizeof(FM_PRESET_BANK_BYTES) == FM_PRESET_BANKS * FM_VOICES_PER_BANK * FM_VOICE_SLOT_SIZE);

std::span<const std::uint8_t, FM_VOICE_SLOT_SIZE> FmPresetSlot(int bank, int slot)
{
    const auto b = static_cast<std::size_t>(std::clamp(bank, 0, FM_PRESET_BANKS - 1));
    const auto s = static_cast<std::size_t>(std::clamp(slot, 0, FM_VOICES_PER_BANK - 1));
    return std::span<const std::uint8_t, FM_VOICE_SLOT_SIZE>(&FM_PRESET_BANK_BYTES[b][s * FM_VOICE_SLOT_SIZE],
                                                              FM_VOICE_SLOT_SIZE);
}
