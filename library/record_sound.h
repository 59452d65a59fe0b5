// What makes a record the sound it is: the parameters compared (its name and the bits no field owns left out) and their fingerprint.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "library_kind.h"

// The bytes that decide how the record sounds, as Send Bank's check compares
// them: a voice's VCED up to its name (77 bytes) and its whole ACED (23), a
// performance's PCED up to its name (100), an effect's 55 bytes, a tuning
// table's every key. Data of another size than DataSizeOf(kind) gives no bytes.
std::vector<std::uint8_t> SoundBytes(LibraryKind kind, std::span<const std::uint8_t> data);

// A 64-bit hash of the kind and its sound bytes (FNV-1a): two records with
// the same fingerprint are compared byte for byte before they count as one.
std::int64_t Fingerprint(LibraryKind kind, std::span<const std::uint8_t> sound);

// The name bytes of the record's data: ten characters; an effect's end at its
// first 0; a tuning table has none.
std::span<const std::uint8_t> NameBytes(LibraryKind kind, std::span<const std::uint8_t> data);

// A name as the instrument's display shows it, trailing blanks left out, in
// UTF-8. The display takes seven bits a character (a dump carries no more):
// 0x20..0x7D are ASCII but 0x5C, which is a yen sign there, 0x7E and 0x7F
// are arrows (right, left), and codes below 0x20 show as blanks. (Assumed
// from the character set of the LCD controllers of the time, HD44780 ROM
// A00; the TX81Z's own glyphs for codes below 0x20 are not known.)
std::string InstrumentText(std::span<const std::uint8_t> bytes);
