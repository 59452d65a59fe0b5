// Exporting the sheet on the screen as a PDF: the name from the save-as dialog, the page from the platform's PDF writer.
#include "sheet_export.h"

#include <cstdio>

#include "problem.h"
#include "savasdlg.h"
#include "sheet_pdf.h"
#include "wcl.h"

void ExportSheetPdf(HWND hDlg, const std::string& title, const std::string& sheet)
{
    std::snprintf(SaDefSpec, FILE_SPEC_SIZE, "%s", "*.PDF");
    std::snprintf(SaDefExt, FILE_EXT_SIZE, "%s", ".PDF");
    ModalDialog saveAs("SaveAs_Dlg", SAVEASDLG, hDlg);
    if (saveAs.AskValue() != 1)
        return;
    std::string problem;
    if (WriteSheetsPdf(SaSaveName, title, {PdfSheet{title, sheet}}, problem) != 0) {
        const std::string message = std::string("Cannot write to PDF file ") + SaSaveName + "\n" + problem;
        Problem(message.c_str());
    }
}
