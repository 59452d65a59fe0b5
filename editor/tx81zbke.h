// The default effect and the default effect bank.
#pragma once
#include "tx81zmid.h"

constexpr int NUMEFFECTS = 32;

// The default effect: delay time 0, no pitch shift (24), feedback 3, level 50,
// pan by LFO from output I to II over range 20, and for every key the chord of
// the key itself, the fifth above, the octave above and the third above that.
constexpr EFFBD default_effect()
{
    EFFBD e{.ef1t = 0, .ef1p = 24, .ef1f = 3, .ef1l = 50, .ef2s = 0, .ef2d = 0, .ef2r = 20, .chord_key = {}};
    for (EFF_CHORD& chord : e.chord_key)
        chord = EFF_CHORD{{24, 31, 36, 40}};
    return e;
}

inline constexpr EFFBD DEFAULT_EFFBD = default_effect();

// Fills all 32 slots of the bank ef (every one of their 65 bytes) with the
// default effect. Slot i is named "Effect:%02d" with i + 1: 9 characters and
// a zero byte.
void init_eff(EFFBNK* ef);
