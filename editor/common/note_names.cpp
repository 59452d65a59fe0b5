// Note names in the naming of the profile: the German texts of the tables, and their English copies.
#include "note_names.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "profile.h"

namespace {

constexpr const char* GERMAN = "German";
constexpr const char* ENGLISH = "English";

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "B" or "H" as a whole note name at the start: not the first letter of a word.
bool StartsWithNote(const char* text, char note) { return text[0] == note && !IsLetter(text[1]); }

// An English copy of a German table, its texts and the pointers to them.
struct EnglishTable {
    std::vector<std::string> texts;
    std::vector<const char*> lines;
};

std::map<std::pair<const char* const*, Accidentals>, EnglishTable>& EnglishTables()
{
    static std::map<std::pair<const char* const*, Accidentals>, EnglishTable> tables;
    return tables;
}

std::string English(const char* german, Accidentals accidentals)
{
    if (StartsWithNote(german, 'H'))
        return std::string("B") + (german + 1);
    if (StartsWithNote(german, 'B'))
        return std::string(accidentals == Accidentals::Flats ? "Bb" : "A#") + (german + 1);
    return german;
}

} // namespace

NoteNaming ConfiguredNoteNaming()
{
    char word[16] = "";
    GetProfileString("Wexo", NOTE_NAMES_KEY, GERMAN, word, sizeof word);
    return std::strcmp(word, ENGLISH) == 0 ? NoteNaming::English : NoteNaming::German;
}

const char* NoteNamingWord(NoteNaming naming) { return naming == NoteNaming::English ? ENGLISH : GERMAN; }

std::string NoteText(const char* german, Accidentals accidentals)
{
    if (!german)
        return "";
    return ConfiguredNoteNaming() == NoteNaming::English ? English(german, accidentals) : german;
}

const char* const* NoteTable(const char* const* german, Accidentals accidentals)
{
    if (!german || ConfiguredNoteNaming() == NoteNaming::German)
        return german;
    EnglishTable& table = EnglishTables()[{german, accidentals}];
    if (table.lines.empty()) {
        for (const char* const* line = german; *line; ++line)
            table.texts.push_back(English(*line, accidentals));
        for (const std::string& text : table.texts)
            table.lines.push_back(text.c_str());
        table.lines.push_back(nullptr);
    }
    return table.lines.data();
}
