// Formatting the Library window's lines: results, places, a performance's instruments, totals, tags.
#include "library_lines.h"

#include <cstdio>

namespace {

constexpr std::size_t PLACES_LINE_LENGTH = 120;   // about the width of the window's detail line, in characters

}  // namespace

std::string Thousands(long long number)
{
    std::string digits = std::to_string(number < 0 ? -number : number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return number < 0 ? "-" + digits : digits;
}

std::string ShortFileName(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/!");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string ResultLine(const LibraryEntry& entry, bool similar)
{
    std::string line = entry.name.empty() ? "(no name)" : entry.name;
    if (entry.favourite)
        line += " \u2605";
    line += '\t';
    if (entry.kind == LibraryKind::Voice && entry.algorithm >= 0)
        line += "ALG " + std::to_string(entry.algorithm + 1);
    line += '\t' + Thousands(entry.places) + (entry.places == 1 ? " place" : " places");
    line += '\t';
    if (!entry.file.empty())
        line += ShortFileName(entry.file) + " " + std::to_string(entry.bank) + ":" + std::to_string(entry.slot);
    if (similar) {
        char alike[24];
        std::snprintf(alike, sizeof alike, "\t%.0f%% alike", 100.0 * (1.0 - entry.distance));
        line += alike;
    }
    return line;
}

std::string GroupLine(const std::string& text) { return "--- " + text + " ---"; }

std::string PlacesLine(const LibraryRecord& record)
{
    const std::size_t count = record.places.size();
    if (count == 0)
        return "Found in no file now; kept for what you gave it.";
    std::string line = "Found in " + Thousands(static_cast<long long>(count)) + (count == 1 ? " place: " : " places: ");
    for (std::size_t k = 0; k < count; ++k) {
        const LibraryPlace& place = record.places[k];
        std::string one = ShortFileName(place.file) + " " + std::to_string(place.bank) + ":" + std::to_string(place.slot);
        if (place.name != record.entry.name)
            one += " (" + place.name + ")";
        if (k > 0 && line.size() + one.size() > PLACES_LINE_LENGTH) {
            line += " and " + Thousands(static_cast<long long>(count - k)) + " more";
            break;
        }
        line += (k > 0 ? ", " : "") + one;
    }
    return line;
}

std::string InstrumentsLine(const std::vector<InstrumentVoice>& instruments)
{
    std::string line;
    for (const InstrumentVoice& instrument : instruments) {
        if (instrument.notes == 0)
            continue;
        line += (line.empty() ? "Plays: " : ", ") + std::to_string(instrument.instrument) + " " + instrument.voiceText;
        if (instrument.voice)
            line += " " + instrument.voice->name;
    }
    return line.empty() ? "Plays no instrument." : line;
}

std::string CountsLine(const LibraryCounts& counts)
{
    const int tunings = counts.records[3] + counts.records[4];
    std::string line = Thousands(counts.records[0]) + " voices, " + Thousands(counts.records[1]) + " performances, "
        + Thousands(counts.records[2]) + " effects" + (tunings > 0 ? ", " + Thousands(tunings) + " tuning tables" : "")
        + " from " + Thousands(counts.files) + (counts.files == 1 ? " file" : " files");
    if (counts.refusedFiles > 0)
        line += "; " + Thousands(counts.refusedFiles) + (counts.refusedFiles == 1 ? " file refused" : " files refused");
    return line;
}

std::string TagsText(const std::vector<std::string>& tags)
{
    std::string text;
    for (const std::string& tag : tags)
        text += (text.empty() ? "" : ", ") + tag;
    return text;
}

std::vector<std::string> TagsOf(const std::string& text)
{
    std::vector<std::string> tags;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        tags.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return tags;   // blanks around each and empty ones are the library's to drop
}
