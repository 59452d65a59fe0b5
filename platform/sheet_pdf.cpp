// The sheets as a PDF: the file replaced through a copy beside it, the pages drawn by the installed drawer.
#include "sheet_pdf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_replace.h"

namespace {

SheetPdfDrawer installed = nullptr;

// Why no copy could be made for path, in words for a musician.
std::string WhyNotWritable(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return "It is a directory.";
        if (!S_ISREG(info.st_mode))
            return "It is not a regular file.";
        return "It may not be written (permission denied).";
    }
    const std::string::size_type slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return "Its directory does not exist.";
    return "Its directory may not be written (permission denied).";
}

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
        problem = WhyNotWritable(path);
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
