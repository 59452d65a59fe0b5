// "Export sheet as PDF..." in the voice and performance editors: the name asked for, the sheet of what the page shows, a PDF that cannot be written, the menu grayed where there is no sheet.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "initvoice.h"
#include "opendlg.h"
#include "perf_fixture.h"
#include "printout.h"
#include "sheet_export.h"
#include "sheet_pdf.h"
#include "tx81zppr.h"
#include "tx81zvp1.h"
#include "tx81zvpr.h"

namespace {

// Stands for the PDF writer: each page as its title, a line "--", then its text.
bool DrawAsText(int handle, const std::string&, const std::vector<PdfSheet>& sheets, std::string&)
{
    std::string text;
    for (const PdfSheet& sheet : sheets)
        text += sheet.title + "\n--\n" + sheet.text;
    return ::write(handle, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

class SheetExportTest : public PerfTest {
protected:
    void SetUp() override
    {
        PerfTest::SetUp();
        vb = INITIAL_VCED;
        ab = INITIAL_ACED;
        before_ = SetSheetPdfDrawer(DrawAsText);
    }
    void TearDown() override
    {
        SetSheetPdfDrawer(before_);
        PerfTest::TearDown();
    }

    // Export sheet as PDF..., the name typed into the save-as dialog, OK.
    static void exportAs(const std::string& name)
    {
        then([] { UserMenu(active(), CMD_EXPORT_PDF); });
        typeInto(FILE_DLG_NAME, name);
        then([] { UserClick(item(IDOK)); });
    }

    static std::string Page(const char* name, std::size_t size, const std::string& sheet)
    {
        return SheetTitle(name, size) + "\n--\n" + sheet;
    }

private:
    SheetPdfDrawer before_ = nullptr;
};

TEST_F(SheetExportTest, TheVoiceAsBothPagesShowIt)
{
    then([] { UserMenu(active(), 130); });   // Voice Edit
    then([] { UserScroll(item(108), SB_LINEDOWN, 0); });   // OP1 attack 31 -> 30, no save point yet
    exportAs("piano");
    then([] { UserClick(item(222)); });   // page 2
    then([] { UserScroll(item(204), SB_LINEUP, 0); });   // LFO speed 36 -> 35
    exportAs("page2.pdf");
    runProgram();
    VCED shown = INITIAL_VCED;
    shown.op[3].ar = 30;
    EXPECT_EQ(home.read("piano.PDF"), Page(shown.voicename, 10, VoiceSheet(&shown, &INITIAL_ACED)));
    shown.lfs = 35;
    EXPECT_EQ(home.read("page2.pdf"), Page(shown.voicename, 10, VoiceSheet(&shown, &INITIAL_ACED)));
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty()) << TheHeadlessBackend().boxes().front().text;
}

TEST_F(SheetExportTest, ThePerformanceOnThePage)
{
    openPerfEditor();
    exportAs("perf");
    runProgram();
    PCED shown{};
    std::memcpy(&shown, home.read("PCED.DMP").data(), sizeof shown);
    EXPECT_EQ(home.read("perf.PDF"), Page(shown.PerfName, 10, PerfSheet(&shown)));
}

TEST_F(SheetExportTest, CancelWritesNothingAndAFailureSaysWhy)
{
    ::mkdir(home.file("taken.PDF").c_str(), 0700);
    then([] { UserMenu(active(), 130); });
    then([] { UserMenu(active(), CMD_EXPORT_PDF); });
    then([] { UserClick(item(IDCANCEL)); });
    TheHeadlessBackend().queueAnswer(IDOK);   // "taken.PDF already exists. Replace it?"
    exportAs("taken");
    runProgram();
    std::vector<std::string> texts;
    for (const RecordedBox& box : TheHeadlessBackend().boxes())
        texts.push_back(box.caption + " | " + box.text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Save Bank As | taken.PDF already exists. Replace it?");
    EXPECT_EQ(texts[1], "Error Situation | Cannot write to PDF file taken.PDF\nIt is a directory.");
    for (const auto& entry : std::filesystem::directory_iterator(home.path()))
        EXPECT_TRUE(entry.path().filename() == "taken.PDF" || entry.path().extension() != ".PDF") << entry.path();
}

TEST_F(SheetExportTest, GrayedWhereTheSharedMenuHasNoSheet)
{
    for (const int editor : {134, 139}) {   // Effect Edit, SynthSetup
        bool exported = true;
        then([editor] { UserMenu(active(), editor); });
        then([&] { exported = UserMenu(active(), CMD_EXPORT_PDF); });
        then([] { UserClose(active()); });
        runProgram();
        EXPECT_FALSE(exported) << editor;
    }
}

}  // namespace
