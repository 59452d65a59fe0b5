// The sheets' PDF service: refused without a drawer or a sheet, written beside and renamed, a failed drawing leaving the old file whole.
#include "sheet_pdf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "scratch_dir.h"

namespace {

bool DrawTitles(int handle, const std::string& documentTitle, const std::vector<PdfSheet>& sheets, std::string&)
{
    std::string text = documentTitle;
    for (const PdfSheet& sheet : sheets)
        text += "|" + sheet.title;
    return ::write(handle, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool DrawHalfThenFail(int handle, const std::string&, const std::vector<PdfSheet>&, std::string& problem)
{
    (void)!::write(handle, "half", 4);
    problem = "The drawing failed.";
    return false;
}

class SheetPdfTest : public ::testing::Test {
protected:
    void TearDown() override { SetSheetPdfDrawer(nullptr); }
    ScratchDir dir;
};

TEST_F(SheetPdfTest, WhatIsWrittenAndWhatIsRefused)
{
    const std::vector<PdfSheet> two = {{"ONE", "a\n"}, {"TWO", "b\n"}};
    dir.write("old.pdf", "old");
    ::mkdir(dir.file("folder.pdf").c_str(), 0700);
    struct Case {
        SheetPdfDrawer drawer;
        std::string file;
        std::vector<PdfSheet> sheets;
        int result;
        std::string problem;
        std::string after;   // the file's bytes afterwards
    };
    for (const Case& c : {
             Case{nullptr, "none.pdf", two, -1, "No PDF can be drawn in this program.", ""},
             Case{DrawTitles, "none.pdf", {}, -1, "There is no sheet to draw.", ""},
             Case{DrawTitles, "new.pdf", two, 0, "", "bank|ONE|TWO"},
             Case{DrawTitles, "old.pdf", two, 0, "", "bank|ONE|TWO"},
             Case{DrawHalfThenFail, "old.pdf", two, -1, "The drawing failed.", "bank|ONE|TWO"},
             Case{DrawTitles, "folder.pdf", two, -1, "It is a directory.", ""},
             Case{DrawTitles, "no-such-dir/x.pdf", two, -1, "Its directory does not exist.", ""},
         }) {
        SetSheetPdfDrawer(c.drawer);
        std::string problem;
        EXPECT_EQ(WriteSheetsPdf(dir.file(c.file), "bank", c.sheets, problem), c.result) << c.file;
        EXPECT_EQ(problem, c.problem) << c.file;
        if (c.file != "folder.pdf") {
            EXPECT_EQ(dir.read(c.file), c.after) << c.file;
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".wexo-new-"), std::string::npos) << entry.path();
}

}  // namespace
