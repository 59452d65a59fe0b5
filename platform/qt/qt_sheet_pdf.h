// Qt's drawer of the sheets' PDF (QPdfWriter), installed for as long as a QtSheetPdf lives.
#pragma once

// While it lives, WriteSheetsPdf (sheet_pdf.h) draws with Qt's PDF writer.
// A program with no Qt application of its own (wexo-tool, wexo-script) gets
// one at its first PDF, on Qt's offscreen platform: no window shows, no
// display is needed, and it ends with this object.
class QtSheetPdf {
public:
    QtSheetPdf();
    ~QtSheetPdf();
    QtSheetPdf(const QtSheetPdf&) = delete;
    QtSheetPdf& operator=(const QtSheetPdf&) = delete;
};
