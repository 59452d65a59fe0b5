// The simulated TX81Z's factory content, written in the instrument's own record layouts.
#include "tx81z_factory.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "microtune.h"

namespace {

using Byte = std::uint8_t;

// Voice edit buffer, 93 bytes. Operators in slot order OP4, OP2, OP3, OP1,
// 13 bytes each: ar d1r d2r rr d1l ls rs ebs ame kvs out freq det.
// An organ-like voice on algorithm 8 (alg 7), where all four operators sound.
constexpr Byte EDIT_OPERATOR[4][13] = {
    {31, 0, 0, 9, 15, 0, 0, 0, 1, 0, 90, 36, 4},   // OP4
    {31, 0, 0, 9, 15, 0, 0, 0, 1, 0, 90, 25, 2},   // OP2
    {31, 0, 0, 9, 15, 0, 0, 0, 1, 0, 90, 8, 4},    // OP3
    {31, 0, 0, 9, 15, 0, 0, 0, 1, 0, 90, 36, 2},   // OP1
};
// Bytes 52..76: alg fbl lfs lfd pmd amd sy lfw pms ams trps mo pbr ftp port
// fcvol su po ch mwpitch mwampli bcpitch bcampli bcpbias bcebias.
constexpr Byte EDIT_COMMON[25] = {7, 3, 36, 15, 0, 20, 1, 2, 6, 1, 24, 0, 2, 0, 0, 40, 0, 0, 0, 50, 0, 0, 0, 0, 0};
constexpr std::string_view EDIT_NAME = "SIM EDIT  ";
constexpr std::size_t VCED_NAME_OFFSET = 77;

// One packed internal voice, bytes 0..83 of the 128-byte slot:
//   op k at 10k:  ar d1r d2r rr d1l ls w6 out freq w9
//                 w6 = -aeeekkk  ame, ebs, kvs;  w9 = ---rrddd  rs, det
//   40 w40       -sfffaaa  sy, fbl, alg (alg filled in per slot)
//   41..44       lfs lfd pmd amd
//   45 w45       -pppaall   pms, ams, lfw
//   46..50       trps pbr w48 port fcvol  (w48 ---cmspf: ch mo su po ftp)
//   51..56       mwpitch mwampli bcpitch bcampli bcpbias bcebias
//   57..66       name (filled in per slot), 67..72 dx21_only
//   73..80       op k at 73+2k: w0 --eefrrr egsft fix fixrg; w1 -wwwffff opw fine
//   81..83       rev fcpitch fcampli
// Every operator at ratio 1.00 (freq 4), detune centre (3), OP1 loudest.
constexpr Byte VOICE_SLOT[84] = {
    31, 12, 4, 7, 12, 0, 0x02, 75, 4, 3,    // OP4
    31, 12, 4, 7, 12, 0, 0x02, 70, 4, 3,    // OP2
    31, 12, 4, 7, 12, 0, 0x02, 80, 4, 3,    // OP3
    31, 12, 4, 7, 12, 0, 0x02, 99, 4, 3,    // OP1
    2 << 3,                                 // w40: fbl 2, alg per slot
    35, 0, 0, 0,                            // lfs lfd pmd amd
    (6 << 4) | 2,                           // w45: pms 6, ams 0, lfw triangle
    24, 4, 0, 0, 40,                        // trps pbr w48 port fcvol
    50, 0, 0, 0, 0, 0,                      // controllers
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    0, 0, 0, 0, 0, 0,                       // dx21_only
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0, 0, 0,                                // rev fcpitch fcampli
};
constexpr std::size_t VOICE_ALGORITHM_BYTE = 40;
constexpr std::size_t VOICE_SLOT_NAME_OFFSET = 57;

// One instrument of the performance edit buffer, 12 bytes:
// Notes VoiceH VoiceL Chanel LimitL LimitH Detune Nshift Volume Out LFO uTune.
// Instrument 1 plays voice I01 on channel 1 with all 8 notes; the others get no notes.
constexpr Byte PERF_INSTRUMENT[12] = {0, 0, 0, 0, 0, 127, 7, 24, 99, 3, 1, 0};
constexpr Byte PERF_FIRST_NOTES = 8;
constexpr std::string_view PERF_NAME = "SIM PERF  ";
constexpr std::size_t PCED_NAME_OFFSET = 100;

// One packed instrument, 8 bytes: w0 -oovnnnn (Out, VoiceH, Notes), VoiceL,
// w2 -llccccc (LFO, Chanel), LimitL, LimitH, Detune, w6 -ussssss (uTune, Nshift), Volume.
constexpr Byte PACKED_INSTRUMENT[8] = {3 << 5, 0, 1 << 5, 0, 127, 7, 24, 99};
constexpr std::size_t PERF_SLOT_NAME_OFFSET = 66;   // after 8 instruments, uTuneTable, w65

// Effect setup: delay time, pitch shift (24 = none), feedback, level, pan
// select, pan direction, pan range; then the chord table, 12 keys of 4 notes
// (24 = the key itself): the key, a fifth, an octave, an octave and a third.
constexpr Byte EFFECT_HEAD[7] = {40, 24, 3, 50, 0, 0, 20};
constexpr Byte CHORD[4] = {24, 31, 36, 40};

// System setup, bytes 0..10: tune (64 = centre), midbch, midtch, pcinf,
// coinf, pbsw, notesw, sysavl, mlock, cmbin, at; then the greeting.
constexpr Byte SYSTEM_HEAD[11] = {64, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1};
constexpr std::string_view GREETING = "SIMULATED TX81Z ";   // 16 characters
constexpr std::size_t SYSTEM_GREETING_OFFSET = 11;

// Writes text at offset of the bytes.
void putText(std::span<Byte> bytes, std::size_t offset, std::string_view text)
{
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// "SIM VCE 01": a prefix and the 1-based number in two digits.
std::string numberedName(std::string_view prefix, int number)
{
    std::string name(prefix);
    name += static_cast<char>('0' + number / 10 % 10);
    name += static_cast<char>('0' + number % 10);
    return name;
}

void fillEditVoice(Tx81zState& state)
{
    auto out = state.vced.begin();
    for (const auto& op : EDIT_OPERATOR)
        out = std::copy(std::begin(op), std::end(op), out);
    std::copy(std::begin(EDIT_COMMON), std::end(EDIT_COMMON), out);
    putText(state.vced, VCED_NAME_OFFSET, EDIT_NAME);
    // The six bytes only the DX21 reads, as a voice fresh from the editor has them.
    constexpr Byte DX21_ONLY[6] = {99, 99, 99, 50, 50, 50};
    std::copy(std::begin(DX21_ONLY), std::end(DX21_ONLY), state.vced.begin() + VCED_NAME_OFFSET + 10);
}

void fillVoiceMemory(Tx81zState& state)
{
    for (int slot = 0; slot < 32; ++slot) {
        const std::size_t start = static_cast<std::size_t>(slot) * TX81Z_VOICE_SLOT_SIZE;
        const std::span<Byte> bytes = std::span(state.vmem).subspan(start, TX81Z_VOICE_SLOT_SIZE);
        std::copy(std::begin(VOICE_SLOT), std::end(VOICE_SLOT), bytes.begin());
        bytes[VOICE_ALGORITHM_BYTE] = static_cast<Byte>(bytes[VOICE_ALGORITHM_BYTE] | (slot % 8));
        putText(bytes, VOICE_SLOT_NAME_OFFSET, numberedName("SIM VCE ", slot + 1));
    }
}

void fillPerformanceEdit(Tx81zState& state)
{
    for (std::size_t instrument = 0; instrument < 8; ++instrument)
        std::copy(std::begin(PERF_INSTRUMENT), std::end(PERF_INSTRUMENT), state.pced.begin() + 12 * instrument);
    state.pced[0] = PERF_FIRST_NOTES;
    putText(state.pced, PCED_NAME_OFFSET, PERF_NAME);
}

void fillPerformanceMemory(Tx81zState& state)
{
    for (int slot = 0; slot < 32; ++slot) {
        const std::size_t start = static_cast<std::size_t>(slot) * TX81Z_PERF_SLOT_SIZE;
        const std::span<Byte> bytes = std::span(state.pmem).subspan(start, TX81Z_PERF_SLOT_SIZE);
        for (std::size_t instrument = 0; instrument < 8; ++instrument)
            std::copy(std::begin(PACKED_INSTRUMENT), std::end(PACKED_INSTRUMENT), bytes.begin() + 8 * instrument);
        bytes[0] = static_cast<Byte>(bytes[0] | PERF_FIRST_NOTES);
        putText(bytes, PERF_SLOT_NAME_OFFSET, numberedName("SIM PRF ", slot + 1));
    }
}

void fillEffect(Tx81zState& state)
{
    auto out = std::copy(std::begin(EFFECT_HEAD), std::end(EFFECT_HEAD), state.effect.begin());
    while (out != state.effect.end())
        out = std::copy(std::begin(CHORD), std::end(CHORD), out);
}

void fillSystem(Tx81zState& state, int device)
{
    std::copy(std::begin(SYSTEM_HEAD), std::end(SYSTEM_HEAD), state.system.begin());
    state.system[1] = static_cast<Byte>(device);
    state.system[2] = static_cast<Byte>(device);
    putText(state.system, SYSTEM_GREETING_OFFSET, GREETING);
}

// Both user micro-tuning tables at equal temperament, as assumed after
// power-up (what the instrument holds then is not known).
void fillMicroTuning(Tx81zState& state)
{
    const MicroOctaveTable octave = MicroEqualOctave();
    const MicroFullTable full = MicroEqualFull();
    std::memcpy(state.microOctave.data(), octave.data(), state.microOctave.size());
    std::memcpy(state.microFull.data(), full.data(), state.microFull.size());
}

} // namespace

Tx81zState factoryState(int device)
{
    Tx81zState state;
    fillEditVoice(state);
    fillVoiceMemory(state);
    fillPerformanceEdit(state);
    fillPerformanceMemory(state);
    fillEffect(state);
    fillSystem(state, device);
    fillMicroTuning(state);
    return state;
}
