// Notes held on the instrument from the on-screen keyboard: any key at any velocity on the device number's channel, every one of them ended at once when need be.
#pragma once

// The notes go out as Play's do: on the MIDI channel of the configured
// device number (its low four bits), through the MPU-401 as channel
// messages, note on 90+n key velocity, note off 80+n key 40. A message the
// interface does not take shows "Cannot send the note" (once per action).

// Starts key (0..127) at velocity (1..127, clamped): true when it sounds.
// A key already held is not started again (true); a note that could not
// be sent is not held (false). A key outside 0..127 is not played (false).
bool StartHeldNote(int key, int velocity);
// Ends key; nothing when it is not held.
void EndHeldNote(int key);
// Ends every held note, lowest first.
void EndHeldNotes();
bool IsNoteHeld(int key);
