// What the tests of wexo-tool share: the instrument's banks of tests/fixtures, files of the shapes the verbs meet, lines of output.
#pragma once
#include <string>
#include <utility>
#include <vector>

// The bytes of a file of tests/fixtures.
std::string FixtureBytes(const std::string& name);
std::string FixturePath(const std::string& name);
std::string Voices();         // factory-voices-I.syx: a voice bank's dump, device 1
std::string Presets();        // preset-voices-A.syx
std::string Performances();   // factory-performances.syx: the 2450-byte performance bank dump

// A DX7 bank: the voice bank's frame with format 9.
std::string Dx7Bank();
// A comment record: the bank's comment, and comments of some entries (0-based).
std::string CommentRecord(const std::string& bank, const std::vector<std::pair<int, std::string>>& entries);
// Voice 1 of the factory bank as the instrument sends a voice: its ACED dump, then its VCED dump.
std::string SingleVoice();
// The 2080 bytes of a new effect bank of the program.
std::string EffectBank();

// The text cut into its lines (without their "\n").
std::vector<std::string> Lines(const std::string& text);
// The file's bytes; "" when it cannot be read.
std::string ReadBytes(const std::string& path);
bool Exists(const std::string& path);
