// The packed slots of the voice and performance banks and their edit records, through one table of where each field sits.
#include "record_slots.h"

#include <algorithm>

namespace {

using Byte = std::uint8_t;

// One field: which record and byte it is there, where it sits in the slot.
// Width 8 is a whole byte, copied as it is.
struct SlotField {
    Byte record;      // 0: VCED or PCED, 1: ACED
    Byte index;       // the field's byte in its record
    Byte slotByte;    // its byte in the packed slot
    Byte shift;       // its lowest bit there
    Byte width;       // its bits
};

constexpr Byte EDIT = 0, ADDITIONAL = 1;

// The packed voice slot (the TX81Z's 32-voice bulk dump, format 4), one
// operator; operator k (record order OP4, OP2, OP3, OP1) adds 10k to the
// slot byte and 13k to the VCED byte of its first ten bytes' fields:
//   0..5 ar d1r d2r rr d1l ls   6 -aeeekkk ame ebs kvs   7 out   8 freq   9 ---rrddd rs det
constexpr SlotField VOICE_OPERATOR[] = {
    {EDIT, 0, 0, 0, 8},  {EDIT, 1, 1, 0, 8},  {EDIT, 2, 2, 0, 8},  {EDIT, 3, 3, 0, 8},
    {EDIT, 4, 4, 0, 8},  {EDIT, 5, 5, 0, 8},  {EDIT, 9, 6, 0, 3},  {EDIT, 7, 6, 3, 3},
    {EDIT, 8, 6, 6, 1},  {EDIT, 10, 7, 0, 8}, {EDIT, 11, 8, 0, 8}, {EDIT, 12, 9, 0, 3},
    {EDIT, 6, 9, 3, 2},
};
// and its two bytes of additional parameters at 73 + 2k, ACED byte 5k + index:
//   73 --eefrrr egsft fix fixrg   74 -wwwffff opw fine
constexpr SlotField VOICE_OPERATOR_ADDITIONAL[] = {
    {ADDITIONAL, 1, 73, 0, 3}, {ADDITIONAL, 0, 73, 3, 1}, {ADDITIONAL, 4, 73, 4, 2},
    {ADDITIONAL, 2, 74, 0, 4}, {ADDITIONAL, 3, 74, 4, 3},
};
// The voice-wide fields:
//   40 -sfffaaa sy fbl alg   41..44 lfs lfd pmd amd   45 -pppaall pms ams lfw   46 trps   47 pbr
//   48 ---cmspf ch mo su po ftp   49 port   50 fcvol   51..56 mwpitch .. bcebias
//   57..66 name   67..72 the DX21's six bytes   81..83 rev fcpitch fcampli
constexpr SlotField VOICE_COMMON[] = {
    {EDIT, 52, 40, 0, 3}, {EDIT, 53, 40, 3, 3}, {EDIT, 58, 40, 6, 1}, {EDIT, 54, 41, 0, 8},
    {EDIT, 55, 42, 0, 8}, {EDIT, 56, 43, 0, 8}, {EDIT, 57, 44, 0, 8}, {EDIT, 59, 45, 0, 2},
    {EDIT, 61, 45, 2, 2}, {EDIT, 60, 45, 4, 3}, {EDIT, 62, 46, 0, 8}, {EDIT, 64, 47, 0, 8},
    {EDIT, 65, 48, 0, 1}, {EDIT, 69, 48, 1, 1}, {EDIT, 68, 48, 2, 1}, {EDIT, 63, 48, 3, 1},
    {EDIT, 70, 48, 4, 1}, {EDIT, 66, 49, 0, 8}, {EDIT, 67, 50, 0, 8}, {EDIT, 71, 51, 0, 8},
    {EDIT, 72, 52, 0, 8}, {EDIT, 73, 53, 0, 8}, {EDIT, 74, 54, 0, 8}, {EDIT, 75, 55, 0, 8},
    {EDIT, 76, 56, 0, 8}, {ADDITIONAL, 20, 81, 0, 8}, {ADDITIONAL, 21, 82, 0, 8}, {ADDITIONAL, 22, 83, 0, 8},
};
constexpr std::size_t VOICE_NAME_AND_DX21_SLOT = 57;   // 16 whole bytes, VCED 77..92
constexpr std::size_t VOICE_NAME_AND_DX21_SIZE = 16;

// The packed performance slot (the 32-performance bulk dump "LM  8976PM"),
// one instrument; instrument k adds 8k to the slot byte and 12k to the PCED byte:
//   0 -oovnnnn Out VoiceH Notes   1 VoiceL   2 -llccccc LFO Chanel   3 LimitL   4 LimitH
//   5 Detune   6 -ussssss uTune Nshift   7 Volume
constexpr SlotField PERFORMANCE_INSTRUMENT[] = {
    {EDIT, 0, 0, 0, 4},  {EDIT, 1, 0, 4, 1}, {EDIT, 9, 0, 5, 2}, {EDIT, 2, 1, 0, 8},
    {EDIT, 3, 2, 0, 5},  {EDIT, 10, 2, 5, 2}, {EDIT, 4, 3, 0, 8}, {EDIT, 5, 4, 0, 8},
    {EDIT, 6, 5, 0, 8},  {EDIT, 7, 6, 0, 6}, {EDIT, 11, 6, 6, 1}, {EDIT, 8, 7, 0, 8},
};
//   64 uTuneTable   65 -kkkkeea uTuneKey Effect Assign   66..75 name
constexpr SlotField PERFORMANCE_COMMON[] = {
    {EDIT, 96, 64, 0, 8}, {EDIT, 97, 65, 0, 1}, {EDIT, 98, 65, 1, 2}, {EDIT, 99, 65, 3, 4},
};
constexpr std::size_t PERFORMANCE_NAME_SLOT = 66;
constexpr std::size_t INSTRUMENTS = 8;

constexpr Byte Mask(Byte width) { return static_cast<Byte>((1u << width) - 1u); }

Byte Unpacked(const SlotField& field, const Byte* slot, std::size_t slotBase)
{
    const Byte packed = slot[slotBase + field.slotByte];
    return field.width == 8 ? packed : static_cast<Byte>((packed >> field.shift) & Mask(field.width));
}

void Pack(const SlotField& field, Byte value, Byte* slot, std::size_t slotBase)
{
    Byte& packed = slot[slotBase + field.slotByte];
    if (field.width == 8) {
        packed = value;
        return;
    }
    const Byte bits = static_cast<Byte>(Mask(field.width) << field.shift);
    packed = static_cast<Byte>((packed & ~bits) | ((value << field.shift) & bits));
}

// The record byte a field of operator `unit` belongs to (0 for the voice-wide fields).
template <typename Records>
auto& RecordByte(const SlotField& field, Records& voice, std::size_t unit)
{
    if (field.record == ADDITIONAL)
        return voice.aced[unit * 5 + field.index];
    return voice.vced[unit * 13 + field.index];
}

}  // namespace

VoiceRecordBytes UnpackVoiceSlot(ConstVoiceSlot slot)
{
    VoiceRecordBytes voice;
    for (std::size_t k = 0; k < 4; ++k) {
        for (const SlotField& field : VOICE_OPERATOR)
            RecordByte(field, voice, k) = Unpacked(field, slot.data(), 10 * k);
        for (const SlotField& field : VOICE_OPERATOR_ADDITIONAL)
            RecordByte(field, voice, k) = Unpacked(field, slot.data(), 2 * k);
    }
    for (const SlotField& field : VOICE_COMMON)
        RecordByte(field, voice, 0) = Unpacked(field, slot.data(), 0);
    std::copy_n(slot.begin() + VOICE_NAME_AND_DX21_SLOT, VOICE_NAME_AND_DX21_SIZE, voice.vced.begin() + VCED_NAME_OFFSET);
    return voice;
}

void PackVoiceSlot(const VoiceRecordBytes& voice, VoiceSlot slot)
{
    for (std::size_t k = 0; k < 4; ++k) {
        for (const SlotField& field : VOICE_OPERATOR)
            Pack(field, RecordByte(field, voice, k), slot.data(), 10 * k);
        for (const SlotField& field : VOICE_OPERATOR_ADDITIONAL)
            Pack(field, RecordByte(field, voice, k), slot.data(), 2 * k);
    }
    for (const SlotField& field : VOICE_COMMON)
        Pack(field, RecordByte(field, voice, 0), slot.data(), 0);
    std::copy_n(voice.vced.begin() + VCED_NAME_OFFSET, VOICE_NAME_AND_DX21_SIZE, slot.begin() + VOICE_NAME_AND_DX21_SLOT);
}

VoiceRecordBytes AsStored(const VoiceRecordBytes& voice)
{
    std::array<Byte, TX81Z_VOICE_SLOT_SIZE> slot{};
    PackVoiceSlot(voice, slot);
    return UnpackVoiceSlot(slot);
}

std::array<std::uint8_t, TX81Z_PCED_SIZE> UnpackPerformanceSlot(ConstPerformanceSlot slot)
{
    std::array<Byte, TX81Z_PCED_SIZE> pced{};
    for (std::size_t k = 0; k < INSTRUMENTS; ++k)
        for (const SlotField& field : PERFORMANCE_INSTRUMENT)
            pced[12 * k + field.index] = Unpacked(field, slot.data(), 8 * k);
    for (const SlotField& field : PERFORMANCE_COMMON)
        pced[field.index] = Unpacked(field, slot.data(), 0);
    std::copy_n(slot.begin() + PERFORMANCE_NAME_SLOT, RECORD_NAME_SIZE, pced.begin() + PCED_NAME_OFFSET);
    return pced;
}

void PackPerformanceSlot(std::span<const std::uint8_t, TX81Z_PCED_SIZE> pced, PerformanceSlot slot)
{
    for (std::size_t k = 0; k < INSTRUMENTS; ++k)
        for (const SlotField& field : PERFORMANCE_INSTRUMENT)
            Pack(field, pced[12 * k + field.index], slot.data(), 8 * k);
    for (const SlotField& field : PERFORMANCE_COMMON)
        Pack(field, pced[field.index], slot.data(), 0);
    std::copy_n(pced.begin() + PCED_NAME_OFFSET, RECORD_NAME_SIZE, slot.begin() + PERFORMANCE_NAME_SLOT);
}
