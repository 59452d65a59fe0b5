// A bank made of library records: the chosen voices or performances in order, the rest as a new bank has them, a valid bulk dump once framed.
#include <gtest/gtest.h>

#include "file_contents.h"
#include "library_fixture.h"

namespace {

const std::string FIXTURES = WEXO_FIXTURES;

TEST(LibraryBank, ChosenVoicesMakeAValidBankInTheOrderChosen)
{
    TempFolder folder;
    const std::vector<VoiceRecordBytes> voices = MadeVoices(77, "PICK");
    folder.write("bank.syx", VoiceBankFile(voices));
    std::unique_ptr<Library> library = OpenLibrary(folder.file("library.sqlite"));
    library->Import({folder.file("bank.syx")});
    const std::vector<std::int64_t> ids = {*library->RecordAt("bank.syx:1:9"), *library->RecordAt("bank.syx:1:2"),
                                           *library->RecordAt("bank.syx:1:30")};
    LibraryKind kind = LibraryKind::Effect;
    const Bytes bank = library->BankOf(ids, kind);
    ASSERT_EQ(bank.size(), 4096u) << library->Problem();
    EXPECT_EQ(kind, LibraryKind::Voice);
    const std::string saved = folder.write("new.syx", DumpFileOf(RecordKind::VoiceBank, bank, {}, 0));

    const FileRead read = ReadFileContents(saved);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.contents.records.size(), 1u);
    const FoundRecord& found = read.contents.records[0];
    EXPECT_EQ(found.kind, RecordKind::VoiceBank);
    EXPECT_TRUE(found.checksumRight);
    EXPECT_TRUE(read.contents.notTaken.empty());
    EXPECT_EQ(TempFolder::read(saved).size(), 4104u);
    const std::size_t picked[] = {8, 1, 29};
    for (std::size_t k = 0; k < 3; ++k) {
        const VoiceRecordBytes voice = UnpackVoiceSlot(ConstVoiceSlot(found.data.data() + 128 * k, 128));
        EXPECT_EQ(VoiceData(voice), VoiceData(voices[picked[k]])) << "slot " << k + 1;
    }
    const VoiceRecordBytes rest = UnpackVoiceSlot(ConstVoiceSlot(found.data.data() + 128 * 31, 128));
    EXPECT_EQ(std::string(rest.vced.begin() + 77, rest.vced.begin() + 87), "INIT VOICE");
    EXPECT_EQ(rest.vced[52], 1);

    // The bank reads back into the library as the same voices.
    library->Import({saved});
    EXPECT_EQ(library->RecordAt("new.syx:1:1"), ids[0]);
    EXPECT_EQ(library->RecordAt("new.syx:1:3"), ids[2]);
}

TEST(LibraryBank, PerformancesMakeAPerformanceBankAndMixedKindsNone)
{
    TempFolder folder;
    const std::string performances = folder.write("perf.syx", TempFolder::read(FIXTURES + "/factory-performances.syx"));
    const std::string voices = folder.write("voices.syx", TempFolder::read(FIXTURES + "/factory-voices-I.syx"));
    std::unique_ptr<Library> library = OpenLibrary(folder.file("library.sqlite"));
    library->Import({performances, voices});
    const std::int64_t windBand = *library->RecordAt("perf.syx:1:6", LibraryKind::Performance);
    LibraryKind kind = LibraryKind::Voice;
    const Bytes bank = library->BankOf({windBand}, kind);
    ASSERT_EQ(bank.size(), 2432u) << library->Problem();
    EXPECT_EQ(kind, LibraryKind::Performance);
    EXPECT_EQ(std::string(bank.begin() + 66, bank.begin() + 76), "Wind Band ");
    EXPECT_EQ(std::string(bank.begin() + 76 + 66, bank.begin() + 76 + 76), "INIT-INIT!");

    EXPECT_TRUE(library->BankOf({windBand, *library->RecordAt("voices.syx:1:1")}, kind).empty());
    EXPECT_NE(library->Problem().find("one kind"), std::string::npos);
    EXPECT_TRUE(library->BankOf(std::vector<std::int64_t>(33, windBand), kind).empty());
    EXPECT_TRUE(library->BankOf({123456}, kind).empty());
    EXPECT_NE(library->Problem().find("no record 123456"), std::string::npos);
}

}  // namespace
