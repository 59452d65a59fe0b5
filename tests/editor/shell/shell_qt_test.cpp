// Smoke test of the program on the Qt backend: the main window, the About box, the configuration dialog and a sheet's PDF, operated through their widgets.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <string>

#include "input.h"
#include "machine.h"
#include "profile.h"
#include "qt_backend.h"
#include "qt_sheet_pdf.h"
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
