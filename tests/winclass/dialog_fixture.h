// Test fixture for code that works on a dialog's controls: the test dialog run on the headless backend.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "test_dialog.h"

class DialogTest : public ::testing::Test {
protected:
    static constexpr int SLIDER = TestDialog::SLIDER;
    static constexpr int CHECK = TestDialog::CHECK;
    static constexpr int RADIO_FIRST = TestDialog::RADIO_FIRST;
    static constexpr int RADIO_LAST = TestDialog::RADIO_LAST;
    static constexpr int COMBO = TestDialog::COMBO;
    static constexpr int LIST = TestDialog::LIST;

    void SetUp() override { dialog_ = std::make_unique<TestDialog>(); }
    void TearDown() override { dialog_.reset(); }

    void WithDialog(const std::function<void(HWND)>& body) { dialog_->Run(body); }
    static LONG Send(HWND hDlg, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return TestDialog::Send(hDlg, id, message, wParam, lParam);
    }

private:
    std::unique_ptr<TestDialog> dialog_;
};
