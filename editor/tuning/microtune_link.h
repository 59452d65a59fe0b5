// The micro-tuning tables on the MIDI link: one key's change, paced for the instrument's input; the tables' dumps sent and requested; tables sent and checked, memory protection switched off when the musician agrees.
#pragma once
#include <chrono>
#include <span>
#include <string>

#include "microtune.h"

// The two user tables of the instrument.
enum class MicroTableKind { Octave, Full };

// The dump name of a table: "LM  MCRTE0" and "LM  MCRTE1".
const char* MicroTableName(MicroTableKind kind);
// "the octave table", "the full keyboard table".
const char* MicroTableWords(MicroTableKind kind);

// The time from the start of one key's change to the next. An estimate:
// musicians found that a stream of these changes at full speed overflowed
// the TX81Z's input, while the same stream played at 16 instead of 120 beats
// a minute was taken; so each change gets about 7.5 times its own 2.88 ms on
// the wire.
constexpr std::chrono::microseconds MICRO_TUNE_PACE{22000};

// Sends one key (0..11 of the octave table, 0..127 of the full one) as the
// parameter change F0 43 1n 10 7D|7E key note fine F7, no sooner than
// MICRO_TUNE_PACE after the start of the one before: the rest of that time
// is spent polling the interface's status, which lasts as long on a real
// port and next to nothing on the built-in simulator. A failed send shows
// "SndData Parameter" through Problem.
void SendMicroTuneKey(MicroTableKind kind, int key, MicroTuneEntry entry);
// Sends, in key order, every key where the table now differs from before
// (both of the table's size); gives the number of keys sent.
int SendMicroTuneChanges(MicroTableKind kind, std::span<const MicroTuneEntry> before,
                         std::span<const MicroTuneEntry> now);

// A table as one bulk dump: 0, or -1 with "SndPatch MCRTE0" (or MCRTE1) shown.
int SendMicroTable(MicroTableKind kind, std::span<const MicroTuneEntry> table);
// The instrument's table: 0, or -1 with the table untouched and "GetPatch
// MCRTE0" (or MCRTE1) shown with what the link saw; shown is false: nothing
// is shown (a question asked for the musician follows).
int GetMicroTable(MicroTableKind kind, std::span<MicroTuneEntry> table, bool shown = true);

// Asks the instrument for its system setup: true when it answered and its
// memory protection is on (it then takes no change of its tables); false
// otherwise, with nothing shown.
bool MemoryProtectionOn();

// A table that went to the instrument whole (as a dump or key by key), for
// the check that follows: what the instrument should hold now.
struct MicroTableSent {
    MicroTableKind kind;
    std::span<const MicroTuneEntry> table;
};

// With "Verify bank sends" on (File > Configure...), asks the instrument for
// each table sent and compares it key by key:
// - all kept: the result line says so ("TX81Z holds the octave table");
// - not kept while its memory protection is on: "The TX81Z ignored the
//   table: its memory protection is on. Switch it off and send again?" OK
//   switches it off, sends the tables again as dumps and checks once more;
//   Cancel sends nothing more;
// - otherwise a box names the keys it did not take and why that most likely is.
// The result line goes to `result` (for the editor to show) and to the main
// window's status. 1 when every table was kept (or the check is off), 2 otherwise.
int CheckMicroTables(std::span<const MicroTableSent> sent, std::string& result);
