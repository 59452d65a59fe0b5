// Play: middle C on the instrument, so that a rack instrument without keys can be heard from the editors.
#pragma once

// The note goes out on the MIDI channel of the configured device number
// (its low four bits, as the parameter changes do), through the MPU-401 as
// a channel message: note on 90+n 3C 64, note off 80+n 3C 40. A message the
// interface does not take shows "Cannot send the note".

// Starts the note, held until NoteOff; while one is held, nothing.
// A note that could not be sent is not held.
void NoteOn();
// Ends the held note; nothing when none is held.
void NoteOff();
// The note for one second: on, held (the program waits, the busy cursor
// showing), off; nothing more when the note on could not be sent.
void PlayNote();
