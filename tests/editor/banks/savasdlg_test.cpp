// Tests of the save-as dialog: the name it gives, the names it refuses, and walking the list.
#include "savasdlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "librarian_fixture.h"
#include "wcl.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class SaveAsDialogTest : public LibrarianTest {
protected:
    void SetUp() override
    {
        LibrarianTest::SetUp();
        dir.write("bank.vce", "x");
        fs::create_directory(dir.file("sub"));
        dir.write("sub/inner.vce", "x");
        std::snprintf(SaDefSpec, FILE_SPEC_SIZE, "*.VCE");
        std::snprintf(SaDefExt, FILE_EXT_SIZE, ".VCE");
    }

    static int run() { return ModalDialog("SaveAs_Dlg", SAVEASDLG, 0).AskValue(); }
};

TEST_F(SaveAsDialogTest, GivesTheTypedNameWithTheDefaultExtensionOnlyWithoutAPoint)
{
    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"MYBANK", "MYBANK.VCE"},
        {"live.syx", "live.syx"},
        {"OLD.DIR/X", "OLD.DIR/X"},
    };
    for (const auto& c : cases) {
        std::string title, shown;
        then([&] {
            title = caption();
            shown = text(FILE_DLG_NAME);
        });
        type(FILE_DLG_NAME, c.typed);
        click(IDOK);
        EXPECT_EQ(run(), 1) << c.typed;
        EXPECT_STREQ(SaSaveName, c.chosen);
        EXPECT_EQ(title, "Save File As ...");
        EXPECT_EQ(shown, "*.VCE");
    }
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
}

TEST_F(SaveAsDialogTest, RefusesAnEmptyNameAndAWildcardAndListsNothingAnew)
{
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", "No file name specified."},
        {"*.VCE", "Illegal file name specified."},
        {"sub/*.VCE", "Illegal file name specified."},
        {"BANK?", "Illegal file name specified."},
    };
    for (const auto& c : cases) {
        TheHeadlessBackend().clearBoxes();
        Lines listed;
        type(FILE_DLG_NAME, c.typed);
        click(IDOK);
        then([&] { listed = lines(FILE_DLG_FILES); });
        click(IDCANCEL);
        EXPECT_EQ(run(), 2) << c.typed;
        ASSERT_EQ(TheHeadlessBackend().boxes().size(), 1u) << c.typed;
        EXPECT_EQ(TheHeadlessBackend().boxes()[0].text, c.message);
        EXPECT_EQ(TheHeadlessBackend().boxes()[0].style, MB_OK | MB_ICONQUESTION);
        EXPECT_EQ(listed, (Lines{"bank.vce", "[..]", "[sub]"})) << c.typed;
        EXPECT_EQ(fs::current_path(), dir.path());
        EXPECT_STREQ(SaDefSpec, "*.VCE");
    }
}

TEST_F(SaveAsDialogTest, WalkingIntoADirectoryAndPickingAFileSavesThere)
{
    Lines listed;
    pick(FILE_DLG_FILES, "[sub]");
    then([&] { listed = lines(FILE_DLG_FILES); });
    pick(FILE_DLG_FILES, "inner.vce");
    click(IDOK);
    TheHeadlessBackend().queueAnswer(IDOK);   // it exists: replace it
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(listed, (Lines{"inner.vce", "[..]"}));
    EXPECT_STREQ(SaSaveName, "inner.vce");
    EXPECT_EQ(fs::current_path(), dir.path() / "sub");
    EXPECT_STREQ(SaDefPath, "");
}

// A directory's name and Enter enter it, listing the bank files and the bulk
// dumps there; the name typed next is saved in it.
TEST_F(SaveAsDialogTest, ADirectoryNameTypedIsEnteredWithItsBankFilesAndDumps)
{
    std::snprintf(SaDefMoreSpec, FILE_SPEC_SIZE, "*.syx");
    dir.write("sub/live.SYX", "x");
    Lines listed;
    std::string field;
    type(FILE_DLG_NAME, "sub");
    click(IDOK);
    then([&] {
        listed = lines(FILE_DLG_FILES);
        field = text(FILE_DLG_NAME);
    });
    type(FILE_DLG_NAME, "fresh");
    click(IDOK);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(listed, (Lines{"inner.vce", "live.SYX", "[..]"}));
    EXPECT_EQ(field, "*.VCE");
    EXPECT_STREQ(SaSaveName, "fresh.VCE");
    EXPECT_EQ(fs::current_path(), dir.path() / "sub");
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty()) << "a directory is no file to replace";
}

TEST_F(SaveAsDialogTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    for (const bool doubleClick : {false, true}) {
        TheHeadlessBackend().clearBoxes();
        TheHeadlessBackend().queueAnswer(IDCANCEL);
        TheHeadlessBackend().queueAnswer(IDOK);
        if (doubleClick) {
            pick(FILE_DLG_FILES, "bank.vce", true);
            pick(FILE_DLG_FILES, "bank.vce", true);
        } else {
            type(FILE_DLG_NAME, "bank");
            click(IDOK);   // Cancel: the dialog stays open
            click(IDOK);   // OK
        }
        EXPECT_EQ(run(), 1) << doubleClick;
        EXPECT_STREQ(SaSaveName, "bank.vce");   // "bank" took the listed file's spelling
        ASSERT_EQ(TheHeadlessBackend().boxes().size(), 2u) << doubleClick;
        const RecordedBox& box = TheHeadlessBackend().boxes()[0];
        EXPECT_EQ(box.caption, "Save Bank As");
        EXPECT_EQ(box.text, std::string(SaSaveName) + " already exists. Replace it?");
        EXPECT_EQ(box.style, MB_OKCANCEL | MB_ICONQUESTION);
    }
    type(FILE_DLG_NAME, "fresh");   // a new name is not asked about
    click(IDOK);
    TheHeadlessBackend().clearBoxes();
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
}

}  // namespace
