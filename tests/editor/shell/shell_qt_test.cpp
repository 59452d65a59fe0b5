// Smoke test of the program on the Qt backend: the main window, the About box, the configuration dialog and a sheet's PDF, operated through their widgets.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "fresh_machine.h"
#include "input.h"
#include "keyboard_layout.h"
#include "keyboard_window.h"
#include "machine.h"
#include "midi_keyboard_port.h"
#include "profile.h"
#include "qt_backend.h"
#include "qt_sheet_pdf.h"
#include "qt_window.h"
#include "scratch_dir.h"
#include "user.h"
#include "wexo_entry.h"
#include "window_manager.h"

namespace {

std::string Title(HWND window)
{
    char text[128] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

QWidget* WidgetOf(int id) { return QtBackend::current()->widgetOf(GetDlgItem(GetActiveWindow(), id)); }

HWND MainWindowHandle = 0;
std::vector<std::string> Seen;

int Program()
{
    QtBackend* backend = QtBackend::current();
    backend->queueIdleAction([] {
        MainWindowHandle = GetActiveWindow();
        Seen.push_back(Title(MainWindowHandle));
        UserMenu(MainWindowHandle, 190);
    });
    backend->queueIdleAction([] {
        Seen.push_back(Title(GetActiveWindow()));
        QWidget* ok = WidgetOf(IDOK);
        Seen.push_back(ok && ok->isVisible() ? "OK shown" : "OK missing");
        if (ok)
            QTest::mouseClick(ok, Qt::LeftButton);
    });
    backend->queueIdleAction([] { UserMenu(MainWindowHandle, 101); });
    backend->queueIdleAction([] {
        Seen.push_back(Title(GetActiveWindow()));
        if (auto* port = qobject_cast<QLineEdit*>(WidgetOf(105))) {
            port->setFocus();
            port->selectAll();
            QTest::keyClicks(port, "2A7");
        }
    });
    backend->queueIdleAction([] {
        if (auto* ok = qobject_cast<QPushButton*>(WidgetOf(IDOK)))
            QTest::mouseClick(ok, Qt::LeftButton);
    });
    backend->queueIdleAction([] {
        Seen.push_back(Title(GetActiveWindow()));
        UserClose(MainWindowHandle);
    });
    return WexoProgramEntry();
}

} // namespace

TEST(ProgramOnQt, OpensAboutAndConfigureAndEndsCleanly)
{
    ScratchDir home;
    TheMachine().setEndpoint(nullptr);
    char program[] = "wexo";
    char* argv[] = {program, nullptr};
    EXPECT_EQ(RunOnQt(1, argv, Program), 0);
    EXPECT_EQ(Seen, (std::vector<std::string>{"Wexo", "ABOUT", "OK shown", "Configure", "Wexo"}));
    char port[8] = "";
    GetProfileString("Wexo", "PortMPU", "none", port, sizeof port);
    EXPECT_STREQ(port, "2a0");
}

namespace {

int RowsOutOfView = -1;
int Rows = -1;

// The voice editor's bank list: every entry in view.
int BankListProgram()
{
    QtBackend* backend = QtBackend::current();
    backend->queueIdleAction([] {
        MainWindowHandle = GetActiveWindow();
        UserMenu(MainWindowHandle, 130);   // Voice Edit
    });
    backend->queueIdleAction([] { UserMenu(GetActiveWindow(), 503); });   // Edit...
    backend->queueIdleAction([] {
        if (auto* list = qobject_cast<QListWidget*>(WidgetOf(101))) {
            Rows = list->count();
            RowsOutOfView = 0;
            for (int row = 0; row < list->count(); ++row) {
                if (!list->viewport()->rect().contains(list->visualItemRect(list->item(row))))
                    ++RowsOutOfView;
            }
        }
        UserKey(GetActiveWindow(), VK_ESCAPE);
    });
    backend->queueIdleAction([] { UserKey(GetActiveWindow(), VK_ESCAPE); });
    backend->queueIdleAction([] { UserClose(MainWindowHandle); });
    return WexoProgramEntry();
}

} // namespace

TEST(ProgramOnQt, TheBankListShowsAllThirtyTwoEntriesWithoutScrolling)
{
    ScratchDir home;
    WindowManager::instance().reset();   // a fresh start of the program
    TheMachine().setEndpoint(nullptr);
    char program[] = "wexo";
    char* argv[] = {program, nullptr};
    EXPECT_EQ(RunOnQt(1, argv, BankListProgram), 0);
    EXPECT_EQ(Rows, 32);
    EXPECT_EQ(RowsOutOfView, 0);
}

namespace {

// The voice editor's "Export sheet as PDF..." into mine.PDF, then out again.
int ExportProgram()
{
    QtBackend* backend = QtBackend::current();
    backend->queueIdleAction([] {
        MainWindowHandle = GetActiveWindow();
        UserMenu(MainWindowHandle, 130);   // Voice Edit
    });
    backend->queueIdleAction([] { UserMenu(GetActiveWindow(), 646); });   // Export sheet as PDF...
    backend->queueIdleAction([] {
        if (auto* name = qobject_cast<QLineEdit*>(WidgetOf(102))) {
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, "mine");
        }
    });
    backend->queueIdleAction([] {
        if (auto* ok = qobject_cast<QPushButton*>(WidgetOf(IDOK)))
            QTest::mouseClick(ok, Qt::LeftButton);
    });
    backend->queueIdleAction([] { UserKey(GetActiveWindow(), VK_ESCAPE); });
    backend->queueIdleAction([] { UserClose(MainWindowHandle); });
    return WexoProgramEntry();
}

bool StillRunning = false;

// Ctrl+Q pressed in the main window ends the program; the action after it never runs.
int QuitByKeyProgram()
{
    QtBackend* backend = QtBackend::current();
    backend->queueIdleAction([] {
        MainWindowHandle = GetActiveWindow();
        if (QWidget* window = QtBackend::current()->widgetOf(MainWindowHandle))
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    });
    backend->queueIdleAction([] {
        StillRunning = true;
        UserClose(MainWindowHandle);
    });
    return WexoProgramEntry();
}

} // namespace

TEST(ProgramOnQt, ExportsTheVoiceSheetAsAPdfDrawnInTheProgramsOwnApplication)
{
    ScratchDir home;
    WindowManager::instance().reset();
    TheMachine().setEndpoint(nullptr);
    const QtSheetPdf pdf;
    char program[] = "wexo";
    char* argv[] = {program, nullptr};
    EXPECT_EQ(RunOnQt(1, argv, ExportProgram), 0);
    EXPECT_EQ(home.read("mine.PDF").substr(0, 5), "%PDF-");
    std::string text;
    if (FILE* pipe = ::popen(("pdftotext -layout '" + home.file("mine.PDF") + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, got);
        ::pclose(pipe);
    }
    if (text.empty())
        GTEST_SKIP() << "pdftotext (poppler-utils, installed by scripts/setup.sh) is not there to read the page";
    EXPECT_EQ(text.rfind("DEFAULTORG\n", 0), 0u) << text;
    EXPECT_NE(text.find("Algorithm     : 7"), std::string::npos) << text;
}

TEST(ProgramOnQt, CtrlQInTheMainWindowEndsTheProgram)
{
    ScratchDir home;
    TheMachine().setEndpoint(nullptr);
    char program[] = "wexo";
    char* argv[] = {program, nullptr};
    EXPECT_EQ(RunOnQt(1, argv, QuitByKeyProgram), 0);
    EXPECT_FALSE(StillRunning);
}

namespace {

constexpr WORD CMD_KEYBOARD = 654;
std::vector<std::string> KeyboardWire;
int WaitsForThePort = 0;

std::vector<std::string> Notes()
{
    std::vector<std::string> notes;
    for (const std::string& message : TakeWire())
        if (message.size() == 8)   // "90 3C 64": the notes, not the voice's dumps
            notes.push_back(message);
    return notes;
}

QWidget* KeyboardClientArea()
{
    auto* window = dynamic_cast<QtWindow*>(QtBackend::current()->widgetOf(KeyboardWindow()));
    return window ? window->clientArea() : nullptr;
}

// Until the note from the port is on the wire (or two seconds passed), then the program ends.
void AwaitThePortsNote()
{
    std::vector<std::string> notes = Notes();
    KeyboardWire.insert(KeyboardWire.end(), notes.begin(), notes.end());
    if (notes.empty() && ++WaitsForThePort < 200) {
        QTimer::singleShot(10, AwaitThePortsNote);
        return;
    }
    UserClose(MainWindowHandle);
    QtBackend::current()->inputPosted();
}

// The keyboard window under Qt's mouse and keys,
// and a MIDI keyboard's note that wakes the program while it waits for nothing else.
int KeyboardProgram()
{
    QtBackend* backend = QtBackend::current();
    backend->queueIdleAction([] {
        MainWindowHandle = GetActiveWindow();
        UserMenu(MainWindowHandle, CMD_KEYBOARD);
    });
    backend->queueIdleAction([] {
        TakeWire();
        const RECT middleC = KeyBox(24);
        const QPoint at((middleC.left + middleC.right) / 2, middleC.bottom - 10);
        if (QWidget* keys = KeyboardClientArea()) {
            QTest::mousePress(keys, Qt::LeftButton, {}, at);
            QTest::mouseRelease(keys, Qt::LeftButton, {}, at);
        }
    });
    backend->queueIdleAction([] {
        if (QWidget* keys = KeyboardClientArea()) {
            QTest::keyPress(keys, Qt::Key_W);
            QTest::keyRelease(keys, Qt::Key_W);
        }
    });
    backend->queueIdleAction([] {
        std::vector<std::string> notes = Notes();
        KeyboardWire.insert(KeyboardWire.end(), notes.begin(), notes.end());
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            TheMidiKeyboardInput().receive(std::vector<std::uint8_t>{0x90, 0x30, 0x40});
        }).detach();
        QTimer::singleShot(10, AwaitThePortsNote);
    });
    return WexoProgramEntry();
}

} // namespace

TEST(ProgramOnQt, TheKeyboardTakesQtsMouseAndKeysAndAMidiKeyboardWakesTheProgram)
{
    ScratchDir home;
    WindowManager::instance().reset();
    FreshMachine();
    char program[] = "wexo";
    char* argv[] = {program, nullptr};
    EXPECT_EQ(RunOnQt(1, argv, KeyboardProgram), 0);
    EXPECT_EQ(KeyboardWire, (std::vector<std::string>{"90 3C 64", "80 3C 40", "90 4A 64", "80 4A 40", "90 30 40"}));
}
