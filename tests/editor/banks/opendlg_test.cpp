// Tests of the open dialog: the listing, walking directories, new patterns and the default extension of the chosen name.
#include "opendlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "librarian_fixture.h"
#include "tx81zbke.h"
#include "tx81zbkp.h"
#include "wcl.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class OpenDialogTest : public LibrarianTest {
protected:
    void SetUp() override
    {
        LibrarianTest::SetUp();
        dir.write("bank.vce", "x");
        dir.write("OTHER.VCE", "x");
        dir.write("notes.txt", "x");
        fs::create_directory(dir.file("sub"));
        dir.write("sub/inner.prf", "x");
        std::snprintf(DefSpec, FILE_SPEC_SIZE, "*.VCE");
        std::snprintf(DefExt, FILE_EXT_SIZE, ".VCE");
    }

    static int run() { return ModalDialog("OpenDlg", OPENDLG, 0).AskValue(); }
};

TEST_F(OpenDialogTest, ListsThePatternWithoutRegardToCaseAndTheDirectoriesToWalk)
{
    Lines listed;
    std::string pattern, directory, title;
    then([&] {
        listed = lines(FILE_DLG_FILES);
        pattern = text(FILE_DLG_NAME);
        directory = text(FILE_DLG_DIR);
        title = caption();
    });
    click(IDCANCEL);
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(listed, (Lines{"bank.vce", "OTHER.VCE", "[..]", "[sub]"}));
    EXPECT_EQ(pattern, "*.VCE");
    EXPECT_EQ(fs::path(directory), dir.path());
    EXPECT_EQ(title, "Open File");
}

// The bulk dumps a bank opens from are listed with the bank files, in every
// directory walked to, while the field keeps the caller's pattern; a pattern
// the user types is listed alone.
TEST_F(OpenDialogTest, TheFilesOfTheFurtherPatternAreListedUntilTheUserTypesOne)
{
    std::snprintf(DefMoreSpec, FILE_SPEC_SIZE, "*.syx");
    dir.write("factory.SYX", "x");
    dir.write("mine.syx", "x");
    dir.write("sub/deep.syx", "x");
    Lines first, walked, typed;
    std::string field;
    then([&] {
        first = lines(FILE_DLG_FILES);
        field = text(FILE_DLG_NAME);
        UserSelect(item(FILE_DLG_FILES), lineOf(FILE_DLG_FILES, "[sub]"), false);
    });
    then([&] {
        walked = lines(FILE_DLG_FILES);
        UserSelect(item(FILE_DLG_FILES), lineOf(FILE_DLG_FILES, "[..]"), false);
    });
    type(FILE_DLG_NAME, "*.VCE");
    click(IDOK);
    then([&] { typed = lines(FILE_DLG_FILES); });
    click(IDCANCEL);
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(first, (Lines{"bank.vce", "factory.SYX", "mine.syx", "OTHER.VCE", "[..]", "[sub]"}));
    EXPECT_EQ(field, "*.VCE");
    EXPECT_EQ(walked, (Lines{"deep.syx", "[..]"}));
    EXPECT_EQ(typed, (Lines{"bank.vce", "OTHER.VCE", "[..]", "[sub]"}));
    EXPECT_STREQ(DefMoreSpec, "");
}

// A directory's name and Enter go into that directory, as a click on it in
// the list does; a file's name there is then taken from it.
TEST_F(OpenDialogTest, ADirectoryNameTypedIsEnteredAndTheDialogStaysOpen)
{
    fs::create_directory(dir.file("sub/banks.old"));
    dir.write("sub/deep.VCE", "x");
    const struct {
        const char* typed;
        bool directory;
    } cases[] = {{"sub", true}, {"sub/", true}, {"sub\\", true}, {"SUB", false}};   // no SUB in this case
    for (const auto& c : cases) {
        fs::current_path(dir.path());
        Lines listed;
        std::string field;
        type(FILE_DLG_NAME, c.typed);
        click(IDOK);
        if (!c.directory) {
            EXPECT_EQ(run(), 1) << c.typed << ": a name, taken with its extension";
            EXPECT_STREQ(OpenName, "SUB.VCE");
            continue;
        }
        then([&] {
            listed = lines(FILE_DLG_FILES);
            field = text(FILE_DLG_NAME);
        });
        click(IDCANCEL);
        EXPECT_EQ(run(), 2) << c.typed;
        EXPECT_EQ(listed, (Lines{"deep.VCE", "[..]", "[banks.old]"})) << c.typed;
        EXPECT_EQ(field, "*.VCE") << c.typed;
        EXPECT_EQ(fs::current_path(), dir.path() / "sub") << c.typed;
    }
    fs::current_path(dir.path() / "sub");
    type(FILE_DLG_NAME, "banks.old");   // a point in it: still a directory, no extension added
    click(IDOK);
    type(FILE_DLG_NAME, "..");
    click(IDOK);
    type(FILE_DLG_NAME, "deep");
    click(IDOK);
    EXPECT_EQ(run(), 1);
    EXPECT_STREQ(OpenName, "deep.VCE");
    EXPECT_EQ(fs::current_path(), dir.path() / "sub");
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
}

// Open Bank and Save Bank As list the bulk dumps a bank opens from and saves
// as (the voice and performance banks' .syx files); effects have none.
TEST_F(OpenDialogTest, EachLibraryListsItsBankFilesAndTheDumpsItOpens)
{
    dir.write("factory.syx", "x");
    dir.write("mine.PRF", "x");
    dir.write("live.EFF", "x");
    const struct {
        const char* kind;
        const BankLibrary& library;
        Lines listed;
    } cases[] = {
        {"voices", voice_librarian::VOICE_LIBRARY, {"bank.vce", "factory.syx", "OTHER.VCE", "[..]", "[sub]"}},
        {"performances", perf_librarian::PERF_LIBRARY, {"factory.syx", "mine.PRF", "[..]", "[sub]"}},
        {"effects", effect_librarian::EFFECT_LIBRARY, {"live.EFF", "[..]", "[sub]"}},
    };
    for (const auto& c : cases) {
        Lines opening, saving;
        then([&] {
            opening = lines(FILE_DLG_FILES);
            UserClick(item(IDCANCEL));
        });
        then([&] {
            saving = lines(FILE_DLG_FILES);
            UserClick(item(IDCANCEL));
        });
        InsideEditor([&](HWND hDlg) {
            EXPECT_EQ(OpenBankFile(c.library, hDlg), 2) << c.kind;
            EXPECT_FALSE(SaveBankAs(c.library, hDlg)) << c.kind;
        });
        EXPECT_EQ(opening, c.listed) << c.kind;
        EXPECT_EQ(saving, c.listed) << c.kind;
    }
}

TEST_F(OpenDialogTest, TheChosenNameGetsTheDefaultExtensionOnlyWithoutAPoint)
{
    fs::create_directory(dir.file("OLD.DIR"));
    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"MYBANK", "MYBANK.VCE"},
        {"mine.syx", "mine.syx"},
        {"OLD.DIR/X", "OLD.DIR/X"},
        {"sub\\deep", "sub\\deep.VCE"},
    };
    for (const auto& c : cases) {
        type(FILE_DLG_NAME, c.typed);
        click(IDOK);
        EXPECT_EQ(run(), 1) << c.typed;
        EXPECT_STREQ(OpenName, c.chosen);
    }
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
}

TEST_F(OpenDialogTest, ATypedPatternIsListedAndSetsTheDefaultExtension)
{
    const struct {
        const char* pattern;
        const char* extension;   // the default extension afterwards
    } cases[] = {
        {"*.EFF", ".EFF"},
        {"*.*", ".VCE"},
        {"B*.SY?", ".VCE"},        // a wildcard in the extension: not a default
        {"*.LONGER", ".VCE"},      // more than "." and three characters: refused
        {"*.TX", ".TX"},
    };
    for (const auto& c : cases) {
        std::snprintf(DefExt, FILE_EXT_SIZE, ".VCE");
        std::string shown;
        type(FILE_DLG_NAME, c.pattern);
        click(IDOK);
        then([&] { shown = text(FILE_DLG_NAME); });
        type(FILE_DLG_NAME, "NEXT");
        click(IDOK);
        EXPECT_EQ(run(), 1) << c.pattern;
        EXPECT_STREQ(DefSpec, c.pattern);
        EXPECT_EQ(shown, c.pattern);
        EXPECT_EQ(std::string(OpenName), std::string("NEXT") + c.extension) << c.pattern;
    }
}

TEST_F(OpenDialogTest, APatternInASubdirectoryListsItThereOnceAndTheListingThenFollowsTheDialog)
{
    fs::create_directory(dir.file("sub/sub"));   // where a prefix applied twice would climb
    dir.write("sub/sub/deep.prf", "x");
    for (const char* typed : {"sub/*.PRF", "sub\\*.PRF"}) {
        fs::current_path(dir.path());
        std::snprintf(OpenName, FILE_NAME_SIZE, "before.PRF");
        Lines listed, later, again;
        type(FILE_DLG_NAME, typed);
        click(IDOK);
        then([&] { listed = lines(FILE_DLG_FILES); });
        type(FILE_DLG_NAME, "*.*");   // a later pattern lists where the dialog is
        click(IDOK);
        then([&] { later = lines(FILE_DLG_FILES); });
        click(IDCANCEL);
        EXPECT_EQ(run(), 2) << typed;   // the patterns kept the dialog open
        EXPECT_EQ(listed, (Lines{"inner.prf", "[..]", "[sub]"})) << typed;
        EXPECT_EQ(later, (Lines{"inner.prf", "[..]", "[sub]"})) << typed;
        EXPECT_EQ(fs::current_path(), dir.path() / "sub");
        EXPECT_STREQ(DefPath, "");
        EXPECT_STREQ(OpenName, "before.PRF");   // a pattern is never the chosen name

        then([&] { again = lines(FILE_DLG_FILES); });   // the next opening
        click(IDCANCEL);
        EXPECT_EQ(run(), 2);
        EXPECT_EQ(again, (Lines{"inner.prf", "[..]", "[sub]"})) << typed;
        EXPECT_EQ(fs::current_path(), dir.path() / "sub");
    }
}

TEST_F(OpenDialogTest, ATypedNameInAnotherCaseOpensTheListedFile)
{
    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"BANK.VCE", "bank.vce"},
        {"other", "OTHER.VCE"},
        {"SUB/INNER.PRF", "sub/inner.prf"},
        {"sub\\INNER.prf", "sub\\inner.prf"},
        {"new.vce", "new.vce"},               // no such file: as typed
    };
    for (const auto& c : cases) {
        type(FILE_DLG_NAME, c.typed);
        click(IDOK);
        EXPECT_EQ(run(), 1) << c.typed;
        EXPECT_STREQ(OpenName, c.chosen);
    }
}

TEST_F(OpenDialogTest, WalkingTheListMovesThroughDirectoriesWithTheSamePattern)
{
    fs::current_path(dir.path() / "sub");
    Lines up, down;
    std::string directory;
    pick(FILE_DLG_FILES, "[..]");
    then([&] {
        up = lines(FILE_DLG_FILES);
        directory = text(FILE_DLG_DIR);
        UserSelect(item(FILE_DLG_FILES), lineOf(FILE_DLG_FILES, "[sub]"), false);
    });
    then([&] { down = lines(FILE_DLG_FILES); });
    click(IDCANCEL);
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(up, (Lines{"bank.vce", "OTHER.VCE", "[..]", "[sub]"}));
    EXPECT_EQ(fs::path(directory), dir.path());
    EXPECT_EQ(down, (Lines{"[..]"}));   // sub holds no .VCE file
    EXPECT_EQ(fs::current_path(), dir.path() / "sub");
}

TEST_F(OpenDialogTest, PickingAFileNamesItAndADoubleClickOpensIt)
{
    std::string named;
    pick(FILE_DLG_FILES, "OTHER.VCE");
    then([&] { named = text(FILE_DLG_NAME); });
    pick(FILE_DLG_FILES, "bank.vce", true);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(named, "OTHER.VCE");
    EXPECT_STREQ(OpenName, "bank.vce");
}

TEST_F(OpenDialogTest, ADoubleClickOnADirectoryEntersItAndOpensNothing)
{
    std::string named;
    pick(FILE_DLG_FILES, "bank.vce");
    pick(FILE_DLG_FILES, "[sub]", true);
    then([&] { named = text(FILE_DLG_NAME); });
    click(IDCANCEL);
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(named, "bank.vce");
    EXPECT_EQ(fs::current_path(), dir.path() / "sub");
}

TEST_F(OpenDialogTest, WrongInputKeepsTheDialogOpenWithItsMessage)
{
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", "No file name specified."},
        {"*.ABCDEFGHIJK", "Illegal file name specified."},   // 13 characters: more than a pattern holds
    };
    for (const auto& c : cases) {
        TheHeadlessBackend().clearBoxes();
        type(FILE_DLG_NAME, c.typed);
        click(IDOK);
        click(IDCANCEL);
        EXPECT_EQ(run(), 2) << c.message;
        ASSERT_EQ(TheHeadlessBackend().boxes().size(), 1u) << c.message;
        const RecordedBox& box = TheHeadlessBackend().boxes()[0];
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.style, MB_OK | MB_ICONQUESTION);
        EXPECT_STREQ(DefSpec, "*.VCE");
        EXPECT_STREQ(DefExt, ".VCE");
    }
}

}  // namespace
