// Performance editor page 2: opening, the choices of the 24 lists, and closing into the current performance.
#include "tx81zpe2.h"

#include "edit_session.h"
#include "tx81zpe1.h"

namespace performance {

PerfPage2* p2 = nullptr;

}  // namespace performance

namespace {

using namespace performance;

HWND page2 = 0;   // the page's dialog while it is open
char caption[64] = "";   // the page's own title; compare adds to it

BOOL Open(HWND hDlg)
{
    FlushListBoxesAtDelete = 0;
    p2 = new PerfPage2(hDlg, &p);
    page2 = hDlg;
    GetWindowText(hDlg, caption, sizeof caption);
    RetitlePerfPage2();
    EditPageOpened(hDlg, "PERF2");
    return TRUE;
}

BOOL Close(HWND hDlg)
{
    EditPageClosed(hDlg);
    page2 = 0;
    p2->SavePerf(&p);
    PerfPage2* page = p2;
    p2 = nullptr;   // what the lists say while they go is not heard
    FlushListBoxesAtDelete = 1;
    delete page;
    FlushListBoxesAtDelete = 0;
    EndDialog(hDlg, 0);
    return TRUE;
}

BOOL Command(HWND hDlg, WPARAM id, WORD notification)
{
    if (!p2 || EditCommand(id))   // a list speaking while the page is built
        return TRUE;
    if (id == IDOK || id == IDCANCEL || id == ID_PERF_PAGE1)
        return Close(hDlg);
    if (MidiFixedComboBox* list = p2->ListOf(static_cast<int>(id)))
        list->IsUpdated(notification);
    return TRUE;
}

}  // namespace

void TakePerfOfPage2(PCED* record)
{
    if (p2)
        p2->SavePerf(record);
}

void ShowPerfOnPage2()
{
    if (p2)
        p2->Update(&p);
    RetitlePerfPage2();
}

void RetitlePerfPage2()
{
    if (!p2)
        return;
    char title[sizeof caption + 32];
    wsprintf(title, "%s%s", caption, CompareTitle());
    SetWindowText(page2, title);
}

BOOL PERF_PAGE2(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return Open(hDlg);
    case WM_COMMAND: return Command(hDlg, wParam, HIWORD(lParam));
    case WM_RBUTTONDOWN: return TRUE;
    default: return FALSE;
    }
}
