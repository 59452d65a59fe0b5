// The MIDI keyboard: the input ports a controller keyboard can be on, the choice of one, and its messages handed to the program.
#pragma once
#include <string>
#include <vector>

// The first line of the list: no keyboard.
extern const char* const MIDI_KEYBOARD_NONE;

// "None", then every MIDI input port there is now ("ALSA: ...", "JACK: ...").
std::vector<std::string> MidiKeyboardList();

// Listens to the named input port from now on ("None" or an empty name:
// none). False, listening to none, when that port is not there.
bool UseMidiKeyboard(const std::string& name);

// What the program does with each channel message the keyboard sends
// (status byte first, count 2 or 3): called on the program's own thread,
// in the order they came, while one of its loops waits for input (a
// message that comes while the program is busy waits till then). nullptr:
// the messages are let go.
using MidiKeyboardHandler = void (*)(const unsigned char* bytes, int count);
void SetMidiKeyboardHandler(MidiKeyboardHandler handler);
