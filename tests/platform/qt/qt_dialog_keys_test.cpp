// Tests of the dialogs' own keys on the Qt backend: taken before the focused widget, typing left to edit boxes.
#include <gtest/gtest.h>

#include "window_manager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "dialog_keys.h"
#include "qt_backend.h"
#include "user.h"

namespace {

constexpr int EDIT = 101;
constexpr int BUTTON = 102;
constexpr WORD UNDO = 640, COMPARE = 642, NOTE_ON = 644, NOTE_OFF = 645;
constexpr ACCEL KEYS[] = {
    {FVIRTKEY | FCONTROL, 'Z', UNDO},
    {FVIRTKEY | FNOTINTEXT, 'C', COMPARE},
    {FVIRTKEY | FNOTINTEXT, VK_SPACE, NOTE_ON},
    {FVIRTKEY | FNOTINTEXT | FRELEASE, VK_SPACE, NOTE_OFF},
};

constexpr const char* script = R"(
KEYS DIALOG 10, 10, 160, 60
STYLE WS_POPUP | WS_CAPTION
CAPTION "Keys"
BEGIN
    EDITTEXT 101, 8, 8, 60, 12
    PUSHBUTTON "Go", 102, 8, 30, 40, 14
END
)";

std::vector<WORD> fromKeys;   // commands that came from keys
std::vector<WORD> clicked;    // buttons clicked

BOOL KeysProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        SetDialogKeys(dialog, KEYS, static_cast<int>(std::size(KEYS)));
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    if (LOWORD(lParam) == 0 && HIWORD(lParam) == 1)
        fromKeys.push_back(static_cast<WORD>(wParam));
    else if (HIWORD(lParam) == BN_CLICKED)
        clicked.push_back(static_cast<WORD>(wParam));
    return TRUE;
}

class QtDialogKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowManager::instance().reset();
        store_.load(script, nullptr);
        ASSERT_TRUE(store_.errors().empty()) << store_.errors().front();
        UseResources(&store_);
        backend_ = std::make_unique<QtBackend>();
        SetBackend(backend_.get());
        fromKeys.clear();
        clicked.clear();
    }

    void TearDown() override
    {
        SetBackend(nullptr);
        backend_.reset();
        UseResources(nullptr);
        WindowManager::instance().reset();
    }

    void RunDialog(std::vector<std::function<void()>> steps)
    {
        for (auto& step : steps)
            backend_->queueIdleAction(std::move(step));
        backend_->queueIdleAction([] {
            const HWND dialog = WindowManager::instance().dialogs().back();
            EndDialog(dialog, 0);
            PostMessage(dialog, WM_NULL, 0, 0);   // the loop looks again
        });
        DialogBox(0, "KEYS", 0, KeysProc);
    }

    template <typename Widget>
    Widget* control(int id) const
    {
        return dynamic_cast<Widget*>(backend_->widgetOf(GetDlgItem(WindowManager::instance().dialogs().back(), id)));
    }

    ResourceStore store_;
    std::unique_ptr<QtBackend> backend_;
};

} // namespace

TEST_F(QtDialogKeysTest, KeysOfTheDialogAreTakenBeforeTheFocusedWidget)
{
    RunDialog({
        [this] {
            QLineEdit* edit = control<QLineEdit>(EDIT);
            edit->setFocus();
            QTest::keyClicks(edit, "ab");
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);   // the edit's own undo would empty it
            QTest::keyClick(edit, Qt::Key_C);                        // typed
        },
        [this] {
            EXPECT_EQ(control<QLineEdit>(EDIT)->text(), "abc");
            EXPECT_EQ(fromKeys, std::vector<WORD>{UNDO});
            QPushButton* button = control<QPushButton>(BUTTON);
            button->setFocus();
            QTest::keyClick(button, Qt::Key_C);
            QTest::keyPress(button, Qt::Key_Space);
            for (const QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {   // held: Qt repeats it
                QKeyEvent repeated(type, Qt::Key_Space, Qt::NoModifier, " ", true);
                QApplication::sendEvent(button, &repeated);
            }
            QTest::keyRelease(button, Qt::Key_Space);
        },
        [] {
            EXPECT_EQ(fromKeys, (std::vector<WORD>{UNDO, COMPARE, NOTE_ON, NOTE_OFF}));
            EXPECT_TRUE(clicked.empty()) << "the space bar did not press the button";
        },
    });
}
