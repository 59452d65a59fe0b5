// Test fixture for code that works on a dialog's controls: a small dialog run on the headless backend.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "headless_backend.h"
#include "resources.h"
#include "user.h"
#include "window_manager.h"

class DialogTest : public ::testing::Test {
protected:
    // Ids of the test dialog's controls.
    static constexpr int SLIDER = 101;
    static constexpr int CHECK = 102;
    static constexpr int RADIO_FIRST = 103;   // 103 .. 105
    static constexpr int RADIO_LAST = 105;
    static constexpr int COMBO = 106;
    static constexpr int LIST = 107;

    void SetUp() override
    {
        WindowManager::instance().reset();
        store_.load(R"(
TESTDLG DIALOG 0, 0, 200, 120
STYLE WS_POPUP | WS_CAPTION
CAPTION "Test"
BEGIN
    SCROLLBAR 101, 10, 10, 100, 10
    CHECKBOX "On", 102, 10, 24, 40, 10
    RADIOBUTTON "A", 103, 10, 36, 30, 10
    RADIOBUTTON "B", 104, 40, 36, 30, 10
    RADIOBUTTON "C", 105, 70, 36, 30, 10
    COMBOBOX 106, 10, 50, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL
    LISTBOX 107, 80, 50, 60, 60
END
)",
                    nullptr);
        ASSERT_TRUE(store_.errors().empty());
        UseResources(&store_);
        TheHeadlessBackend().clearInput();
        TheHeadlessBackend().clearBoxes();
    }

    void TearDown() override
    {
        UseResources(nullptr);
        WindowManager::instance().reset();
    }

    // Runs body inside the dialog while it is open, then ends the dialog.
    void WithDialog(const std::function<void(HWND)>& body)
    {
        body_ = body;
        ASSERT_EQ(DialogBox(1, "TESTDLG", 0, Procedure), 0);
    }

    static BOOL Procedure(HWND hDlg, UINT message, WPARAM, LPARAM)
    {
        if (message != WM_INITDIALOG)
            return FALSE;
        body_(hDlg);
        EndDialog(hDlg, 0);
        return TRUE;
    }

    static LONG Send(HWND hDlg, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendDlgItemMessage(hDlg, id, message, wParam, lParam);
    }

    static inline std::function<void(HWND)> body_;
    ResourceStore store_;
};
