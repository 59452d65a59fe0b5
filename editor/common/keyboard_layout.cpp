// The on-screen keyboard's layout: white and black keys from their octave positions, the point's key, the two rows of computer keys.
#include "keyboard_layout.h"

#include <algorithm>

namespace {

constexpr int OCTAVE = 12;
// The white keys of an octave up to each semitone (C .. B), and whether it is black.
constexpr int WHITE_BEFORE[OCTAVE] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
constexpr bool BLACK[OCTAVE] = {false, true, false, true, false, false, true, false, true, false, true, false};
constexpr int WHITES_PER_OCTAVE = 7;

int WhiteIndex(int k) { return WHITES_PER_OCTAVE * (k / OCTAVE) + WHITE_BEFORE[k % OCTAVE]; }
constexpr int OCTAVE_OF_NOTE_0 = -2;   // the instrument's count: middle C, note 60, is in octave 3

} // namespace

bool IsBlackKey(int k) { return k >= 0 && k < KEYBOARD_KEYS && BLACK[k % OCTAVE]; }

RECT KeyBox(int k)
{
    if (k < 0 || k >= KEYBOARD_KEYS)
        return RECT{0, 0, 0, 0};
    if (!IsBlackKey(k)) {
        const int left = KEYS_LEFT + WhiteIndex(k) * WHITE_KEY_WIDTH;
        return RECT{left, KEYS_TOP, left + WHITE_KEY_WIDTH, KEYS_BOTTOM};
    }
    // A black key stands over the line between the white keys around it.
    const int between = KEYS_LEFT + WhiteIndex(k) * WHITE_KEY_WIDTH;
    return RECT{between - BLACK_KEY_WIDTH / 2, KEYS_TOP, between + BLACK_KEY_WIDTH / 2, KEYS_TOP + BLACK_KEY_HEIGHT};
}

std::optional<int> KeyAt(int x, int y)
{
    if (x < KEYS_LEFT || x >= KEYS_RIGHT || y < KEYS_TOP || y >= KEYS_BOTTOM)
        return std::nullopt;
    const int white = (x - KEYS_LEFT) / WHITE_KEY_WIDTH;
    const int octave = white / WHITES_PER_OCTAVE;
    // The white key, then the black keys on either side of it.
    int key = OCTAVE * octave;
    while (key % OCTAVE < OCTAVE - 1 && (BLACK[key % OCTAVE] || WHITE_BEFORE[key % OCTAVE] < white % WHITES_PER_OCTAVE))
        ++key;
    if (y < KEYS_TOP + BLACK_KEY_HEIGHT) {
        for (int neighbour : {key - 1, key + 1}) {
            const RECT box = KeyBox(neighbour);
            if (IsBlackKey(neighbour) && x >= box.left && x < box.right)
                return neighbour;
        }
    }
    return key < KEYBOARD_KEYS ? std::optional<int>(key) : std::nullopt;
}

std::string OctaveName(int note)
{
    return "C" + std::to_string(std::clamp(note, 0, 127) / OCTAVE + OCTAVE_OF_NOTE_0);
}
