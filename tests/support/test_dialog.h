// A small dialog with one control of each value kind, run on the headless backend around a piece of test code.
#pragma once
#include <functional>

#include "resources.h"
#include "user.h"

class TestDialog {
public:
    // Ids of the dialog's controls.
    static constexpr int SLIDER = 101;
    static constexpr int CHECK = 102;
    static constexpr int RADIO_FIRST = 103;   // 103 .. 105
    static constexpr int RADIO_LAST = 105;
    static constexpr int COMBO = 106;
    static constexpr int LIST = 107;
    static constexpr int READOUT = 600;   // an edit box beside the slider

    // Puts the dialog's resources in place of the program's, on a fresh windowing layer.
    TestDialog();
    // The program's resources back, the layer forgotten.
    ~TestDialog();
    TestDialog(const TestDialog&) = delete;
    TestDialog& operator=(const TestDialog&) = delete;

    // Runs body while the dialog is open (from its WM_INITDIALOG), then ends it.
    void Run(const std::function<void(HWND)>& body);

    static LONG Send(HWND hDlg, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendDlgItemMessage(hDlg, id, message, wParam, lParam);
    }

private:
    ResourceStore store_;
};
