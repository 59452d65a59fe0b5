// Importing into the library: files and folders walked, .zip archives opened, what each file holds read through formats/, one transaction per file.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "file_contents.h"
#include "library_impl.h"
#include "record_slots.h"
#include "record_sound.h"
#include "zip_archive.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The files a folder walk takes, by the end of their names (any case).
constexpr const char* TAKEN_ENDINGS[] = {".syx", ".vce", ".prf", ".eff", ".zip"};
constexpr char ARCHIVE_SEPARATOR = '!';   // ARCHIVE!ENTRY names a file inside an archive

bool EndsWithNoCase(const std::string& text, std::string_view end)
{
    return text.size() >= end.size()
        && std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char ending, char given) { return std::tolower(static_cast<unsigned char>(given)) == ending; });
}

bool Taken(const std::string& name)
{
    return std::any_of(std::begin(TAKEN_ENDINGS), std::end(TAKEN_ENDINGS),
                       [&name](const char* end) { return EndsWithNoCase(name, end); });
}

bool TakenInArchive(const std::string& name)
{
    return name.rfind("__MACOSX/", 0) != 0 && Taken(name);
}

std::int64_t ContentHash(std::span<const std::uint8_t> bytes)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;   // FNV-1a, 64 bits
    for (std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001B3ull;
    }
    return static_cast<std::int64_t>(hash);
}

// One record as a file holds it, with its place there.
struct FoundPlace {
    LibraryKind kind;
    int bank;
    int slot;
    Bytes data;             // as the library keeps the record (see LibraryKind)
    std::string comment;
    int voiceBank = 0;      // performances: the voice bank of the file that came with it; 0 none
};

std::string EntryComment(const FoundRecord& record, int entry)
{
    if (!record.hasComments)
        return {};
    constexpr std::size_t FIRST_ENTRY = 88, ENTRY_SIZE = 80;   // COMMENT32: "CMT_FORM", the bank's, then 32 of 80
    const auto begin = record.comments.begin() + static_cast<std::ptrdiff_t>(FIRST_ENTRY + ENTRY_SIZE * static_cast<std::size_t>(entry));
    const auto end = std::find(begin, begin + ENTRY_SIZE - 1, 0);
    return InstrumentText(std::span<const std::uint8_t>(&*begin, static_cast<std::size_t>(end - begin)));
}

Bytes VoiceData(const VoiceRecordBytes& voice)
{
    const VoiceRecordBytes stored = AsStored(voice);
    Bytes data(LIBRARY_VOICE_DATA_SIZE);
    std::copy(stored.vced.begin(), stored.vced.end(), data.begin());
    std::copy(stored.aced.begin(), stored.aced.end(), data.begin() + TX81Z_VCED_SIZE);
    return data;
}

// The voice bank of the file a performance at `offset` came with: the last
// one before it, else the first after it.
int VoiceBankFor(const std::vector<std::pair<std::size_t, int>>& voiceBanks, std::size_t offset)
{
    int before = 0, after = 0;
    for (const auto& [at, bank] : voiceBanks) {
        if (at < offset)
            before = bank;
        else if (after == 0)
            after = bank;
    }
    return before != 0 ? before : after;
}

std::vector<FoundPlace> PlacesIn(const FileContents& contents)
{
    std::vector<FoundPlace> places;
    int banks[LIBRARY_KINDS] = {}, singles[LIBRARY_KINDS] = {};
    std::vector<std::pair<std::size_t, int>> voiceBanks;
    for (const FoundRecord& record : contents.records)
        if (record.kind == RecordKind::VoiceBank)
            voiceBanks.emplace_back(record.offset, static_cast<int>(voiceBanks.size()) + 1);
    for (const FoundRecord& record : contents.records) {
        switch (record.kind) {
        case RecordKind::VoiceBank: {
            const int bank = ++banks[0];
            for (std::size_t k = 0; k < 32; ++k) {
                const VoiceRecordBytes voice = UnpackVoiceSlot(ConstVoiceSlot(record.data.data() + k * TX81Z_VOICE_SLOT_SIZE, TX81Z_VOICE_SLOT_SIZE));
                places.push_back({LibraryKind::Voice, bank, static_cast<int>(k) + 1, VoiceData(voice), EntryComment(record, static_cast<int>(k))});
            }
            break;
        }
        case RecordKind::Voice: {
            VoiceRecordBytes voice;
            std::copy_n(record.data.begin(), TX81Z_VCED_SIZE, voice.vced.begin());
            // A voice without its additional part plays as the four-operator
            // instruments before the TX81Z: all of it 0 (sine waves, ratio mode).
            if (record.aced.size() == TX81Z_ACED_SIZE)
                std::copy(record.aced.begin(), record.aced.end(), voice.aced.begin());
            places.push_back({LibraryKind::Voice, 0, ++singles[0], VoiceData(voice), {}});
            break;
        }
        case RecordKind::PerformanceBank: {
            const int bank = ++banks[1];
            const int voiceBank = VoiceBankFor(voiceBanks, record.offset);
            // The instrument keeps performances 1..24 of the 32 a bank carries.
            for (std::size_t k = 0; k < TX81Z_STORED_PERFORMANCES; ++k) {
                const auto pced = UnpackPerformanceSlot(ConstPerformanceSlot(record.data.data() + k * TX81Z_PERF_SLOT_SIZE, TX81Z_PERF_SLOT_SIZE));
                places.push_back({LibraryKind::Performance, bank, static_cast<int>(k) + 1, Bytes(pced.begin(), pced.end()),
                                  EntryComment(record, static_cast<int>(k)), voiceBank});
            }
            break;
        }
        case RecordKind::Performance:
            places.push_back({LibraryKind::Performance, 0, ++singles[1], record.data, {}, VoiceBankFor(voiceBanks, record.offset)});
            break;
        case RecordKind::EffectBank: {
            const int bank = ++banks[2];
            for (std::size_t k = 0; k < 32; ++k) {
                const auto begin = record.data.begin() + static_cast<std::ptrdiff_t>(k * EFFECT_BANK_ENTRY_SIZE);
                places.push_back({LibraryKind::Effect, bank, static_cast<int>(k) + 1, Bytes(begin, begin + EFFECT_BANK_ENTRY_SIZE),
                                  EntryComment(record, static_cast<int>(k))});
            }
            break;
        }
        case RecordKind::Effect: {
            Bytes data = record.data;
            data.resize(LIBRARY_EFFECT_DATA_SIZE, 0);   // a dump carries no name
            places.push_back({LibraryKind::Effect, 0, ++singles[2], std::move(data), {}});
            break;
        }
        case RecordKind::MicroOctave:
            places.push_back({LibraryKind::OctaveTuning, 0, ++singles[3], record.data, {}});
            break;
        case RecordKind::MicroFull:
            places.push_back({LibraryKind::FullTuning, 0, ++singles[4], record.data, {}});
            break;
        case RecordKind::System: break;   // the instrument's setup is no sound to keep
        }
    }
    return places;
}

// The name a record without a name of its own (a tuning table) takes: its
// file's, the folders and the extension left out ("19-edo" of ".../19-edo.syx").
std::string FileStem(const std::string& key)
{
    const std::size_t cut = key.find_last_of("/!");
    std::string name = cut == std::string::npos ? key : key.substr(cut + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// Why a file that holds nothing to keep was refused.
std::string WhyNothingIn(const FileContents& contents, std::size_t size)
{
    if (!contents.records.empty())
        return "It holds only a system setup, no voice, performance, effect or tuning table.";
    return WhyNoRecordOf(contents, RecordKind::VoiceBank, size);
}

// One import run: its counts and the database it writes.
class Importer {
public:
    Importer(Library::Impl& impl, LibraryImport& result) : impl_(impl), db_(*impl.database), result_(result) {}

    // A file or folder named by the musician.
    void Named(const std::string& path, std::vector<std::string>& files)
    {
        std::error_code error;
        const fs::path absolute = fs::weakly_canonical(fs::absolute(path, error), error);
        const std::string name = absolute.empty() ? path : absolute.string();
        const fs::file_status status = fs::status(name, error);
        if (fs::is_directory(status)) {
            Walk(name, files);
            return;
        }
        files.push_back(name);
    }

    bool File(const std::string& path)
    {
        const FileBytes file = ReadFileBytes(path);
        if (!file.ok)
            return Refuse(path, file.reason, {}, 0);
        if (EndsWithNoCase(path, ".zip") || LooksLikeArchive(file.bytes))
            return ArchiveFile(path);
        const FileRead read = ReadFileContents(path);
        if (!read.ok)
            return Refuse(path, read.reason, file.bytes, file.bytes.size());
        return Take(path, file.bytes, read.contents);
    }

private:
    void Walk(const std::string& folder, std::vector<std::string>& files)
    {
        std::error_code error;
        std::vector<std::string> found;
        fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
        for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            std::error_code kindError;
            if (walk->is_regular_file(kindError) && Taken(walk->path().filename().string()))
                found.push_back(walk->path().string());
        }
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }

    bool ArchiveFile(const std::string& path)
    {
        std::string reason;
        bool going = true;
        const bool opened = ReadArchiveFile(path, LARGEST_FILE_READ, TakenInArchive,
                                            [&](ArchiveEntry& entry) { going = going && Entry(path, entry); }, reason);
        if (!opened)
            return Refuse(path, reason, {}, 0);
        return going;
    }

    bool Entry(const std::string& archive, ArchiveEntry& entry)
    {
        const std::string key = archive + ARCHIVE_SEPARATOR + entry.name;
        if (!entry.ok)
            return Refuse(key, entry.reason, {}, 0);
        if (LooksLikeArchive(entry.bytes)) {
            std::string reason;
            bool going = true;
            const bool opened = ReadArchiveBytes(entry.bytes, LARGEST_FILE_READ, TakenInArchive,
                                                 [&](ArchiveEntry& inner) { going = going && Entry(key, inner); }, reason);
            return opened ? going : Refuse(key, reason, entry.bytes, entry.bytes.size());
        }
        return Take(key, entry.bytes, ReadContents(entry.bytes, entry.name));
    }

    // The file's row as it stands: its id, the hash of the bytes read then, whether it was refused.
    struct Known {
        std::int64_t id = 0;
        std::int64_t content = 0;
        bool refused = false;
    };
    std::optional<Known> Lookup(const std::string& key)
    {
        Statement& row = db_.Cached("SELECT id, content, refused IS NOT NULL FROM files WHERE path = ?1");
        row.Bind(1, key);
        if (!row.Step())
            return std::nullopt;
        Known known{row.Integer(0), row.Integer(1), row.Integer(2) != 0};
        row.Reset();
        return known;
    }

    // A file read before with the same bytes: counted as it was, nothing written.
    bool Unchanged(const Known& known, const std::string& key, const std::string& reason)
    {
        if (known.refused) {
            result_.refused.emplace_back(key, reason);
            return true;
        }
        ++result_.files;
        Statement& counts = db_.Cached("SELECT kind, count(*) FROM places WHERE file = ?1 GROUP BY kind");
        counts.Bind(1, known.id);
        while (counts.Step()) {
            const std::int64_t kind = counts.Integer(0);
            if (kind >= 0 && kind < LIBRARY_KINDS)
                result_.records[kind] += static_cast<int>(counts.Integer(1));
        }
        return db_.Problem().kind == DatabaseProblem::None;
    }

    bool Refuse(const std::string& key, const std::string& reason, std::span<const std::uint8_t> bytes, std::size_t size)
    {
        return Write(key, bytes, size, {}, reason);
    }

    bool Take(const std::string& key, std::span<const std::uint8_t> bytes, const FileContents& contents)
    {
        const std::vector<FoundPlace> places = PlacesIn(contents);
        if (places.empty())
            return Write(key, bytes, bytes.size(), {}, WhyNothingIn(contents, bytes.size()));
        return Write(key, bytes, bytes.size(), places, {});
    }

    // The file's row and places, in one transaction.
    bool Write(const std::string& key, std::span<const std::uint8_t> bytes, std::size_t size,
               const std::vector<FoundPlace>& places, const std::string& refused)
    {
        const std::int64_t content = ContentHash(bytes);
        const std::optional<Known> known = Lookup(key);
        if (db_.Problem().kind != DatabaseProblem::None)
            return false;
        if (known && known->content == content && !bytes.empty())
            return Unchanged(*known, key, refused);
        if (!db_.Begin())
            return false;
        int newRecords[LIBRARY_KINDS] = {};
        const bool done = WriteFile(key, size, content, known, places, refused, newRecords) && db_.Commit();
        if (!done) {
            db_.Rollback();
            return false;
        }
        if (!refused.empty()) {
            result_.refused.emplace_back(key, refused);
            return true;
        }
        ++result_.files;
        for (const FoundPlace& place : places)
            ++result_.records[static_cast<int>(place.kind)];
        for (int kind = 0; kind < LIBRARY_KINDS; ++kind)
            result_.newRecords[kind] += newRecords[kind];
        return true;
    }

    bool WriteFile(const std::string& key, std::size_t size, std::int64_t content, const std::optional<Known>& known,
                   const std::vector<FoundPlace>& places, const std::string& refused, int* newRecords)
    {
        std::int64_t file = 0;
        std::vector<std::int64_t> before;   // the records of the file's places as they were
        if (known) {
            file = known->id;
            Statement& old = db_.Cached("SELECT DISTINCT record FROM places WHERE file = ?1");
            old.Bind(1, file);
            while (old.Step())
                before.push_back(old.Integer(0));
            Statement& update = db_.Cached("UPDATE files SET size = ?2, content = ?3, refused = ?4 WHERE id = ?1");
            update.Bind(1, file).Bind(2, static_cast<std::int64_t>(size)).Bind(3, content);
            refused.empty() ? update.BindNull(4) : update.Bind(4, refused);
            if (!update.Run() || !db_.Cached("DELETE FROM places WHERE file = ?1").Bind(1, file).Run())
                return false;
        } else {
            Statement& insert = db_.Cached("INSERT INTO files (path, size, content, refused) VALUES (?1, ?2, ?3, ?4)");
            insert.Bind(1, key).Bind(2, static_cast<std::int64_t>(size)).Bind(3, content);
            refused.empty() ? insert.BindNull(4) : insert.Bind(4, refused);
            if (!insert.Run())
                return false;
            file = db_.LastInsertId();
        }
        for (const FoundPlace& place : places)
            if (!AddPlace(file, place, FileStem(key), newRecords))
                return false;
        for (std::int64_t record : before)
            if (!impl_.RefreshRecord(record))
                return false;
        return true;
    }

    // The record of these sound bytes: the one the library has, or a new one.
    std::optional<std::int64_t> RecordFor(const FoundPlace& place, const std::string& name, bool& made)
    {
        const Bytes sound = SoundBytes(place.kind, place.data);
        const std::int64_t fingerprint = Fingerprint(place.kind, sound);
        Statement& same = db_.Cached("SELECT id, data FROM records WHERE kind = ?1 AND fingerprint = ?2");
        same.Bind(1, static_cast<int>(place.kind)).Bind(2, fingerprint);
        while (same.Step()) {
            if (SoundBytes(place.kind, same.BlobView(1)) == sound) {
                const std::int64_t id = same.Integer(0);
                same.Reset();
                return id;
            }
        }
        if (db_.Problem().kind != DatabaseProblem::None)
            return std::nullopt;
        const int algorithm = place.kind == LibraryKind::Voice ? place.data[VCED_ALGORITHM] & 7 : -1;
        Statement& insert = db_.Cached(
            "INSERT INTO records (kind, fingerprint, data, name, names, algorithm) VALUES (?1, ?2, ?3, ?4, ?4, ?5)");
        insert.Bind(1, static_cast<int>(place.kind)).Bind(2, fingerprint).Bind(3, place.data).Bind(4, name).Bind(5, algorithm);
        if (!insert.Run())
            return std::nullopt;
        made = true;
        return db_.LastInsertId();
    }

    bool AddPlace(std::int64_t file, const FoundPlace& place, const std::string& fileStem, int* newRecords)
    {
        const std::string name = HasOwnName(place.kind) ? InstrumentText(NameBytes(place.kind, place.data)) : fileStem;
        bool made = false;
        const std::optional<std::int64_t> record = RecordFor(place, name, made);
        if (!record)
            return false;
        Statement& insert = db_.Cached(
            "INSERT INTO places (record, file, kind, bank, slot, name, comment, voice_bank) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        insert.Bind(1, *record).Bind(2, file).Bind(3, static_cast<int>(place.kind)).Bind(4, place.bank).Bind(5, place.slot);
        insert.Bind(6, name).Bind(7, place.comment);
        place.voiceBank != 0 ? insert.Bind(8, place.voiceBank) : insert.BindNull(8);
        if (!insert.Run())
            return false;
        const std::int64_t placeId = db_.LastInsertId();
        if (made)
            ++newRecords[static_cast<int>(place.kind)];
        // Names are kept one a line; a name already among them is not added again.
        Statement& count = db_.Cached(
            "UPDATE records SET place_count = place_count + 1, first_place = coalesce(first_place, ?2), "
            "names = CASE WHEN instr(char(10) || names || char(10), char(10) || ?3 || char(10)) > 0 THEN names "
            "ELSE names || char(10) || ?3 END WHERE id = ?1");
        return count.Bind(1, *record).Bind(2, placeId).Bind(3, name).Run();
    }

    Library::Impl& impl_;
    Database& db_;
    LibraryImport& result_;
};

}  // namespace

LibraryImport Library::Import(const std::vector<std::string>& paths, const ImportProgress& progress)
{
    LibraryImport result;
    impl_->database->ClearProblem();
    impl_->index.Clear();
    Importer importer(*impl_, result);
    std::vector<std::string> files;
    for (const std::string& path : paths)
        importer.Named(path, files);
    const int total = static_cast<int>(files.size());
    for (int done = 0; done < total; ++done) {
        if (!importer.File(files[static_cast<std::size_t>(done)])) {
            result.stopped = true;
            break;
        }
        if (progress)
            progress(files[static_cast<std::size_t>(done)], done + 1, total);
    }
    impl_->index.Clear();
    return result;
}

std::string ImportSummary(const LibraryImport& import)
{
    auto count = [&import](int kind, const char* what) {
        return std::to_string(import.records[kind]) + " " + what + " (" + std::to_string(import.newRecords[kind]) + " new)";
    };
    // Tuning tables only where there were some: the line is otherwise as it always was.
    const int tunings = import.records[3] + import.records[4];
    const std::string tables = tunings == 0 ? "" : ", " + std::to_string(tunings) + " tuning tables ("
        + std::to_string(import.newRecords[3] + import.newRecords[4]) + " new)";
    return "imported " + std::to_string(import.files) + " files: " + count(0, "voices") + ", " + count(1, "performances")
        + ", " + count(2, "effects") + tables + "; " + std::to_string(import.refused.size()) + " files refused";
}
