// MIDI channel messages (notes, program changes) through the MPU-401, on the configured track.
#pragma once

// Sends one channel message, status byte first (count 2 or 3 bytes):
// drains the interface, announces the message for the configured MPU-401
// track (command 0xD0 + track) and writes its bytes. 0 when sent; -1 when
// the track is not 0..7 or the interface did not take a byte (it stops
// there). Shows nothing: the caller reports.
int SndChannelMessage(const unsigned char* bytes, int count);
