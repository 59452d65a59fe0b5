// Finding in the library: records by name and filters, the voices nearest a voice, duplicates, a record by its place, a performance's voices.
#include <algorithm>
#include <charconv>
#include <map>

#include "library_impl.h"
#include "record_sound.h"
#include "voice_distance.h"

namespace {

// The text as a LIKE pattern matches it literally: \ escapes % _ and itself.
std::string LikeEscaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::optional<int> WholeNumber(std::string_view text)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// The voice a performance's instrument plays: 128 * VoiceH + VoiceL, 0..159.
constexpr std::size_t INSTRUMENT_SIZE = 12, VOICE_HIGH = 1, VOICE_LOW = 2;

std::string VoiceText(int voiceHigh, int voiceLow)
{
    // D when VoiceH is set; otherwise I, A, B, C by 32s; numbered from 1 within its bank.
    const char bank = voiceHigh != 0 ? 'D' : voiceLow < 32 ? 'I' : voiceLow < 64 ? 'A' : voiceLow < 96 ? 'B' : 'C';
    char text[8];
    std::snprintf(text, sizeof text, "%c%02d", bank, voiceLow % 32 + 1);
    return text;
}

}  // namespace

std::vector<LibraryEntry> Library::Find(const LibraryFilter& filter)
{
    Database& db = *impl_->database;
    db.ClearProblem();
    if (filter.inFile.empty())
        return impl_->index.Ensure(db) ? impl_->index.Find(filter, db) : std::vector<LibraryEntry>{};
    // A part of a file's path: every place of every record is looked at, in the database.
    Statement& find = db.Cached(
        std::string("SELECT ") + Impl::ENTRY_COLUMNS + Impl::ENTRY_JOIN
        + " WHERE r.kind = ?1 AND r.hidden = ?2"
          " AND (?3 = '' OR r.names LIKE ?4 ESCAPE '\\')"
          " AND (?5 < 0 OR r.algorithm = ?5)"
          " AND (?6 = 0 OR r.favourite = 1)"
          " AND (?7 = '' OR EXISTS (SELECT 1 FROM tags t WHERE t.record = r.id AND t.tag = ?7))"
          " AND (?8 = '' OR EXISTS (SELECT 1 FROM places q JOIN files g ON g.id = q.file"
          "                         WHERE q.record = r.id AND g.path LIKE ?9 ESCAPE '\\'))"
          " ORDER BY CASE WHEN instr(upper(char(10) || r.names), upper(char(10) || ?3)) > 0 THEN 0 ELSE 1 END,"
          " r.name, r.id LIMIT ?10");
    const std::string text = LikeEscaped(filter.text), inFile = LikeEscaped(filter.inFile);
    find.Bind(1, static_cast<int>(filter.kind)).Bind(2, filter.hiddenOnly ? 1 : 0);
    find.Bind(3, filter.text).Bind(4, "%" + text + "%").Bind(5, filter.algorithm);
    find.Bind(6, filter.favouritesOnly ? 1 : 0).Bind(7, filter.tag);
    find.Bind(8, filter.inFile).Bind(9, "%" + inFile + "%").Bind(10, filter.limit);
    std::vector<LibraryEntry> found;
    while (find.Step())
        found.push_back(Impl::EntryOf(find));
    return found;
}

std::vector<LibraryEntry> Library::Similar(std::int64_t id, int count)
{
    Database& db = *impl_->database;
    db.ClearProblem();
    if (!impl_->index.EnsureSounds(db))
        return {};
    std::vector<LibraryEntry> similar;
    for (const auto& [distance, record] : impl_->index.Nearest(id, count)) {
        similar.push_back(impl_->index.Entry(record, db));
        similar.back().distance = distance;
    }
    return similar;
}

LibraryDuplicates Library::Duplicates(LibraryKind kind)
{
    constexpr int SHOWN = 1000;   // a list longer than this is read by nobody
    Database& db = *impl_->database;
    db.ClearProblem();
    LibraryDuplicates duplicates;
    Statement& several = db.Cached(std::string("SELECT ") + Impl::ENTRY_COLUMNS + Impl::ENTRY_JOIN
                                   + " WHERE r.kind = ?1 AND r.hidden = 0 AND r.place_count > 1"
                                     " ORDER BY r.place_count DESC, r.name, r.id LIMIT ?2");
    several.Bind(1, static_cast<int>(kind)).Bind(2, SHOWN);
    while (several.Step())
        duplicates.severalPlaces.push_back(Impl::EntryOf(several));
    Statement& named = db.Cached(
        "SELECT DISTINCT upper(p.name) AS shared, p.record FROM places p JOIN records r ON r.id = p.record"
        " WHERE p.kind = ?1 AND r.hidden = 0 AND p.name <> '' AND upper(p.name) IN"
        "  (SELECT upper(q.name) FROM places q JOIN records s ON s.id = q.record WHERE q.kind = ?1 AND s.hidden = 0"
        "   AND q.name <> '' GROUP BY upper(q.name) HAVING count(DISTINCT q.record) > 1)"
        " ORDER BY shared, p.record LIMIT ?2");
    named.Bind(1, static_cast<int>(kind)).Bind(2, SHOWN);
    std::vector<std::pair<std::string, std::int64_t>> pairs;
    while (named.Step())
        pairs.emplace_back(named.Text(0), named.Integer(1));
    Statement& entry = db.Cached(std::string("SELECT ") + Impl::ENTRY_COLUMNS + Impl::ENTRY_JOIN + " WHERE r.id = ?1");
    std::string group;
    for (const auto& [shared, record] : pairs) {
        if (duplicates.sameNameDifferent.empty() || shared != group) {
            duplicates.sameNameDifferent.emplace_back();
            group = shared;
        }
        entry.Reset().Bind(1, record);
        if (entry.Step()) {
            duplicates.sameNameDifferent.back().push_back(Impl::EntryOf(entry));
            entry.Reset();
        }
    }
    // A group cut short by the limit may hold one record only.
    std::erase_if(duplicates.sameNameDifferent, [](const auto& records) { return records.size() < 2; });
    return duplicates;
}

std::optional<std::int64_t> Library::RecordAt(const std::string& place, std::optional<LibraryKind> kind)
{
    Database& db = *impl_->database;
    db.ClearProblem();
    auto fail = [&db, &place](const std::string& why) -> std::optional<std::int64_t> {
        db.NoteProblem(place + ": " + why);
        return std::nullopt;
    };
    const std::size_t slotColon = place.rfind(':');
    const std::size_t bankColon = slotColon == std::string::npos || slotColon == 0 ? std::string::npos : place.rfind(':', slotColon - 1);
    if (bankColon == std::string::npos)
        return fail("a place is FILE:BANK:SLOT");
    const std::string file = place.substr(0, bankColon);
    const std::optional<int> bank = WholeNumber(std::string_view(place).substr(bankColon + 1, slotColon - bankColon - 1));
    const std::optional<int> slot = WholeNumber(std::string_view(place).substr(slotColon + 1));
    if (file.empty() || !bank || !slot)
        return fail("a place is FILE:BANK:SLOT, the bank and the slot numbers");
    Statement& files = db.Cached("SELECT id, path FROM files WHERE path = ?1 OR path LIKE ?2 ESCAPE '\\' OR path LIKE ?3 ESCAPE '\\'");
    files.Bind(1, file).Bind(2, "%/" + LikeEscaped(file)).Bind(3, "%!" + LikeEscaped(file));
    std::vector<std::pair<std::int64_t, std::string>> matching;
    while (files.Step())
        matching.emplace_back(files.Integer(0), files.Text(1));
    if (matching.empty())
        return fail("no file of the library is named so");
    if (matching.size() > 1)
        return fail("several files of the library are named so (" + matching[0].second + ", " + matching[1].second
                    + "...): give more of the path");
    Statement& at = db.Cached("SELECT record FROM places WHERE file = ?1 AND bank = ?2 AND slot = ?3 AND (?4 < 0 OR kind = ?4)"
                              " ORDER BY kind LIMIT 1");
    at.Bind(1, matching[0].first).Bind(2, *bank).Bind(3, *slot).Bind(4, kind ? static_cast<int>(*kind) : -1);
    if (!at.Step())
        return fail("the file holds nothing there");
    const std::int64_t record = at.Integer(0);
    at.Reset();
    return record;
}

std::vector<InstrumentVoice> Library::InstrumentVoices(std::int64_t performanceId)
{
    Database& db = *impl_->database;
    db.ClearProblem();
    Statement& performance = db.Cached("SELECT data FROM records WHERE id = ?1 AND kind = 1");
    performance.Bind(1, performanceId);
    if (!performance.Step())
        return {};
    const std::vector<std::uint8_t> pced = performance.Blob(0);
    performance.Reset();
    if (pced.size() != LIBRARY_PERFORMANCE_DATA_SIZE)
        return {};
    // The first place that came with a voice bank says which voices I01..I32 are.
    Statement& came = db.Cached("SELECT file, voice_bank FROM places WHERE record = ?1 AND voice_bank IS NOT NULL ORDER BY id LIMIT 1");
    came.Bind(1, performanceId);
    std::int64_t file = 0, voiceBank = 0;
    if (came.Step()) {
        file = came.Integer(0);
        voiceBank = came.Integer(1);
        came.Reset();
    }
    std::vector<InstrumentVoice> instruments;
    Statement& voice = db.Cached(std::string("SELECT ") + Impl::ENTRY_COLUMNS + Impl::ENTRY_JOIN
                                 + " WHERE r.id = (SELECT record FROM places WHERE file = ?1 AND kind = 0 AND bank = ?2 AND slot = ?3)");
    for (std::size_t k = 0; k < 8; ++k) {
        const int high = pced[INSTRUMENT_SIZE * k + VOICE_HIGH] & 1, low = pced[INSTRUMENT_SIZE * k + VOICE_LOW];
        InstrumentVoice instrument;
        instrument.instrument = static_cast<int>(k) + 1;
        instrument.notes = pced[INSTRUMENT_SIZE * k] & 0x0F;
        instrument.voiceNumber = 128 * high + low;
        instrument.voiceText = VoiceText(high, low);
        if (voiceBank != 0 && instrument.voiceNumber < 32) {
            voice.Reset().Bind(1, file).Bind(2, voiceBank).Bind(3, instrument.voiceNumber + 1);
            if (voice.Step()) {
                instrument.voice = Impl::EntryOf(voice);
                voice.Reset();
            }
        }
        instruments.push_back(std::move(instrument));
    }
    return instruments;
}
