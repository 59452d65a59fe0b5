// MIDI thru: a controller keyboard's notes, pitch bend, controllers and channel pressure passed on to the instrument on the link's channel.
#pragma once

// The message a keyboard's message (status first, count bytes) becomes on
// its way to the instrument: its status moved to channel (0..15), into out;
// the count of out's bytes, or 0 for a message not passed on (program
// changes and polyphonic pressure, which would change or press on what the
// editors show; anything that is no complete channel message).
int ThruMessage(const unsigned char* bytes, int count, unsigned char channel, unsigned char (&out)[3]);

// From now on every message of the MIDI keyboard (Configure's "MIDI
// keyboard:") goes on through the MPU-401 on the device number's channel,
// as Play's notes do. When the interface does not take one, the main
// window's result line says so once, until one goes through again.
void StartMidiThru();
