// Scala's scale (.scl) and keyboard mapping (.kbm) files: read with the line of any fault named, mapped onto the TX81Z's tables at the nearest steps, and written back.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "microtune.h"

// A scale: its description and its degrees 1..N in cents above degree 0,
// which the file leaves implicit (1/1). By Scala's convention the last degree
// is the interval the scale repeats at, usually 2/1.
struct ScalaScale {
    std::string description;
    std::vector<double> cents;
};

// A keyboard mapping, in the order of the file's fields.
struct ScalaMap {
    int size = 0;              // keys the pattern repeats every; 0: linear, each key the next degree
    int first = 0;             // the first and the last key retuned, MIDI notes 0..127
    int last = 127;
    int middle = 60;           // the key of degree 0
    int reference = 69;        // the key the frequency is given for
    double frequency = 440.0;  // hertz
    int octaveDegree = 0;      // the degree one repetition of the pattern moves by; 0: the scale's last
    std::vector<int> mapping;  // the degree of middle, middle + 1, ...; -1 for a key left unmapped ("x")
};

// Without a keyboard mapping: linear, key 60 plays degree 0 and key 69 sounds 440 Hz.
ScalaMap DefaultScalaMap();

// A file read, or the fault that stops it: "line 5: 3/0 is a ratio with zero."
struct ScalaScaleRead {
    bool ok = false;
    std::string problem;
    ScalaScale scale;
};
struct ScalaMapRead {
    bool ok = false;
    std::string problem;
    ScalaMap map;
};

// Reads a scale file (ASCII or Latin-1 text, LF or CRLF line ends). Refused,
// with the line named: no count of notes, a count of no notes, a count that
// does not match the pitch lines, a pitch that is neither a ratio nor cents,
// a ratio with zero or a negative one, a number beyond 2147483647.
ScalaScaleRead ReadScalaScale(std::string_view text);
// Reads a keyboard mapping. Refused, with the line named: a field missing or
// not a number, a key outside 0..127, a first key above the last, a
// frequency not above 0, more mapping entries than its size.
ScalaMapRead ReadScalaMap(std::string_view text);

// The pitch each key plays under the scale and mapping, in semitones on the
// MIDI key scale (69 = A3 at 440 Hz); mapped false for a key the mapping
// leaves out or outside its first .. last. Fails (ok false, problem says why)
// when the reference key itself is not mapped.
struct ScalaKeyPitches {
    bool ok = false;
    std::string problem;
    std::array<double, MICRO_FULL_KEYS> semitones{};
    std::array<bool, MICRO_FULL_KEYS> mapped{};
};
ScalaKeyPitches KeyPitchesOf(const ScalaScale& scale, const ScalaMap& map);

// A scale put into one of the tables: every key at its nearest step, keys
// the mapping leaves out at equal temperament, keys beyond what an entry
// holds at its nearest end.
struct MicroImport {
    bool ok = false;
    std::string problem;       // why the scale does not go into the table
    MicroOctaveTable octave = MicroEqualOctave();
    MicroFullTable full = MicroEqualFull();
    int keys = 0;              // keys of the table
    int unmapped = 0;          // of them, left at equal temperament by the mapping
    int clamped = 0;           // of them, at the nearest end of the range
    double largestErrorCents = 0;   // the largest rounding of the others, in cents
};
// Into the full table: any scale.
MicroImport ImportScalaFull(const ScalaScale& scale, const ScalaMap& map);
// Into the octave table: only a scale of 12 degrees repeating at 2/1, with a
// linear mapping or one of 12 keys repeating at degree 12; the pitches of
// keys 60..71 (C3 .. H3) give the entries. Any other is refused with a
// problem that says why and points to the full table.
MicroImport ImportScalaOctave(const ScalaScale& scale, const ScalaMap& map);
// What an import did, in one line: "128 keys tuned, 32 of them held at the
// ends of the table's range; largest rounding error 0.78 cents."
std::string DescribeImport(const MicroImport& import);

// A table as a scale and the keyboard mapping that plays it: read back and
// imported into the same table, they give the same entries.
struct ScalaFiles {
    std::string scale;
    std::string map;
};
ScalaFiles ExportScalaOctave(const MicroOctaveTable& table, std::string_view fileName);
ScalaFiles ExportScalaFull(const MicroFullTable& table, std::string_view fileName);
