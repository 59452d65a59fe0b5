// "Export sheet as PDF...": the save-as dialog asks for the PDF's name, and the sheet of the record on the screen goes there.
#pragma once
#include <string>

#include "user.h"

// The command of the voice and performance editors' File menus.
constexpr WPARAM CMD_EXPORT_PDF = 646;

// Runs the save-as dialog on "*.PDF" (owner hDlg) and writes the sheet (its
// text as Print writes it, lines ended by "\n") there as a one-page PDF under
// title. Cancel writes nothing. A PDF that cannot be written shows "Cannot
// write to PDF file " and the name, and why on a line of its own; a file that
// was there stays as it was.
void ExportSheetPdf(HWND hDlg, const std::string& title, const std::string& sheet);
