// Tests of the note names: German as the instrument spells them unless the profile asks for English, text by text and table by table.
#include "note_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile.h"
#include "scratch_dir.h"

namespace {

constexpr const char* TABLE[] = {"A1", "B1", "H1", "C2 norm", "A#2", "H-2", "Bb", nullptr};

std::vector<std::string> Lines(const char* const* table)
{
    std::vector<std::string> lines;
    for (; *table; ++table)
        lines.push_back(*table);
    return lines;
}

TEST(NoteNamesTest, GermanUnlessTheProfileSaysEnglish)
{
    ScratchDir home;
    EXPECT_EQ(ConfiguredNoteNaming(), NoteNaming::German);
    EXPECT_EQ(NoteTable(TABLE), TABLE) << "German texts are shown as they are";
    EXPECT_EQ(NoteText("H2"), "H2");
    WriteProfileString("Wexo", NOTE_NAMES_KEY, "english");   // only the program's own word counts
    EXPECT_EQ(ConfiguredNoteNaming(), NoteNaming::German);
    WriteProfileString("Wexo", NOTE_NAMES_KEY, NoteNamingWord(NoteNaming::English));
    EXPECT_EQ(ConfiguredNoteNaming(), NoteNaming::English);
    WriteProfileString("Wexo", NOTE_NAMES_KEY, NoteNamingWord(NoteNaming::German));
    EXPECT_EQ(ConfiguredNoteNaming(), NoteNaming::German);
}

TEST(NoteNamesTest, EnglishNamesTheTwoNotesAroundBAsAnEnglishMusicianReadsThem)
{
    ScratchDir home;
    WriteProfileString("Wexo", NOTE_NAMES_KEY, "English");
    const struct {
        const char* german;
        Accidentals accidentals;
        const char* english;
    } cases[] = {
        {"B2", Accidentals::Sharps, "A#2"},     {"H2", Accidentals::Sharps, "B2"},
        {"B-2", Accidentals::Sharps, "A#-2"},   {"H-1", Accidentals::Sharps, "B-1"},
        {"B", Accidentals::Sharps, "A#"},       {"H", Accidentals::Sharps, "B"},
        {"B", Accidentals::Flats, "Bb"},        {"H", Accidentals::Flats, "B"},
        {"C3 norm", Accidentals::Sharps, "C3 norm"},
        {"A#", Accidentals::Sharps, "A#"},      // a sheet's own sharp stays
        {"G8 max", Accidentals::Sharps, "G8 max"},
        {"Bb", Accidentals::Flats, "Bb"},       // no note name alone: a word
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteText(c.german, c.accidentals), c.english) << c.german;

    const char* const* english = NoteTable(TABLE);
    EXPECT_NE(english, TABLE);
    EXPECT_EQ(Lines(english), (std::vector<std::string>{"A1", "A#1", "B1", "C2 norm", "A#2", "B-2", "Bb"}));
    EXPECT_EQ(NoteTable(TABLE), english) << "made once, kept for the lists built on it";
    EXPECT_EQ(Lines(NoteTable(TABLE, Accidentals::Flats))[1], "Bb1");
}

} // namespace
