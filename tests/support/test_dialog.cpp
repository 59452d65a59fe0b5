// The test dialog: its template, and running code inside it.
#include "test_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "headless_backend.h"
#include "window_manager.h"

namespace {

constexpr const char* SCRIPT = R"(
TESTDLG DIALOG 0, 0, 200, 120
STYLE WS_POPUP | WS_CAPTION
CAPTION "Test"
BEGIN
    SCROLLBAR 101, 10, 10, 100, 10
    EDITTEXT 600, 114, 10, 30, 10
    CHECKBOX "On", 102, 10, 24, 40, 10
    RADIOBUTTON "A", 103, 10, 36, 30, 10
    RADIOBUTTON "B", 104, 40, 36, 30, 10
    RADIOBUTTON "C", 105, 70, 36, 30, 10
    COMBOBOX 106, 10, 50, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL
    LISTBOX 107, 80, 50, 60, 60
END
)";

std::function<void(HWND)> Body;

BOOL Procedure(HWND hDlg, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    Body(hDlg);
    EndDialog(hDlg, 0);
    return TRUE;
}

} // namespace

TestDialog::TestDialog()
{
    WindowManager::instance().reset();
    store_.load(SCRIPT, nullptr);
    if (!store_.errors().empty()) {
        std::fprintf(stderr, "test dialog: %s\n", store_.errors().front().c_str());
        std::abort();
    }
    UseResources(&store_);
    TheHeadlessBackend().clearInput();
    TheHeadlessBackend().clearBoxes();
}

TestDialog::~TestDialog()
{
    UseResources(nullptr);
    WindowManager::instance().reset();
}

void TestDialog::Run(const std::function<void(HWND)>& body)
{
    Body = body;
    DialogBox(1, "TESTDLG", 0, Procedure);
    Body = nullptr;
}
