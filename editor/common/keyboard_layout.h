// The on-screen keyboard's layout: where each of its 61 keys is drawn, which key a point falls on, and the computer keys that play it.
#pragma once
#include <optional>
#include <string>

#include "user.h"

// Five octaves and the top C, from a C (the lowest key) up.
constexpr int KEYBOARD_KEYS = 61;
constexpr int KEYBOARD_WHITE_KEYS = 36;

// Geometry in pixels of the window's client area.
constexpr int KEYS_LEFT = 8;
constexpr int KEYS_TOP = 44;
constexpr int WHITE_KEY_WIDTH = 18;
constexpr int WHITE_KEY_HEIGHT = 96;
constexpr int BLACK_KEY_WIDTH = 12;
constexpr int BLACK_KEY_HEIGHT = 58;
constexpr int KEYS_RIGHT = KEYS_LEFT + KEYBOARD_WHITE_KEYS * WHITE_KEY_WIDTH;
constexpr int KEYS_BOTTOM = KEYS_TOP + WHITE_KEY_HEIGHT;

// Whether key k (0 = the lowest C .. 60 = the top C) is a black one.
bool IsBlackKey(int k);
// Where key k is drawn; an empty box for k outside 0..60.
RECT KeyBox(int k);
// The key under a point: a black key wins where it lies over a white one;
// nothing off the keys.
std::optional<int> KeyAt(int x, int y);

// The computer keys that play the keyboard, in the two rows of soft synths:
// Z S X D C V G B H N J M an octave from C, Q 2 W 3 E R 5 T 6 Y 7 U I 9 O 0 P
// from the C above it to the E over that.
struct ComputerKey {
    char key;       // its virtual-key code: the capital letter or the digit
    int semitones;  // above the C of the lower row
};
inline constexpr ComputerKey COMPUTER_KEYS[] = {
    {'Z', 0},  {'S', 1},  {'X', 2},  {'D', 3},  {'C', 4},  {'V', 5},  {'G', 6},  {'B', 7},  {'H', 8},  {'N', 9},
    {'J', 10}, {'M', 11}, {'Q', 12}, {'2', 13}, {'W', 14}, {'3', 15}, {'E', 16}, {'R', 17}, {'5', 18}, {'T', 19},
    {'6', 20}, {'Y', 21}, {'7', 22}, {'U', 23}, {'I', 24}, {'9', 25}, {'O', 26}, {'0', 27}, {'P', 28},
};
constexpr int COMPUTER_KEY_COUNT = static_cast<int>(sizeof COMPUTER_KEYS / sizeof COMPUTER_KEYS[0]);
// The lower row's C: two octaves above the lowest key, middle C at the start.
constexpr int COMPUTER_KEYS_FROM = 24;

// The name of the C at or below MIDI note 0..127 as the instrument counts
// octaves: middle C (60) is "C3", note 0 "C-2"; a note outside 0..127 is
// taken as the nearest of them.
std::string OctaveName(int note);
