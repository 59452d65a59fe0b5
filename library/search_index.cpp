// The in-memory index of the library's records: read in one pass, searched by name in result order, and the voices' sounds for Similar.
#include "search_index.h"

#include <algorithm>
#include <cctype>
#include <queue>
#include <unordered_set>
#include <utility>

#include "library_database.h"
#include "record_sound.h"
#include "voice_distance.h"

namespace {

std::string Capitals(std::string_view text)
{
    std::string capitals(text);
    for (char& c : capitals)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return capitals;
}

// A voice's sound bytes (see SoundBytes) straight from its data, with no copy between.
void SoundInto(std::span<const std::uint8_t> data, std::array<std::uint8_t, 100>& sound)
{
    constexpr std::size_t VCED_BEFORE_NAME = 77, VCED_SIZE = 93;
    std::copy_n(data.begin(), VCED_BEFORE_NAME, sound.begin());
    std::copy(data.begin() + VCED_SIZE, data.end(), sound.begin() + VCED_BEFORE_NAME);
}

}  // namespace

bool SearchIndex::Stale(Database& database)
{
    Statement& version = database.Cached("PRAGMA data_version");
    std::int64_t now = -1;
    if (version.Step()) {
        now = version.Integer(0);
        version.Reset();
    }
    if (now != dataVersion_) {
        Clear();
        dataVersion_ = now;
    }
    return !loaded_;
}

void SearchIndex::Clear()
{
    records_.clear();
    keys_.clear();
    names_.clear();
    order_.clear();
    tags_.clear();
    soundIds_.clear();
    sounds_.clear();
    loaded_ = soundsLoaded_ = false;
}

bool SearchIndex::Ensure(Database& database)
{
    if (!Stale(database))
        return true;
    // Ids are handed out in order, so the largest is about how many there are (found in the table's tree at once).
    Statement& largest = database.Cached("SELECT max(id) FROM records");
    if (largest.Step()) {
        const auto records = static_cast<std::size_t>(std::max<std::int64_t>(largest.Integer(0), 0));
        records_.reserve(records);
        keys_.reserve(records * 12);   // "\nNAME      \n": about 12 bytes a record
        names_.reserve(records * 12);
        largest.Reset();
    }
    // As few columns as there can be: each column read costs about as much as the row.
    Statement& all = database.Cached(
        "SELECT id, kind | ((algorithm + 1) << 4) | (favourite << 8) | (hidden << 9), names FROM records");
    while (all.Step()) {
        const std::int64_t flags = all.Integer(1);
        const std::string names = all.Text(2);
        Record record;
        record.id = all.Integer(0);
        record.keys = static_cast<std::uint32_t>(keys_.size());
        record.keysSize = static_cast<std::uint16_t>(std::min<std::size_t>(names.size() + 2, UINT16_MAX));
        record.nameSize = static_cast<std::uint8_t>(std::min<std::size_t>(names.find('\n'), std::min<std::size_t>(names.size(), UINT8_MAX)));
        record.kind = static_cast<std::int8_t>(flags & 0x0F);
        record.algorithm = static_cast<std::int8_t>(((flags >> 4) & 0x0F) - 1);
        record.favourite = ((flags >> 8) & 1) != 0;
        record.hidden = ((flags >> 9) & 1) != 0;
        names_ += '\n';
        names_.append(names, 0, record.keysSize - 2u);
        names_ += '\n';
        keys_ += '\n';
        for (std::size_t k = 0; k + 2u < record.keysSize; ++k)
            keys_ += static_cast<char>(std::toupper(static_cast<unsigned char>(names[k])));
        keys_ += '\n';
        records_.push_back(record);
    }
    if (database.Problem().kind != DatabaseProblem::None) {
        Clear();
        return false;
    }
    // Read in the table's order, which is the ids': an id is found by halving.
    SortRecords();
    Statement& tags = database.Cached("SELECT record, tag FROM tags");
    while (tags.Step())
        tags_[tags.Integer(0)].push_back(Capitals(tags.Text(1)));
    loaded_ = database.Problem().kind == DatabaseProblem::None;
    return loaded_;
}

bool SearchIndex::EnsureSounds(Database& database)
{
    if (!Ensure(database))
        return false;
    if (soundsLoaded_)
        return true;
    // Every record, the kind looked at here: read in the table's order, which is the fastest.
    const std::size_t voiceCount = static_cast<std::size_t>(Count(LibraryKind::Voice));
    soundIds_.reserve(voiceCount);
    sounds_.reserve(voiceCount);
    Statement& voices = database.Cached("SELECT id, kind, data FROM records");
    while (voices.Step()) {
        const std::span<const std::uint8_t> data = voices.BlobView(2);
        if (voices.Integer(1) != static_cast<int>(LibraryKind::Voice) || data.size() != LIBRARY_VOICE_DATA_SIZE)
            continue;
        soundIds_.push_back(voices.Integer(0));
        SoundInto(data, sounds_.emplace_back());
    }
    soundsLoaded_ = database.Problem().kind == DatabaseProblem::None;
    return soundsLoaded_;
}

// Sorted by the first 16 bytes of their names held side by side as two
// numbers that compare as the bytes do (most names are shorter), whole names
// and ids only where those are alike.
void SearchIndex::SortRecords()
{
    struct Item {
        std::uint64_t high, low;   // bytes 0..7 and 8..15 of the name in capitals, the first most significant
        std::uint32_t record;
    };
    auto number = [](std::string_view key, std::size_t from) {
        std::uint64_t value = 0;
        for (std::size_t k = from; k < from + 8; ++k)
            value = (value << 8) | (k < key.size() ? static_cast<std::uint8_t>(key[k]) : 0u);
        return value;
    };
    std::vector<Item> items(records_.size());
    for (std::uint32_t k = 0; k < items.size(); ++k) {
        const std::string_view key = SortKey(records_[k]);
        items[k] = {number(key, 0), number(key, 8), k};
    }
    std::sort(items.begin(), items.end(), [this](const Item& a, const Item& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const int order = SortKey(records_[a.record]).compare(SortKey(records_[b.record]));
        return order != 0 ? order < 0 : records_[a.record].id < records_[b.record].id;
    });
    order_.resize(items.size());
    for (std::size_t k = 0; k < items.size(); ++k)
        order_[k] = items[k].record;
}

int SearchIndex::Count(LibraryKind kind) const
{
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [kind](const Record& record) { return record.kind == static_cast<std::int8_t>(kind); }));
}

SearchIndex::Record* SearchIndex::Find(std::int64_t id)
{
    return const_cast<Record*>(std::as_const(*this).Find(id));
}

const SearchIndex::Record* SearchIndex::Find(std::int64_t id) const
{
    const auto at = std::lower_bound(records_.begin(), records_.end(), id,
                                     [](const Record& record, std::int64_t wanted) { return record.id < wanted; });
    return at != records_.end() && at->id == id ? &*at : nullptr;
}

LibraryEntry SearchIndex::Entry(std::int64_t id, Database& database)
{
    const Record* record = Find(id);
    return record ? EntryOf(*record, database) : LibraryEntry{};
}

LibraryEntry SearchIndex::EntryOf(const Record& record, Database& database) const
{
    LibraryEntry entry;
    entry.id = record.id;
    entry.kind = static_cast<LibraryKind>(record.kind);
    entry.name.assign(names_, record.keys + 1u, record.nameSize);
    entry.algorithm = record.algorithm;
    entry.favourite = record.favourite;
    entry.hidden = record.hidden;
    Statement& place = database.Cached(
        "SELECT r.place_count, f.path, p.bank, p.slot FROM records r LEFT JOIN places p ON p.id = r.first_place"
        " LEFT JOIN files f ON f.id = p.file WHERE r.id = ?1");
    place.Bind(1, record.id);
    if (place.Step()) {
        entry.places = static_cast<int>(place.Integer(0));
        entry.file = place.Text(1);
        entry.bank = static_cast<int>(place.Integer(2));
        entry.slot = static_cast<int>(place.Integer(3));
        place.Reset();
    }
    return entry;
}

std::vector<LibraryEntry> SearchIndex::Find(const LibraryFilter& filter, Database& database)
{
    const std::string text = Capitals(filter.text);
    const std::string beginning = "\n" + text;
    const auto limit = static_cast<std::size_t>(std::max(filter.limit, 0));
    std::unordered_set<std::int64_t> tagged;
    if (!filter.tag.empty()) {
        const std::string tag = Capitals(filter.tag);
        for (const auto& [id, tags] : tags_)
            if (std::find(tags.begin(), tags.end(), tag) != tags.end())
                tagged.insert(id);
    }
    // The records are in result order already: those with a name that begins
    // with the text come in that order, then the others that hold it.
    std::vector<const Record*> first, then;
    for (std::uint32_t at : order_) {
        const Record& record = records_[at];
        if (record.kind != static_cast<std::int8_t>(filter.kind) || record.hidden != filter.hiddenOnly
            || (filter.favouritesOnly && !record.favourite) || (filter.algorithm >= 0 && record.algorithm != filter.algorithm)
            || (!filter.tag.empty() && !tagged.contains(record.id)))
            continue;
        const std::string_view keys = Keys(record);
        if (text.empty() || keys.find(beginning) != std::string_view::npos) {
            first.push_back(&record);
            if (first.size() >= limit)
                break;
        } else if (then.size() + first.size() < limit && keys.find(text) != std::string_view::npos) {
            then.push_back(&record);
        }
    }
    std::vector<LibraryEntry> found;
    for (const std::vector<const Record*>* group : {&first, &then})
        for (const Record* record : *group)
            if (found.size() < limit)
                found.push_back(EntryOf(*record, database));
    return found;
}

std::vector<std::pair<float, std::int64_t>> SearchIndex::Nearest(std::int64_t id, int count) const
{
    const auto asked = std::find(soundIds_.begin(), soundIds_.end(), id);
    if (asked == soundIds_.end() || count <= 0)
        return {};
    const std::array<std::uint8_t, 100> sound = sounds_[static_cast<std::size_t>(asked - soundIds_.begin())];
    // The nearest `count` so far, the farthest of them on top.
    using Candidate = std::pair<float, std::int64_t>;
    std::priority_queue<Candidate> nearest;
    for (std::size_t k = 0; k < soundIds_.size(); ++k) {
        const std::int64_t other = soundIds_[k];
        const Record* record = Find(other);
        if (other == id || !record || record->hidden)
            continue;
        const Candidate candidate{VoiceDistance(sound, sounds_[k]), other};
        if (static_cast<int>(nearest.size()) < count) {
            nearest.push(candidate);
        } else if (candidate < nearest.top()) {
            nearest.pop();
            nearest.push(candidate);
        }
    }
    std::vector<Candidate> ranked;
    for (; !nearest.empty(); nearest.pop())
        ranked.push_back(nearest.top());
    std::reverse(ranked.begin(), ranked.end());
    return ranked;
}

void SearchIndex::SetFavourite(std::int64_t id, bool favourite)
{
    if (Record* record = Find(id))
        record->favourite = favourite;
}

void SearchIndex::SetHidden(std::int64_t id, bool hidden)
{
    if (Record* record = Find(id))
        record->hidden = hidden;
}

void SearchIndex::SetTags(std::int64_t id, const std::vector<std::string>& tags)
{
    if (!loaded_)
        return;
    std::vector<std::string>& kept = tags_[id];
    kept.clear();
    for (const std::string& tag : tags)
        kept.push_back(Capitals(tag));
}
