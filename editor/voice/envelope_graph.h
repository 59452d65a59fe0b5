// An operator's envelope drawn small: attack, first decay to its level, second decay while the key is held, release.
#pragma once
#include <array>

#include "gdi.h"
#include "user.h"

// The five values of one operator's envelope, as the voice holds them.
struct EnvelopeRates {
    int ar;    // attack rate 0..31, 31 the fastest
    int d1r;   // first decay rate 0..31; 0 holds the peak until the key goes up
    int d1l;   // first decay level 0..15, 15 the peak
    int d2r;   // second decay rate 0..31; 0 holds the first decay level
    int rr;    // release rate 0..15, 15 the fastest
};

// The corners of the envelope drawn in box (pixels): the key going down at
// the bottom left, the peak at the top, the end of the first decay at its
// level, the key going up, and the end of the release at the bottom. The box
// is cut into four quarters, one for each stage: the attack takes up to a
// quarter (none at rate 31), the first decay likewise, the key is held for a
// quarter while the second decay falls by its rate's share of what is left,
// and the release takes up to a quarter (none at rate 15). Rates outside
// their ranges are taken at the nearer end.
std::array<POINT, 5> EnvelopeCorners(const RECT& box, EnvelopeRates rates);

// Draws the envelope in box: a white field with a grey frame, a dotted line
// where the key goes up, and the envelope as a line through its corners.
void DrawEnvelope(HDC hDC, const RECT& box, EnvelopeRates rates);
