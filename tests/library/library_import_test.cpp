// Importing into the library: each distinct sound once with all its places, a second import adding nothing, files of many banks and kinds, .zip archives, refused files with their reasons, a killed import.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "library_fixture.h"

namespace {

const std::string FIXTURES = WEXO_FIXTURES;

Bytes Fixture(const std::string& name) { return TempFolder::read(FIXTURES + "/" + name); }

// Writes a .zip archive of the entries (a name ending in / is a folder).
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, Bytes>>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        if (!name.empty() && name.back() == '/') {
            zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

struct Totals {
    LibraryCounts counts;
    std::map<std::string, std::string> refused;
};

Totals TotalsOf(Library& library)
{
    Totals totals;
    totals.counts = library.Counts();
    for (const auto& [file, reason] : library.RefusedFiles())
        totals.refused[file] = reason;
    return totals;
}

TEST(LibraryImport, OneSoundUnderTwoNamesIsOneVoiceAndOneChangedParameterIsAnother)
{
    TempFolder folder;
    std::vector<VoiceRecordBytes> voices = MadeVoices(100, "ORIG");
    std::vector<VoiceRecordBytes> renamed = voices;
    for (std::size_t k = 0; k < 32; ++k)
        std::copy_n("COPY COPY ", 10, renamed[k].vced.begin() + 77);
    renamed[3].vced[88] = 99;    // the DX21's bytes are no part of the sound
    renamed[5].vced[13] ^= 1;    // OP2's attack: another voice
    Bytes bank = VoiceBankBytes(renamed);
    bank[9 * 128 + 127] = 0x55;  // a slot's unused bytes
    bank[10 * 128 + 40] |= 0x80; // a bit no field owns
    folder.write("a/orig.syx", VoiceBankFile(voices));
    folder.write("b/copy.syx", DumpFileOf(RecordKind::VoiceBank, bank, {}, 0));
    std::unique_ptr<Library> library = OpenLibrary(folder.file("library.sqlite"));
    const LibraryImport import = library->Import({folder.file("a"), folder.file("b")});
    EXPECT_EQ(import.files, 2);
    EXPECT_EQ(import.records[0], 64);
    EXPECT_EQ(import.newRecords[0], 33);
    EXPECT_EQ(library->Counts().records[0], 33);

    const std::optional<std::int64_t> original = library->RecordAt("orig.syx:1:4");
    ASSERT_TRUE(original) << library->Problem();
    EXPECT_EQ(library->RecordAt("copy.syx:1:4"), original);
    const std::optional<LibraryRecord> record = library->Record(*original);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->places.size(), 2u);
    EXPECT_EQ(record->places[0].name, "ORIG03");
    EXPECT_EQ(record->places[1].name, "COPY COPY");
    EXPECT_EQ(record->entry.name, "ORIG03") << "shown under the name of its first place";
    EXPECT_NE(library->RecordAt("copy.syx:1:6"), library->RecordAt("orig.syx:1:6"));
    EXPECT_EQ(library->RecordAt("copy.syx:1:10"), library->RecordAt("orig.syx:1:10"));
    EXPECT_EQ(library->RecordAt("copy.syx:1:11"), library->RecordAt("orig.syx:1:11"));
}

TEST(LibraryImport, AFolderImportedTwiceGainsNothingTheSecondTime)
{
    TempFolder folder;
    for (const char* name : {"factory-voices-I.syx", "preset-voices-A.syx", "preset-voices-B.syx", "factory-performances.syx"})
        folder.write(std::string("banks/fixtures/") + name, Fixture(name));
    for (std::uint32_t k = 0; k < 6; ++k)
        folder.write("banks/made/bank" + std::to_string(k) + ".SYX", VoiceBankFile(MadeVoices(1000 + 32 * k, "MADE")));
    folder.write("banks/made/notes.txt", TextBytes("not a bank: left out of a folder walk"));
    const std::string banks = folder.file("banks");
    std::unique_ptr<Library> library = OpenLibrary(folder.file("library.sqlite"));
    const LibraryImport first = library->Import({banks});
    EXPECT_EQ(first.files, 10);
    EXPECT_EQ(first.records[0], 9 * 32);
    EXPECT_EQ(first.records[1], 24);
    EXPECT_TRUE(first.refused.empty());
    EXPECT_GT(first.newRecords[0], 6 * 32);
    const Totals before = TotalsOf(*library);

    const LibraryImport second = library->Import({banks});
    EXPECT_EQ(ImportSummary(second), "imported 10 files: 288 voices (0 new), 24 performances (0 new), 0 effects (0 new); 0 files refused");
    const Totals after = TotalsOf(*library);
    EXPECT_EQ(after.counts.places, before.counts.places);
    EXPECT_EQ(after.counts.files, before.counts.files);
    for (int kind = 0; kind < LIBRARY_KINDS; ++kind)
        EXPECT_EQ(after.counts.records[kind], before.counts.records[kind]);

    // Opened anew, the library holds the same.
    library.reset();
    library = OpenLibrary(folder.file("library.sqlite"));
    EXPECT_EQ(library->Counts().places, before.counts.places);
}

TEST(LibraryImport, EveryBankAndRecordOfAMixedFileHasItsPlace)
{
    TempFolder folder;
    const Bytes performances = Fixture("factory-performances.syx");
    const VoiceRecordBytes single = MadeVoice(5, "SOLO");
    Bytes effect(55, 0);
    effect[0] = 40;
    const Bytes mixed = Joined({
        {0xF0, 0x43, 0x10, 0x12, 0x00, 0x1F, 0xF7},   // a parameter change before the banks
        VoiceBankFile(MadeVoices(200, "ONE")),
        performances,
        {0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7},         // another maker's message
        VoiceBankFile(MadeVoices(300, "TWO")),
        DumpFileOf(RecordKind::Voice, Bytes(single.vced.begin(), single.vced.end()), Bytes(single.aced.begin(), single.aced.end()), 0),
        DumpFileOf(RecordKind::Effect, effect, {}, 0),
    });
    folder.write("mixed.syx", mixed);
    std::unique_ptr<Library> library = OpenLibrary(folder.file("library.sqlite"));
    const LibraryImport import = library->Import({folder.file("mixed.syx")});
    EXPECT_EQ(import.records[0], 65);
    EXPECT_EQ(import.records[1], 24) << "the instrument keeps performances 1..24 of a bank";
    EXPECT_EQ(import.records[2], 1);

    struct Case {
        const char* place;
        const char* name;
    };
    for (const Case& c : {Case{"mixed.syx:1:1", "ONE00"}, Case{"mixed.syx:1:32", "ONE31"}, Case{"mixed.syx:2:17", "TWO16"},
                          Case{"mixed.syx:0:1", "SOLO"}}) {
        const std::optional<std::int64_t> id = library->RecordAt(c.place, LibraryKind::Voice);
        ASSERT_TRUE(id) << c.place << ": " << library->Problem();
        EXPECT_EQ(library->Record(*id)->entry.name, c.name) << c.place;
    }
    const std::optional<std::int64_t> solo = library->RecordAt("mixed.syx:0:1", LibraryKind::Voice);
    EXPECT_EQ(library->Record(*solo)->data, VoiceData(single));
    const std::optional<std::int64_t> sixth = library->RecordAt("mixed.syx:1:6", LibraryKind::Performance);
    ASSERT_TRUE(sixth);
    EXPECT_EQ(library->Record(*sixth)->entry.name, "Wind Band");
    EXPECT_FALSE(library->RecordAt("mixed.syx:1:25", LibraryKind::Performance)) << library->Problem();
    EXPECT_TRUE(library->RecordAt("mixed.syx:0:1", LibraryKind::Effect));

    // The performances came with voice bank 1 (the one before them): their
    // instruments on I01..I32 are that bank's voices.
    const std::vector<InstrumentVoice> instruments = library->InstrumentVoices(*sixth);
    ASSERT_EQ(instruments.size(), 8u);
    for (const InstrumentVoice& instrument : instruments) {
        if (instrument.voiceNumber >= 32) {
            EXPECT_FALSE(instrument.voice) << instrument.voiceText;
            continue;
        }
        ASSERT_TRUE(instrument.voice) << instrument.voiceText;
        char expected[16];
        std::snprintf(expected, sizeof expected, "ONE%02d", instrument.voiceNumber);
        EXPECT_EQ(instrument.voice->name, expected);
        EXPECT_EQ(instrument.voiceText[0], 'I');
    }
}

TEST(LibraryImport, ArchivesAreReadEntryByEntry)
{
    TempFolder folder;
    const Bytes inner = [] {
        TempFolder scratch;
        const std::string path = scratch.file("inner.zip");
        WriteZip(path, {{"deep.syx", VoiceBankFile(MadeVoices(700, "DEEP"))}});
        return TempFolder::read(path);
    }();
    Bytes cut = VoiceBankFile(MadeVoices(800, "CUT"));
    cut.resize(2000);
    WriteZip(folder.file("collection.ZIP"),
             {{"banks/", {}},
              {"banks/first.syx", VoiceBankFile(MadeVoices(500, "ZIPA"))},
              {"banks/second.VCE", Joined({VoiceBankFile(MadeVoices(600, "ZIPB")), Bytes(2648, 0)})},
              {"banks/cut.syx", cut},
              {"readme.txt", TextBytes("left out")},
              {"__MACOSX/banks/._first.syx", TextBytes("resource fork")},
              {"more/inner.zip", inner}});
    const Bytes archive = TempFolder::read(folder.file("collection.ZIP"));
    std::unique_ptr<Library> library = OpenLibrary(folder.file("library.sqlite"));
    const LibraryImport import = library->Import({folder.path().string()});
    EXPECT_EQ(import.files, 3);
    EXPECT_EQ(import.records[0], 96);
    ASSERT_EQ(import.refused.size(), 1u);
    EXPECT_EQ(import.refused[0].first, folder.file("collection.ZIP") + "!banks/cut.syx");
    EXPECT_EQ(import.refused[0].second, "It ends before the bank does (2000 of 4104 bytes).");
    const std::optional<std::int64_t> deep = library->RecordAt("inner.zip!deep.syx:1:2");
    ASSERT_TRUE(deep) << library->Problem();
    EXPECT_EQ(library->Record(*deep)->places[0].file, folder.file("collection.ZIP") + "!more/inner.zip!deep.syx");
    EXPECT_TRUE(library->RecordAt("second.VCE:1:32"));
    EXPECT_EQ(TempFolder::read(folder.file("collection.ZIP")), archive) << "the archive is only read";
    EXPECT_EQ(library->Import({folder.path().string()}).newRecords[0], 0);
}

TEST(LibraryImport, AFileThatHoldsNothingIsRefusedWithItsReasonAndLeftAsItWas)
{
    TempFolder folder;
    Bytes dx7 = {0xF0, 0x43, 0x00, 0x09, 0x20, 0x00};
    dx7.resize(6 + 4096, 0);
    dx7.push_back(0x00);
    dx7.push_back(0xF7);
    const std::string dx7File = folder.write("in/dx7.syx", dx7);
    folder.write("in/empty.syx", {});
    folder.write("in/good.syx", VoiceBankFile(MadeVoices(1, "GOOD")));
    ::chmod(dx7File.c_str(), 0444);
    struct stat before {};
    ::stat(dx7File.c_str(), &before);
    std::unique_ptr<Library> library = OpenLibrary(folder.file("library.sqlite"));
    const LibraryImport import = library->Import({folder.file("in"), folder.file("missing.syx")});
    EXPECT_EQ(import.files, 1) << "the import goes on past a refused file";
    std::map<std::string, std::string> refused(import.refused.begin(), import.refused.end());
    EXPECT_EQ(refused[dx7File], "It holds a DX7 bank (format 9), not TX81Z voices.");
    EXPECT_EQ(refused[folder.file("in/empty.syx")], "It is empty.");
    EXPECT_EQ(refused[folder.file("missing.syx")], "It does not exist.");
    EXPECT_EQ(library->Counts().refusedFiles, 3);
    EXPECT_EQ(library->RefusedFiles().size(), 3u) << "the reasons stay in the library";
    struct stat after {};
    ::stat(dx7File.c_str(), &after);
    EXPECT_EQ(TempFolder::read(dx7File), dx7);
    EXPECT_EQ(after.st_mtime, before.st_mtime);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(library->Import({folder.file("in")}).refused.size(), 2u) << "still refused, the same reasons";
}

TEST(LibraryImport, AFileThatChangedHasItsPlacesReplaced)
{
    TempFolder folder;
    std::vector<VoiceRecordBytes> voices = MadeVoices(40, "EDIT");
    const std::string file = folder.write("bank.syx", VoiceBankFile(voices));
    std::unique_ptr<Library> library = OpenLibrary(folder.file("library.sqlite"));
    library->Import({file});
    const std::int64_t second = *library->RecordAt("bank.syx:1:2");
    const std::int64_t third = *library->RecordAt("bank.syx:1:3");
    ASSERT_TRUE(library->SetTags(third, {"keep"}));
    voices[1].vced[10] ^= 1;   // slot 2 and 3 now hold other voices
    voices[2].vced[10] ^= 1;
    folder.write("bank.syx", VoiceBankFile(voices));
    const LibraryImport import = library->Import({file});
    EXPECT_EQ(import.newRecords[0], 2);
    EXPECT_EQ(library->Counts().places, 32);
    EXPECT_FALSE(library->Record(second)) << "a voice no file holds any more, with nothing given to it, goes";
    const std::optional<LibraryRecord> kept = library->Record(third);
    ASSERT_TRUE(kept) << "a tagged voice stays though no file holds it";
    EXPECT_EQ(kept->entry.places, 0);
    EXPECT_NE(library->RecordAt("bank.syx:1:2"), second);
}

TEST(LibraryImport, TuningTablesAreKeptUnderTheNamesOfTheirFiles)
{
    TempFolder folder;
    Bytes octave, full;
    for (int key = 0; key < 12; ++key)
        octave.insert(octave.end(), {static_cast<std::uint8_t>(60 + key), static_cast<std::uint8_t>(key * 5)});
    for (int key = 0; key < 128; ++key)
        full.insert(full.end(), {static_cast<std::uint8_t>(std::clamp(key, 13, 108)), 7});
    folder.write("pure-major.syx", Joined({DumpFileOf(RecordKind::MicroOctave, octave, {}, 0),
                                           DumpFileOf(RecordKind::MicroFull, full, {}, 0)}));
    folder.write("copies/same-again.syx", DumpFileOf(RecordKind::MicroOctave, octave, {}, 3));
    std::unique_ptr<Library> library = OpenLibrary(folder.file("library.sqlite"));
    const LibraryImport import = library->Import({folder.path().string()});
    EXPECT_EQ(ImportSummary(import), "imported 2 files: 0 voices (0 new), 0 performances (0 new), 0 effects (0 new), "
                                     "3 tuning tables (2 new); 0 files refused");
    const std::optional<std::int64_t> table = library->RecordAt("pure-major.syx:0:1", LibraryKind::OctaveTuning);
    ASSERT_TRUE(table) << library->Problem();
    const std::optional<LibraryRecord> record = library->Record(*table);
    EXPECT_EQ(record->data, octave);
    ASSERT_EQ(record->places.size(), 2u) << "the same table in another file, another device";
    EXPECT_EQ(record->places[0].name, "same-again") << "the folder's files in the order of their paths";
    EXPECT_EQ(record->places[1].name, "pure-major");
    LibraryFilter fullTables;
    fullTables.kind = LibraryKind::FullTuning;
    const std::vector<LibraryEntry> found = library->Find(fullTables);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "pure-major");
    EXPECT_EQ(library->Counts().records[static_cast<int>(LibraryKind::OctaveTuning)], 1);
}

// The files from the wild of the fixtures, each as the librarians open it
// (wild/cases.tsv): what the voice librarian lists the library takes as
// voices (every bank of a file of several), what the performance librarian
// lists as performances (the 24 the instrument keeps), and a file both refuse
// is refused with the voice librarian's reason.
TEST(LibraryImport, FilesFromTheWildAreTakenAsTheLibrariansOpenThem)
{
    std::ifstream table(FIXTURES + "/wild/cases.tsv");
    ASSERT_TRUE(table.good());
    int cases = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
        const std::string file = line.substr(0, tab1);
        const std::string voices = line.substr(tab1 + 1, tab2 - tab1 - 1), performances = line.substr(tab2 + 1);
        int banks = voices.rfind("refuses", 0) == 0 ? 0 : 1;
        if (const std::size_t asks = voices.find("asks which of "); asks != std::string::npos)
            banks = std::stoi(voices.substr(asks + 14));
        const bool hasPerformances = performances.rfind("lists", 0) == 0 && file.find(".VCE") == std::string::npos;
        TempFolder folder;
        std::unique_ptr<Library> library = OpenLibrary(folder.file("library.sqlite"));
        const LibraryImport import = library->Import({FIXTURES + "/wild/" + file});
        EXPECT_EQ(import.records[0], 32 * banks) << file;
        EXPECT_EQ(import.records[1], hasPerformances ? 24 : 0) << file;
        if (banks == 0 && !hasPerformances) {
            ASSERT_EQ(import.refused.size(), 1u) << file;
            EXPECT_EQ("refuses: " + import.refused[0].second, voices) << file;
        } else {
            EXPECT_TRUE(import.refused.empty()) << file;
        }
        ++cases;
    }
    EXPECT_GT(cases, 0) << "the table was read";
}

// The library's own consistency, read straight from its tables.
struct Consistency {
    std::string integrity;
    int files = 0;
    int filesNotWhole = 0;      // files whose places are not their 32 voices
    int countsWrong = 0;        // records whose place count is not their places
};

Consistency ConsistencyOf(const std::string& path)
{
    Consistency result;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto number = [db](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        int value = -1;
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return value;
    };
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (sqlite3_step(check) == SQLITE_ROW)
        result.integrity = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    result.files = number("SELECT count(*) FROM files");
    result.filesNotWhole = number("SELECT count(*) FROM files f WHERE (SELECT count(*) FROM places p WHERE p.file = f.id) <> 32");
    result.countsWrong = number("SELECT count(*) FROM records r WHERE place_count <> (SELECT count(*) FROM places p WHERE p.record = r.id)");
    sqlite3_close(db);
    return result;
}

TEST(LibraryImport, AKilledImportLeavesTheFilesDoneWholeAndTheLibraryOpens)
{
    TempFolder folder;
    constexpr int FILES = 400;
    for (std::uint32_t k = 0; k < FILES; ++k)
        folder.write("banks/bank" + std::to_string(1000 + k) + ".syx", VoiceBankFile(MadeVoices(50000 + 32 * k, "KILL")));
    const std::string path = folder.file("library.sqlite");
    std::mt19937 random(3);
    for (int round = 0; round < 3; ++round) {
        int signal[2];
        ASSERT_EQ(::pipe(signal), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(signal[0]);
            LibraryOpening opening;
            std::string message;
            std::unique_ptr<Library> library = Library::Open(path, opening, message);
            if (library)
                library->Import({folder.file("banks")}, [&](const std::string&, int, int) {
                    const char done = 1;
                    (void)!::write(signal[1], &done, 1);
                });
            ::_exit(0);
        }
        ::close(signal[1]);
        const int waitFor = 5 + static_cast<int>(random() % 40);
        char done = 0;
        for (int k = 0; k < waitFor && ::read(signal[0], &done, 1) == 1; ++k) {
        }
        ::usleep(static_cast<useconds_t>(random() % 2000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(signal[0]);

        const Consistency consistency = ConsistencyOf(path);
        EXPECT_EQ(consistency.integrity, "ok") << "round " << round;
        EXPECT_GT(consistency.files, 0) << "round " << round;
        EXPECT_LT(consistency.files, FILES) << "round " << round << ": the import was stopped half way";
        EXPECT_EQ(consistency.filesNotWhole, 0) << "round " << round;
        EXPECT_EQ(consistency.countsWrong, 0) << "round " << round;
    }
    std::unique_ptr<Library> library = OpenLibrary(path);
    ASSERT_TRUE(library);
    const LibraryImport rest = library->Import({folder.file("banks")});
    EXPECT_EQ(rest.files, FILES);
    EXPECT_EQ(library->Counts().places, FILES * 32);
    EXPECT_EQ(ConsistencyOf(path).filesNotWhole, 0);
}

}  // namespace
