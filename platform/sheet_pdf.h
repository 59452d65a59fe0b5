// The parameter sheets as a PDF document: one sheet a page, its lines in a monospaced font under the record's name.
#pragma once
#include <string>
#include <vector>

// One page of the document.
struct PdfSheet {
    std::string title;   // the page's title: the voice's or the performance's name
    std::string text;    // the sheet's lines, each ended by "\n"
};

// Writes the sheets to the PDF file path, one a page, each page's lines in a
// monospaced font sized so that the whole sheet fits the page (A4), with the
// page's title above it; documentTitle names the document in the reader. The
// file is written beside and renamed into place, so an existing file is
// replaced whole or not at all. 0; or -1 with the reason in problem ("It is
// a directory.", "No PDF can be drawn in this program.") and nothing written.
// An empty list of sheets is refused too.
int WriteSheetsPdf(const std::string& path, const std::string& documentTitle, const std::vector<PdfSheet>& sheets,
                   std::string& problem);

// What draws the pages: the document written to the open file handle, true
// when all of it was; false with the reason in problem. A program that can
// draw installs one (platform/qt's); without one every PDF is refused.
using SheetPdfDrawer = bool (*)(int handle, const std::string& documentTitle, const std::vector<PdfSheet>& sheets,
                                std::string& problem);
// Installs the drawer (nullptr: none); the one installed before.
SheetPdfDrawer SetSheetPdfDrawer(SheetPdfDrawer drawer);
