// The initial edit voice: what vb and ab hold before any dump file, bank or synth replaces them.
#pragma once
#include "tx81zmid.h"

namespace initial_voice {

// Every operator has the same envelope and level; coarse frequency and detune
// differ by slot.
constexpr VCED_OP edit_operator(char coarse, char detune)
{
    return {.ar = 31, .d1r = 0, .d2r = 0, .rr = 9, .d1l = 15, .ls = 0, .rs = 0,
            .ebs = 0, .ame = 1, .kvs = 0, .out = 90, .freq = coarse, .det = detune};
}

constexpr ACED_OP additional_operator(char wave)
{
    return {.fix = 0, .fixrg = 0, .fine = 0, .opw = wave, .egsft = 0};
}

}  // namespace initial_voice

// Voice "DEFAULTORG": ALG 8, transpose C3, operators in slot order OP4, OP2, OP3, OP1.
inline constexpr VCED INITIAL_VCED = {
    .op = {initial_voice::edit_operator(36, 4), initial_voice::edit_operator(25, 2),
           initial_voice::edit_operator(8, 4), initial_voice::edit_operator(36, 2)},
    .alg = 7, .fbl = 3, .lfs = 36, .lfd = 15, .pmd = 0, .amd = 20, .sy = 1, .lfw = 2,
    .pms = 6, .ams = 1, .trps = 24,
    .mo = 0, .pbr = 0, .ftp = 0, .port = 0, .fcvol = 0, .su = 0, .po = 0, .ch = 0,
    .mwpitch = 0, .mwampli = 0, .bcpitch = 0, .bcampli = 0, .bcpbias = 0, .bcebias = 0,
    .voicename = {'D', 'E', 'F', 'A', 'U', 'L', 'T', 'O', 'R', 'G'},
    .dx21_only = {99, 99, 99, 50, 50, 50},
};

// Its additional part: ratio mode, wave values 3, 4, 2, 2 by slot (WAVE4, WAVE5,
// WAVE3, WAVE3), reverb rate 5.
inline constexpr ACED INITIAL_ACED = {
    .op = {initial_voice::additional_operator(3), initial_voice::additional_operator(4),
           initial_voice::additional_operator(2), initial_voice::additional_operator(2)},
    .rev = 5, .fcpitch = 0, .fcampli = 0,
};
