// The sheets as a PDF: the file replaced through a copy beside it, the pages drawn by the installed drawer.
#include "sheet_pdf.h"

#include <cerrno>
#include <cstring>

#include "file_replace.h"

namespace {

SheetPdfDrawer installed = nullptr;

}  // namespace

SheetPdfDrawer SetSheetPdfDrawer(SheetPdfDrawer drawer)
{
    const SheetPdfDrawer before = installed;
    installed = drawer;
    return before;
}

int WriteSheetsPdf(const std::string& path, const std::string& documentTitle, const std::vector<PdfSheet>& sheets,
                   std::string& problem)
{
    if (installed == nullptr) {
        problem = "No PDF can be drawn in this program.";
        return -1;
    }
    if (sheets.empty()) {
        problem = "There is no sheet to draw.";
        return -1;
    }
    FileReplacement file(path.c_str());
    if (!file.Ready()) {
        problem = WhyNotReplaceable(path);
        return -1;
    }
    if (!installed(file.Handle(), documentTitle, sheets, problem))
        return -1;
    if (file.Commit() != 0) {
        problem = std::string("It could not be written whole (") + std::strerror(errno) + ").";
        return -1;
    }
    return 0;
}
