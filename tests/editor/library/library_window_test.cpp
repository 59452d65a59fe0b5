// Tests of the Library window through the headless backend: found while typing, heard on a click, opened in its editor, a new bank of picks, Similar and Duplicates, tags and favourites, a library that cannot be used.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "dialog_keys.h"

#include "file_contents.h"
#include "file_writer.h"
#include "library_fixture.h"
#include "opendlg.h"
#include "tx81zpe1.h"

namespace {

std::string SynthVoiceName()
{
    const auto& vced = TheMachine().simulator().state().vced;
    return std::string(vced.begin() + 77, vced.begin() + 87);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string TextBytesOfFixture(const std::string& name)
{
    std::ifstream in(std::string(WEXO_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LibraryWindowTest, NamesAreFoundWhileTypingAndAClickIsHeard)
{
    fillLibrary();
    openLibrary();
    std::vector<std::string> all, typed, narrower, none;
    std::string status, heard, detail;
    std::vector<std::string> sent;
    then([&] { all = names(); });
    type(FIND, "pia");
    then([&] { typed = names(); });
    type(FIND, "piano");
    then([&] {
        narrower = names();
        status = text(STATUS);
        forgetWire();
        UserSelect(item(RESULTS), lineNamed("Wood Piano"), false);
    });
    then([&] {
        sent = wire();
        heard = SynthVoiceName();
        detail = text(DETAIL);
    });
    type(FIND, "zzzz");
    then([&] { none = names(); });
    runProgram();
    EXPECT_EQ(all.size(), 128u) << "the distinct voices of the fixtures, the same voice in I and A once";
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return std::toupper(x) < std::toupper(y); });
    }));
    ASSERT_FALSE(typed.empty());
    for (const std::string& found : narrower)
        EXPECT_TRUE(Contains(found, "Piano") || Contains(found, "piano")) << found;
    EXPECT_TRUE(std::find(narrower.begin(), narrower.end(), "GrandPiano") != narrower.end());
    EXPECT_EQ(status.rfind(std::to_string(narrower.size()) + " found in 128 voices, 24 performances", 0), 0u) << status;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].substr(0, 11), "F0 43 00 7E") << "the additional part first";
    EXPECT_EQ(sent[1].substr(0, 11), "F0 43 00 03");
    EXPECT_EQ(heard, "Wood Piano");
    EXPECT_EQ(detail, "Found in 1 place: preset-voices-A.syx 1:15");
    EXPECT_TRUE(none.empty());
}

TEST_F(LibraryWindowTest, TheSpaceBarHoldsANoteOutsideTheTextFields)
{
    fillLibrary();
    openLibrary();
    std::vector<std::string> typing, held, released, played;
    then([] {
        forgetWire();
        UserDialogKey(active(), VK_SPACE, 0, KeyMotion::Press, FocusTakesTyping());   // in the search box: typed
    });
    then([&] {
        typing = wire();
        UserFocus(item(RESULTS));
    });
    then([] { UserDialogKey(active(), VK_SPACE, 0, KeyMotion::Press, FocusTakesTyping()); });
    then([&] {
        held = wire();
        UserDialogKey(active(), VK_SPACE, 0, KeyMotion::Release, FocusTakesTyping());
    });
    then([&] { released = wire(); });
    click(PLAY);
    then([&] { played = wire(); });
    runProgram();
    EXPECT_TRUE(typing.empty());
    EXPECT_EQ(held, std::vector<std::string>{"90 3C 64"});
    EXPECT_EQ(released, std::vector<std::string>{"80 3C 40"});
    EXPECT_EQ(played, (std::vector<std::string>{"90 3C 64", "80 3C 40"}));
}

TEST_F(LibraryWindowTest, NamesShowAsTheInstrumentShowsThem)
{
    std::string bank(TextBytesOfFixture("factory-voices-I.syx"));
    const std::size_t firstName = 6 + 57;   // the frame's head, then slot 1's name
    bank.replace(firstName, 10, std::string("YEN\x5C" "ARROW\x7E", 10));
    // The checksum: the data's bytes add up to 0 with it.
    int sum = 0;
    for (std::size_t k = 6; k < 6 + 4096; ++k)
        sum += static_cast<unsigned char>(bank[k]);
    bank[6 + 4096] = static_cast<char>((-sum) & 0x7F);
    home.write("odd.syx", bank);
    look()->Import({home.file("odd.syx")});
    openLibrary();
    type(FIND, "yen");
    std::vector<std::string> found;
    then([&] { found = names(); });
    runProgram();
    EXPECT_EQ(found, std::vector<std::string>{"YEN\u00A5ARROW\u2192"});
}

TEST_F(LibraryWindowTest, EnterOpensTheVoiceInTheVoiceEditorFromTheMainWindow)
{
    fillLibrary();
    openLibrary();
    type(FIND, "Fuzz");
    choose("Fuzz Piano");
    then([] { UserKey(active(), VK_RETURN); });
    std::string editor, onPage;
    then([&] {
        editor = caption();
        onPage = NameOf(vb);
    });
    runProgram();
    EXPECT_TRUE(Contains(editor, "TX81Z - Voice Editor")) << editor;
    EXPECT_TRUE(Contains(editor, "[Fuzz Piano]")) << editor;
    EXPECT_EQ(onPage, "Fuzz Piano");
}

TEST_F(LibraryWindowTest, InTheVoiceEditorOpenIsOneStepAndCloseSendsTheEditorsVoiceBack)
{
    fillLibrary();
    openVoiceEditor();
    openLibrary();
    std::string firstKind;
    then([&] { firstKind = text(KIND); });
    type(FIND, "Thin Clav");
    choose("Thin Clav");
    std::vector<std::string> back;
    then([&] {
        forgetWire();
        UserKey(active(), VK_ESCAPE);   // Close after an audition
    });
    then([&] {
        back = wire();
        UserMenu(active(), CMD_LIBRARY);
    });
    type(FIND, "Thin Clav");
    then([] { UserSelect(item(RESULTS), 0, true); });   // a double click opens it
    std::string opened, undone;
    then([&] {
        opened = NameOf(vb);
        UserMenu(active(), CMD_UNDO);
    });
    then([&] { undone = NameOf(vb); });
    runProgram();
    EXPECT_EQ(firstKind, "Voices");
    ASSERT_EQ(back.size(), 2u) << "the editor's voice goes back to the edit buffer";
    EXPECT_TRUE(Contains(back[1], "44 45 46 41 55 4C 54 4F 52 47")) << back[1] << ": DEFAULTORG";
    EXPECT_EQ(opened, "Thin Clav ");
    EXPECT_EQ(undone, "DEFAULTORG");
}

TEST_F(LibraryWindowTest, PicksMakeAnUnsavedBankThatSavesAsAValidDump)
{
    fillLibrary();
    openVoiceEditor();
    openLibrary();
    type(FIND, "Piano");
    for (const char* picked : {"Wood Piano", "GrandPiano", "Fuzz Piano"}) {
        choose(picked);
        click(PICK);
    }
    std::vector<std::string> picks;
    then([&] { picks = lines(PICKED); });
    then([] { UserSelect(item(PICKED), 1, false); });
    click(REMOVE);
    choose("GrandPiano");
    click(PICK);
    click(NEW_BANK);
    std::string list;
    std::vector<std::string> bank;
    then([&] {
        list = caption();
        bank = lines(101);
        UserSelect(item(101), 1, false);
    });
    then([] { UserClick(item(IDOK)); });
    std::string taken;
    then([&] {
        taken = NameOf(vb);
        UserMenu(active(), 505);   // Save Bank As...
    });
    then([&] { UserType(item(FILE_DLG_NAME), home.file("picked.syx")); });
    then([] { UserClick(item(IDOK)); });
    runProgram();
    EXPECT_EQ(picks, (std::vector<std::string>{" 1: Wood Piano", " 2: GrandPiano", " 3: Fuzz Piano"}));
    EXPECT_EQ(list, "Read Element From Bank");
    ASSERT_EQ(bank.size(), 32u);
    EXPECT_EQ(bank[0], " 1: Wood Piano");
    EXPECT_EQ(bank[1], " 2: Fuzz Piano");
    EXPECT_EQ(bank[2], " 3: GrandPiano");
    EXPECT_EQ(bank[3], " 4: INIT VOICE");
    EXPECT_EQ(taken, "Fuzz Piano");
    const FileRead saved = ReadFileContents(home.file("picked.syx"));
    ASSERT_TRUE(saved.ok) << saved.reason;
    ASSERT_EQ(saved.contents.records.size(), 1u);
    EXPECT_EQ(saved.contents.records[0].kind, RecordKind::VoiceBank);
    EXPECT_TRUE(saved.contents.records[0].framed);
    EXPECT_TRUE(saved.contents.records[0].checksumRight);
    // The bank reads back into the library as the voices picked.
    std::unique_ptr<Library> library = look();
    library->Import({home.file("picked.syx")});
    LibraryFilter wood;
    wood.text = "Wood Piano";
    ASSERT_EQ(library->Find(wood).size(), 1u);
    EXPECT_EQ(library->Find(wood)[0].places, 2);
}

TEST_F(LibraryWindowTest, SimilarAndDuplicatesFillTheList)
{
    fillLibrary();
    openLibrary();
    type(FIND, "GrandPiano");
    choose("GrandPiano");
    click(SIMILAR);
    std::vector<std::string> similar;
    std::string status;
    then([&] {
        similar = lines(RESULTS);
        status = text(STATUS);
    });
    click(DUPLICATES);
    std::vector<std::string> duplicates;
    then([&] { duplicates = lines(RESULTS); });
    runProgram();
    ASSERT_EQ(similar.size(), 50u);
    EXPECT_TRUE(Contains(similar[0], "% alike")) << similar[0];
    EXPECT_EQ(status, "The voices nearest to GrandPiano, nearest first");
    EXPECT_TRUE(std::none_of(similar.begin(), similar.end(), [](const std::string& line) { return line.rfind("GrandPiano\t", 0) == 0; }));
    ASSERT_FALSE(duplicates.empty());
    EXPECT_EQ(duplicates[0], "--- Found in several places ---");
    EXPECT_TRUE(std::any_of(duplicates.begin(), duplicates.end(), [](const std::string& line) {
        return line.rfind("GrandPiano\tALG 3\t2 places\tfactory-voices-I.syx 1:1", 0) == 0;
    }));
    EXPECT_NE(std::find(duplicates.begin(), duplicates.end(), "--- Same name, another sound ---"), duplicates.end());
}

TEST_F(LibraryWindowTest, TagsFavouritesCommentsAndHiddenAreKept)
{
    fillLibrary();
    openLibrary();
    type(FIND, "Wood Piano");
    choose("Wood Piano");
    type(TAGS, "keys, warm");
    type(COMMENT, "for the ballad");
    then([] { UserFocus(item(FIND)); });   // leaving the field keeps it
    click(FAVOURITE);
    std::vector<std::string> tagLines, starred;
    then([&] {
        starred = lines(RESULTS);
        for (LONG k = 0; k < SendDlgItemMessage(active(), TAG, CB_GETCOUNT, 0, 0); ++k) {
            char line[64] = "";
            SendDlgItemMessage(active(), TAG, CB_GETLBTEXT, static_cast<WPARAM>(k), line);
            tagLines.push_back(line);
        }
    });
    click(HIDE);
    type(FIND, "Wood");
    std::vector<std::string> afterHiding, hiddenOnly;
    then([&] { afterHiding = names(); });
    click(HIDDEN);
    then([&] { hiddenOnly = names(); });
    runProgram();
    EXPECT_EQ(tagLines, (std::vector<std::string>{"Any", "keys", "warm"}));
    ASSERT_EQ(starred.size(), 1u);
    EXPECT_EQ(starred[0].substr(0, starred[0].find('\t')), "Wood Piano \u2605");
    EXPECT_TRUE(afterHiding.empty()) << "a hidden voice is left out";
    EXPECT_EQ(hiddenOnly, std::vector<std::string>{"Wood Piano \u2605"});
    std::unique_ptr<Library> library = look();
    LibraryFilter wood;
    wood.text = "Wood Piano";
    wood.hiddenOnly = true;
    const std::vector<LibraryEntry> found = library->Find(wood);
    ASSERT_EQ(found.size(), 1u);
    const std::optional<LibraryRecord> record = library->Record(found[0].id);
    EXPECT_EQ(record->tags, (std::vector<std::string>{"keys", "warm"}));
    EXPECT_EQ(record->comment, "for the ballad");
    EXPECT_TRUE(record->entry.favourite);
}

TEST_F(LibraryWindowTest, AFileThatIsNoLibraryIsLeftAndANewOneStartedBesideIt)
{
    home.write("library.sqlite", std::string(3000, 'x'));
    TheHeadlessBackend().queueAnswer(IDCANCEL);
    openLibrary();
    std::string shownAfterCancel;
    then([&] { shownAfterCancel = caption(); });
    then([] { TheHeadlessBackend().queueAnswer(IDOK); });
    openLibrary();
    std::string shownAfterOk;
    then([&] { shownAfterOk = caption(); });
    runProgram();
    const std::vector<std::string> shown = texts();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "The file " + libraryPath + " is no library of Wexo; it is left as it is.\n\nStart a new library beside it, "
                            + home.file("library-2.sqlite") + "?");
    EXPECT_NE(shownAfterCancel, "Library") << "Cancel: no window";
    EXPECT_EQ(shownAfterOk, "Library");
    EXPECT_EQ(home.read("library.sqlite"), std::string(3000, 'x'));
    EXPECT_EQ(profile("LibraryFile"), home.file("library-2.sqlite"));
}

TEST_F(LibraryWindowTest, ThePerformanceEditorOpensPerformancesAndSystemSetupHasNoLibrary)
{
    fillLibrary();
    then([] { UserMenu(active(), 131); });   // Perf Edit
    openLibrary();
    std::string kind;
    then([&] { kind = text(KIND); });
    type(FIND, "Wind");
    choose("Wind Band");
    then([] { UserKey(active(), VK_RETURN); });
    std::string opened;
    bool setupLibrary = true;
    then([&] {
        opened = std::string(p.PerfName, 10);
        UserKey(active(), VK_ESCAPE);
    });
    then([] { UserMenu(active(), 139); });   // SynthSetup
    then([&] {
        setupLibrary = UserMenu(active(), CMD_LIBRARY);
        UserKey(active(), VK_ESCAPE);
    });
    runProgram();
    EXPECT_EQ(kind, "Performances");
    EXPECT_EQ(opened, "Wind Band ");
    EXPECT_FALSE(setupLibrary) << "grayed in System Setup";
}

TEST_F(LibraryWindowTest, ATuningTableOpensInTheMicroTuneEditorFromTheMainWindow)
{
    std::string octave;
    for (int key = 0; key < 12; ++key)
        octave += {static_cast<char>(60 + key), static_cast<char>(key == 4 ? 9 : 0)};
    const std::vector<std::uint8_t> bytes(octave.begin(), octave.end());
    const std::vector<std::uint8_t> dump = DumpFileOf(RecordKind::MicroOctave, bytes, {}, 0);
    home.write("sweet-thirds.syx", std::string(dump.begin(), dump.end()));
    look()->Import({home.file("sweet-thirds.syx")});
    openLibrary();
    then([] { UserSelect(item(KIND), 3, false); });   // Octave tunings
    std::vector<std::string> found;
    std::vector<std::string> sent;
    then([&] {
        found = names();
        forgetWire();
        UserSelect(item(RESULTS), 0, false);
    });
    then([&] {
        sent = wire();
        UserKey(active(), VK_RETURN);
    });
    std::string editor;
    then([&] { editor = caption(); });
    runProgram();
    EXPECT_EQ(found, std::vector<std::string>{"sweet-thirds"});
    EXPECT_TRUE(sent.empty()) << "a tuning table has no edit buffer to hear it in";
    EXPECT_EQ(editor.rfind("MicroTune", 0), 0u) << editor;
    EXPECT_EQ(home.read("MCRTE0.DMP"), octave) << "the editor opens on the table from its dump file";
}

TEST_F(LibraryWindowTest, ImportTakesAFolderAndSaysWhatItFound)
{
    std::filesystem::create_directory(home.file("more"));
    home.write("more/dx7.syx", std::string("\xF0\x43\x00\x09\x20\x00", 6) + std::string(4096, '\0') + std::string("\x00\xF7", 2));
    std::filesystem::copy_file(std::string(WEXO_FIXTURES) + "/factory-voices-I.syx", home.file("more/mine.syx"));
    openLibrary();
    click(IMPORT);
    then([&] { UserType(item(101), home.file("more")); });
    then([] { UserClick(item(IDOK)); });
    std::vector<std::string> after;
    then([&] { after = names(); });
    runProgram();
    const std::vector<std::string> shown = texts();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "imported 1 files: 32 voices (32 new), 0 performances (0 new), 0 effects (0 new); 1 files refused\n"
                                + home.file("more/dx7.syx") + ": It holds a DX7 bank (format 9), not TX81Z voices.");
    EXPECT_EQ(after.size(), 32u);
}

}  // namespace
