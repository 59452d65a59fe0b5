// The default effect bank.
#pragma once
#include "tx81zmid.h"

constexpr int NUMEFFECTS = 32;

// Fills all 32 slots of the bank ef (every one of their 65 bytes) with the
// default effect: delay pitch 24 (none), feedback 3, level 50, pan range 20,
// every key's chord 24, 31, 36, 40 (key, fifth, octave, octave and third).
// Slot i is named "Effect:%02d" with i + 1: 9 characters and a zero byte.
void init_eff(EFFBNK* ef);
