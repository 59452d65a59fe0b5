// Tests of the Qt backend: a real dialog procedure runs on it while the tests work its widgets as a user would.
#include <gtest/gtest.h>

#include "window_manager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "gdi.h"
#include "msgbox.h"
#include "qt_backend.h"
#include "qt_window.h"
#include "scratch_dir.h"
#include "user.h"

namespace {

constexpr int CHECK = 101;
constexpr int EDIT = 102;
constexpr int COMBO = 103;
constexpr int LIST = 104;
constexpr int SCROLL = 105;
constexpr int SIMPLE = 106;   // a simple combo box: edit line and list always shown
constexpr int LEVEL = 107;    // a vertical slider Tab reaches
constexpr UINT OPEN = 201;
constexpr int THUMB = 40;   // where the program keeps the scroll bar's thumb

constexpr const char* script = R"(
TESTMENU MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Open", 201
        MENUITEM SEPARATOR
        MENUITEM "&Print", 202, GRAYED
    END
    MENUITEM "&Help", 290, HELP
END

TEST DIALOG 10, 10, 200, 120
STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Test dialog"
MENU TESTMENU
BEGIN
    CHECKBOX "&Box", 101, 8, 8, 60, 10
    EDITTEXT 102, 8, 22, 60, 12
    COMBOBOX 103, 8, 38, 60, 60, CBS_DROPDOWNLIST | WS_TABSTOP
    LISTBOX 104, 80, 8, 60, 40
    SCROLLBAR 105, 8, 100, 120, 10
    COMBOBOX 106, 80, 52, 60, 44, CBS_SIMPLE | WS_TABSTOP
    SCROLLBAR 107, 186, 8, 10, 80, SBS_VERT | WS_TABSTOP
    DEFPUSHBUTTON "OK", IDOK, 150, 100, 40, 14
END
)";

// A square the dialog paints, in client pixels, where no control lies.
constexpr RECT square{300, 20, 360, 60};

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Received> received;

void AddLines(HWND dialog, int id, UINT message, std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        SendDlgItemMessage(dialog, id, message, 0, line);
}

BOOL TestDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        CheckDlgButton(dialog, CHECK, 1);
        SetDlgItemText(dialog, EDIT, "7");
        AddLines(dialog, COMBO, CB_ADDSTRING, {"one", "two", "three"});
        SendDlgItemMessage(dialog, COMBO, CB_SETCURSEL, 0, 0);
        AddLines(dialog, LIST, LB_ADDSTRING, {"alpha", "beta", "gamma"});
        AddLines(dialog, SIMPLE, CB_ADDSTRING, {"red", "green", "blue"});
        SendDlgItemMessage(dialog, SIMPLE, CB_SETCURSEL, 0, 0);
        const HWND bar = GetDlgItem(dialog, SCROLL);
        SetScrollRange(bar, SB_CTL, 0, 99, FALSE);
        SetScrollPos(bar, SB_CTL, THUMB, FALSE);
        SetScrollRange(GetDlgItem(dialog, LEVEL), SB_CTL, 0, 99, FALSE);
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(dialog, &ps);
        const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        const HGDIOBJ before = SelectObject(dc, red);
        Rectangle(dc, square.left, square.top, square.right, square.bottom);
        SelectObject(dc, before);
        DeleteObject(red);
        EndPaint(dialog, &ps);
        return TRUE;
    }
    case WM_COMMAND:
        received.push_back({msg, wParam, lParam});
        if (wParam == IDOK || wParam == IDCANCEL)
            EndDialog(dialog, wParam);
        return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_RBUTTONDOWN:
        received.push_back({msg, wParam, lParam});
        return TRUE;
    default:
        return FALSE;
    }
}

// The notifications of WM_COMMAND messages received from a control.
std::vector<WORD> Notifications(int id)
{
    std::vector<WORD> codes;
    for (const Received& message : received) {
        if (message.message == WM_COMMAND && message.wParam == id)
            codes.push_back(HIWORD(message.lParam));
    }
    return codes;
}

class QtDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowManager::instance().reset();
        store_.load(script, nullptr);
        ASSERT_TRUE(store_.errors().empty()) << store_.errors().front();
        UseResources(&store_);
        backend_ = std::make_unique<QtBackend>();
        previousBackend_ = SetBackend(backend_.get());
        received.clear();
    }

    void TearDown() override
    {
        SetBackend(previousBackend_);
        backend_.reset();
        UseResources(nullptr);
        WindowManager::instance().reset();
    }

    // Runs the test dialog; each step runs once the program waits for
    // input, then Escape ends the dialog. The dialog's result.
    int RunDialog(std::vector<std::function<void()>> steps, bool escapeAtEnd = true)
    {
        for (auto& step : steps)
            backend_->queueIdleAction(std::move(step));
        if (escapeAtEnd)
            backend_->queueIdleAction([this] { QTest::keyClick(window(), Qt::Key_Escape); });
        backend_->queueIdleAction([] {
            ADD_FAILURE() << "the dialog did not end";
            EndDialog(dialog(), -2);
            PostMessage(dialog(), WM_NULL, 0, 0);
        });
        return DialogBox(0, "TEST", 0, TestDialogProc);
    }

    static HWND dialog() { return WindowManager::instance().dialogs().back(); }
    QtWindow* window() const { return dynamic_cast<QtWindow*>(backend_->widgetOf(dialog())); }

    template <typename Widget>
    Widget* control(int id) const
    {
        return dynamic_cast<Widget*>(backend_->widgetOf(GetDlgItem(dialog(), id)));
    }

    ResourceStore store_;
    std::unique_ptr<QtBackend> backend_;
    Backend* previousBackend_ = nullptr;
};

} // namespace

TEST_F(QtDialogTest, CheckBoxClickIsReportedAndTheBoxKeepsTheProgramsCheck)
{
    RunDialog({
        [this] {
            QCheckBox* box = control<QCheckBox>(CHECK);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isChecked()) << "the program's CheckDlgButton shows";
            received.clear();
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        },
        [this] {
            ASSERT_EQ(Notifications(CHECK), std::vector<WORD>{BN_CLICKED});
            EXPECT_EQ(LOWORD(received.front().lParam), GetDlgItem(dialog(), CHECK));
            EXPECT_EQ(IsDlgButtonChecked(dialog(), CHECK), 1u);
            EXPECT_TRUE(control<QCheckBox>(CHECK)->isChecked());
        },
    });
}

TEST_F(QtDialogTest, ScrollBarReportsEachActionAndItsThumbStaysWhereTheProgramPutIt)
{
    struct Case {
        const char* what;
        std::function<void(QScrollBar&)> act;
        std::vector<std::pair<WPARAM, int>> expected;   // code, thumb position (THUMBTRACK, THUMBPOSITION)
    };
    auto click = [](QScrollBar& bar, int x) {
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(x, bar.height() / 2));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(x, bar.height() / 2));
    };
    const std::vector<Case> cases = {
        {"right arrow", [&](QScrollBar& bar) { click(bar, bar.width() - 3); }, {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"left arrow", [&](QScrollBar& bar) { click(bar, 2); }, {{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"groove right of the thumb", [&](QScrollBar& bar) { click(bar, bar.width() * 4 / 5); },
         {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"thumb dragged",
         [](QScrollBar& bar) {
             bar.setSliderDown(true);
             bar.setSliderPosition(70);
             bar.setSliderDown(false);
         },
         {{SB_THUMBTRACK, 70}, {SB_THUMBPOSITION, 70}, {SB_ENDSCROLL, 0}}},
    };
    std::vector<std::function<void()>> steps;
    for (const Case& c : cases) {
        steps.push_back([this, &c] {
            received.clear();
            c.act(*control<QScrollBar>(SCROLL));
        });
        steps.push_back([this, &c] {
            const HWND bar = GetDlgItem(dialog(), SCROLL);
            std::vector<std::pair<WPARAM, int>> codes;
            for (const Received& message : received) {
                EXPECT_EQ(message.message, WM_HSCROLL) << c.what;
                EXPECT_EQ(HIWORD(message.lParam), bar) << c.what;
                const bool thumb = message.wParam == SB_THUMBTRACK || message.wParam == SB_THUMBPOSITION;
                codes.emplace_back(message.wParam, thumb ? LOWORD(message.lParam) : 0);
            }
            EXPECT_EQ(codes, c.expected) << c.what;
            EXPECT_EQ(control<QScrollBar>(SCROLL)->value(), THUMB) << c.what;
            EXPECT_EQ(control<QScrollBar>(SCROLL)->sliderPosition(), THUMB) << c.what;
            EXPECT_EQ(GetScrollPos(bar, SB_CTL), THUMB) << c.what;
        });
    }
    RunDialog(steps);
}

// The keys and the wheel on the widgets go to the layer, which moves a
// slider the musician's way (up is more, on either orientation) and turns
// no combo box the wheel merely passes over.
TEST_F(QtDialogTest, SliderKeysAndTheWheelReachTheLayerTheMusiciansWay)
{
    struct Case {
        const char* what;
        int id;
        std::function<void(QWidget&)> act;
        std::vector<std::pair<UINT, WPARAM>> expected;   // message, code
    };
    auto wheel = [](QWidget& widget, int angle) {
        QWheelEvent event(QPointF(4, 4), widget.mapToGlobal(QPointF(4, 4)), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget, &event);
    };
    const std::vector<Case> cases = {
        {"up on a horizontal slider", SCROLL, [](QWidget& bar) { QTest::keyClick(&bar, Qt::Key_Up); },
         {{WM_HSCROLL, SB_LINEDOWN}, {WM_HSCROLL, SB_ENDSCROLL}}},
        {"home on a horizontal slider", SCROLL, [](QWidget& bar) { QTest::keyClick(&bar, Qt::Key_Home); },
         {{WM_HSCROLL, SB_BOTTOM}, {WM_HSCROLL, SB_ENDSCROLL}}},
        {"page up on a vertical slider", LEVEL, [](QWidget& bar) { QTest::keyClick(&bar, Qt::Key_PageUp); },
         {{WM_VSCROLL, SB_PAGEUP}, {WM_VSCROLL, SB_ENDSCROLL}}},
        {"wheel up on a horizontal slider, in two halves", SCROLL,
         [&](QWidget& bar) {
             wheel(bar, 60);
             wheel(bar, 60);
         },
         {{WM_HSCROLL, SB_LINEDOWN}, {WM_HSCROLL, SB_ENDSCROLL}}},
        {"wheel up on a vertical slider", LEVEL, [&](QWidget& bar) { wheel(bar, 120); },
         {{WM_VSCROLL, SB_LINEUP}, {WM_VSCROLL, SB_ENDSCROLL}}},
        {"wheel over a combo box without the focus", COMBO, [&](QWidget& combo) { wheel(combo, -120); }, {}},
    };
    std::vector<std::function<void()>> steps;
    for (const Case& c : cases) {
        steps.push_back([this, &c] {
            SetFocus(GetDlgItem(dialog(), EDIT));
            received.clear();
            c.act(*backend_->widgetOf(GetDlgItem(dialog(), c.id)));
        });
        steps.push_back([&c] {
            std::vector<std::pair<UINT, WPARAM>> codes;
            for (const Received& message : received) {
                if (message.message == WM_HSCROLL || message.message == WM_VSCROLL || message.wParam == COMBO)
                    codes.emplace_back(message.message, message.wParam);
            }
            EXPECT_EQ(codes, c.expected) << c.what;
        });
    }
    steps.push_back([this] {
        EXPECT_EQ(SendDlgItemMessage(dialog(), COMBO, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(control<QComboBox>(COMBO)->currentIndex(), 0) << "the widget shows the layer's line";
    });
    RunDialog(steps);
}

// A click on a slider gives it the focus; Tab and Shift+Tab move the focus in the template's order.
TEST_F(QtDialogTest, ClickGivesASliderTheFocusAndTabMovesItOn)
{
    RunDialog({
        [this] {
            QScrollBar* level = control<QScrollBar>(LEVEL);
            QTest::mouseClick(level, Qt::LeftButton, {}, QPoint(level->width() / 2, level->height() - 3));
        },
        [this] {
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog(), LEVEL));
            QTest::keyClick(control<QScrollBar>(LEVEL), Qt::Key_Tab);
        },
        [this] {
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog(), IDOK));
            QTest::keyClick(control<QPushButton>(IDOK), Qt::Key_Tab, Qt::ShiftModifier);
        },
        [] { EXPECT_EQ(GetFocus(), GetDlgItem(dialog(), LEVEL)); },
    });
}

TEST_F(QtDialogTest, FocusAndTypingInAnEditReachTheProgram)
{
    RunDialog({
        [this] {
            EXPECT_EQ(control<QLineEdit>(EDIT)->text(), "7") << "the program's SetDlgItemText shows";
            received.clear();
            QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
            QApplication::sendEvent(control<QLineEdit>(EDIT), &focusIn);
            QTest::keyClicks(control<QLineEdit>(EDIT), "ab");
        },
        [this] {
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog(), EDIT));
            EXPECT_EQ(Notifications(EDIT), (std::vector<WORD>{EN_SETFOCUS, EN_CHANGE, EN_CHANGE}));
            char text[16];
            GetDlgItemText(dialog(), EDIT, text, sizeof text);
            EXPECT_STREQ(text, "7ab");
            EXPECT_EQ(control<QLineEdit>(EDIT)->text(), "7ab");
        },
    });
}

TEST_F(QtDialogTest, TextTravelsAsUtf8BothWays)
{
    RunDialog({
        [] {
            SetDlgItemText(dialog(), EDIT, "\xC3\x9C" "bung.VCE");   // "Übung.VCE", as a UTF-8 file name
            SendDlgItemMessage(dialog(), LIST, LB_ADDSTRING, 0, "B\xC3\xA4nk\xE2\x82\xAC.VCE");
        },
        [this] {
            EXPECT_EQ(control<QLineEdit>(EDIT)->text(), QString::fromUtf8("Übung.VCE"));
            QListWidget* list = control<QListWidget>(LIST);
            EXPECT_EQ(list->item(list->count() - 1)->text(), QString::fromUtf8("Bänk€.VCE"));
            control<QLineEdit>(EDIT)->clear();
            for (const QChar typed : QString::fromUtf8("Jörg"))   // as a keyboard of another language types
                QTest::sendKeyEvent(QTest::Click, control<QLineEdit>(EDIT), Qt::Key_unknown, QString(typed),
                                    Qt::NoModifier);
        },
        [] {
            char text[32] = "";
            GetDlgItemText(dialog(), EDIT, text, sizeof text);
            EXPECT_STREQ(text, "J\xC3\xB6rg");
        },
    });
}

TEST_F(QtDialogTest, ChoosingALineOfAComboOrListBoxNotifiesTheProgram)
{
    struct Case {
        const char* what;
        int id;
        std::function<void()> act;
        WORD lastNotification;
        UINT getSelection;
        int selected;
    };
    auto listPoint = [this](int line) {
        QListWidget* list = control<QListWidget>(LIST);
        return list->visualItemRect(list->item(line)).center();
    };
    const std::vector<Case> cases = {
        {"combo key down", COMBO, [this] { QTest::keyClick(control<QComboBox>(COMBO), Qt::Key_Down); },
         CBN_SELCHANGE, CB_GETCURSEL, 1},
        {"list click", LIST,
         [&] { QTest::mouseClick(control<QListWidget>(LIST)->viewport(), Qt::LeftButton, {}, listPoint(2)); },
         LBN_SELCHANGE, LB_GETCURSEL, 2},
        {"combo list shown", COMBO, [this] { control<QComboBox>(COMBO)->showPopup(); }, CBN_DROPDOWN, CB_GETCURSEL, 1},
        {"combo list hidden", COMBO, [this] { control<QComboBox>(COMBO)->hidePopup(); }, CBN_CLOSEUP, CB_GETCURSEL, 1},
        {"list double click", LIST,
         [&] {
             QWidget* lines = control<QListWidget>(LIST)->viewport();
             QTest::mouseClick(lines, Qt::LeftButton, {}, listPoint(1));
             QTest::mouseDClick(lines, Qt::LeftButton, {}, listPoint(1));
         },
         LBN_DBLCLK, LB_GETCURSEL, 1},
        {"simple combo list click", SIMPLE,
         [this] {
             QListWidget* list = control<QWidget>(SIMPLE)->findChild<QListWidget*>();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
         },
         CBN_SELCHANGE, CB_GETCURSEL, 2},
    };
    std::vector<std::function<void()>> steps;
    steps.push_back([] {
        EXPECT_TRUE(Notifications(COMBO).empty()) << "the program's own CB_SETCURSEL notifies nothing";
    });
    for (const Case& c : cases) {
        steps.push_back([&c] {
            received.clear();
            c.act();
        });
        steps.push_back([&c] {
            const std::vector<WORD> codes = Notifications(c.id);
            ASSERT_FALSE(codes.empty()) << c.what;
            EXPECT_EQ(codes.back(), c.lastNotification) << c.what;
            EXPECT_EQ(SendDlgItemMessage(dialog(), c.id, c.getSelection, 0, 0), c.selected) << c.what;
        });
    }
    steps.push_back([this] {
        EXPECT_EQ(control<QComboBox>(COMBO)->currentIndex(), 1);
        QWidget* simple = control<QWidget>(SIMPLE);
        ASSERT_NE(simple, nullptr);
        EXPECT_EQ(simple->findChild<QLineEdit*>()->text(), "blue") << "the edit line shows the chosen line";
        EXPECT_EQ(simple->findChild<QListWidget*>()->count(), 3) << "its list is always shown";
        EXPECT_TRUE(simple->findChild<QListWidget*>()->isVisible());
    });
    RunDialog(steps);
}

TEST_F(QtDialogTest, MenuCommandsAndRightClicksReachTheDialog)
{
    RunDialog({
        [this] {
            QAction* open = nullptr;
            QAction* print = nullptr;
            QMenuBar* fileBar = nullptr;
            QMenuBar* helpBar = nullptr;
            for (QMenuBar* bar : window()->findChildren<QMenuBar*>()) {
                for (QAction* item : bar->actions()) {
                    if (item->text() == "&Help")
                        helpBar = bar;
                    if (item->text() != "&File" || !item->menu())
                        continue;
                    fileBar = bar;
                    for (QAction* inner : item->menu()->actions()) {
                        if (inner->text() == "&Open")
                            open = inner;
                        if (inner->text() == "&Print")
                            print = inner;
                    }
                }
            }
            ASSERT_TRUE(open && print && fileBar && helpBar);
            EXPECT_FALSE(print->isEnabled()) << "a grayed item cannot be chosen";
            EXPECT_NE(fileBar, helpBar);
            EXPECT_EQ(helpBar->geometry().right(), window()->width() - 1) << "the help item at the right end";
            received.clear();
            open->trigger();
            QTest::mouseClick(window()->clientArea(), Qt::RightButton, {}, QPoint(30, 40));
        },
        [] {
            ASSERT_EQ(received.size(), 2u);
            EXPECT_EQ(received[0].message, WM_COMMAND);
            EXPECT_EQ(received[0].wParam, OPEN);
            EXPECT_EQ(received[0].lParam, 0);
            EXPECT_EQ(received[1].message, WM_RBUTTONDOWN);
            EXPECT_EQ(received[1].lParam, MAKELONG(30, 40));
        },
    });
}

TEST_F(QtDialogTest, PaintedSquareShowsAndScreenshotsAreSaved)
{
    ScratchDir scratch;
    setenv("WEXO_SCREENSHOT_DIR", scratch.path().c_str(), 1);
    RunDialog({
        [this] {
            const QImage client = window()->clientArea()->grab().toImage();
            EXPECT_EQ(client.size(), QSize(DialogUnitsToPixelsX(200), DialogUnitsToPixelsY(120)));
            EXPECT_EQ(client.pixelColor(330, 40), QColor(Qt::red)) << "the brush";
            EXPECT_EQ(client.pixelColor(square.left, 40), QColor(Qt::black)) << "the pen";
            EXPECT_EQ(client.pixelColor(square.right + 5, 40), QColor(Qt::white)) << "the dialog's background";
            EXPECT_TRUE(SaveWindowImage(dialog(), "named.png"));
            EXPECT_EQ(QImage("named.png").size(), window()->size());
        },
    });
    unsetenv("WEXO_SCREENSHOT_DIR");
    EXPECT_TRUE(std::filesystem::exists(scratch.file("TEST.png"))) << "saved once the dialog was painted";
}

TEST_F(QtDialogTest, DialogEndsByEnterEscapeOrItsCloseBox)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        int result;
    };
    const Case cases[] = {
        {"Escape", [this] { QTest::keyClick(window(), Qt::Key_Escape); }, IDCANCEL},
        {"Enter in an edit", [this] { QTest::keyClick(control<QLineEdit>(EDIT), Qt::Key_Return); }, IDOK},
        {"close box", [this] { window()->close(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunDialog({c.act}, false), c.result) << c.what;
        backend_->clearIdleActions();
    }
}

TEST_F(QtDialogTest, MessageBoxAnswersWithTheButtonChosen)
{
    struct Case {
        UINT style;
        QMessageBox::StandardButton click;
        int answer;
        QMessageBox::Icon icon;
    };
    constexpr Case cases[] = {
        {MB_OK | MB_ICONINFORMATION, QMessageBox::Ok, IDOK, QMessageBox::Information},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, QMessageBox::Cancel, IDCANCEL, QMessageBox::Warning},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO, QMessageBox::Question},
        {MB_YESNOCANCEL | MB_ICONSTOP, QMessageBox::Yes, IDYES, QMessageBox::Critical},
        {MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY, QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        QString caption;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(c.click)->click();
        });
        EXPECT_EQ(MessageBox(0, "Send the bank?", "Wexo", c.style), c.answer) << c.style;
        EXPECT_EQ(caption, "Wexo");
        EXPECT_EQ(text, "Send the bank?");
        EXPECT_EQ(icon, c.icon) << c.style;
    }
}

TEST(RunOnQt, InstallsTheQtBackendForTheProgramAndPutsTheHeadlessOneBack)
{
    static bool installed = false;
    const int result = RunOnQt(0, nullptr, [] {
        installed = QtBackend::current() != nullptr;
        return 42;
    });
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(installed);
    EXPECT_EQ(QtBackend::current(), nullptr);
}
