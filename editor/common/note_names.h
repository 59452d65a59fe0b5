// Note names as the musician reads them: German (B is B flat, H is B natural, as the TX81Z's own display) or English (A# and B).
#pragma once
#include <string>

enum class NoteNaming : char {
    German,    // ... A, B, H: the instrument's own names, the default
    English,   // ... A, A#, B
};

// "Note names" in File > Configure: kept in [Wexo] under this key, as
// "German" or "English".
constexpr const char* NOTE_NAMES_KEY = "NoteNames";
// The naming the profile keeps; German when the key is missing or holds
// anything else.
NoteNaming ConfiguredNoteNaming();
// The profile's word for a naming: "German" or "English".
const char* NoteNamingWord(NoteNaming naming);

// How a table spells the semitone below B natural: as a sharp (German "B",
// English "A#") or, in a table of flats ("Db", "Eb" ...), as a flat
// (German "B", English "Bb").
enum class Accidentals : char { Sharps, Flats };

// A text that starts with a note name spelt the German way ("B2", "H-1",
// "C3 norm", "A#") in the configured naming: with English names a leading
// "H" becomes "B" and a leading "B" "A#" (or "Bb"); the rest of the text
// stays. Any other text comes back as it is.
std::string NoteText(const char* german, Accidentals accidentals = Accidentals::Sharps);

// A table of such texts, ended by a null pointer, in the configured naming:
// the table itself while the names are German; with English names a copy,
// made at its first use and kept for the rest of the run (the lists built
// on it may keep pointing at it).
const char* const* NoteTable(const char* const* german, Accidentals accidentals = Accidentals::Sharps);
