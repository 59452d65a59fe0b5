// Tests of the main window: start-up, menu bar, picture, the About box, help, and the end of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialog_keys.h"
#include "menu_records.h"
#include "shell_fixture.h"
#include "tx81z.h"
#include "wcl.h"

namespace {

std::vector<std::string> MenuBar(HWND window)
{
    std::vector<std::string> labels;
    if (const MenuRecord* menu = FindMenu(GetMenu(window)))
        for (const MenuItem& item : menu->items)
            labels.push_back(item.text + (item.rightAligned ? " (right)" : ""));
    return labels;
}

} // namespace

TEST_F(ShellTest, MainWindow_HasItsMenuAndPictureAndEndsWithZero)
{
    HWND main = 0;
    then([&] {
        main = active();
        InvalidateRect(main, nullptr, TRUE);   // repaints keep one menu bar
    });
    then([&] {
        const WindowRecord* record = WindowManager::instance().find(main);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->text, "Wexo");
        EXPECT_EQ(MenuBar(main), (std::vector<std::string>{"&File", "&SynthType", "F&unction", "&About (right)",
                                                          "&Help (right)"}));
        ASSERT_EQ(record->display.size(), 1u);
        const Primitive& picture = record->display.front();
        EXPECT_EQ(picture.kind, Primitive::Kind::Bitmap);
        EXPECT_EQ(picture.box.left, 20);
        EXPECT_EQ(picture.box.top, 20);
        EXPECT_EQ(picture.box.right - picture.box.left, 72);
        EXPECT_EQ(picture.box.bottom - picture.box.top, 72);
    });
    EXPECT_EQ(runProgram(), 0);
    EXPECT_NE(main, 0);
}

TEST_F(ShellTest, MainWindow_MovesToTheHomeDirectoryIfItExists)
{
    std::filesystem::create_directory(home.file("songs"));
    WriteProfileString("Wexo", "Home", home.file("songs").c_str());
    std::filesystem::path during;
    then([&] { during = std::filesystem::current_path(); });
    runProgram();
    EXPECT_EQ(during, std::filesystem::path(home.file("songs")));

    std::filesystem::current_path(home.path());
    WriteProfileString("Wexo", "Home", home.file("missing").c_str());
    then([&] { during = std::filesystem::current_path(); });
    runProgram();
    EXPECT_EQ(during, home.path());
}

TEST_F(ShellTest, DumpFilesAndPrintFilesStayHomeWhereverTheFileDialogsWalk)
{
    namespace fs = std::filesystem;
    fs::create_directories(home.file("songs/banks"));
    WriteProfileString("Wexo", "Home", home.file("songs").c_str());
    WriteProfileString("Wexo", "Printer", "sheet.txt");
    then([] { UserMenu(active(), 130); });   // the voice editor
    then([] { UserMenu(active(), 502); });   // Open Bank...
    then([] { UserSelect(item(105), static_cast<int>(SendDlgItemMessage(active(), 105, LB_FINDSTRING,
                                                                           static_cast<WPARAM>(-1), "[banks]")),
                         false); });
    then([] { UserClick(item(IDCANCEL)); });   // the dialog has walked into banks
    then([] { UserMenu(active(), 508); });     // Print
    then([] { UserKey(active(), VK_ESCAPE); });
    runProgram();
    EXPECT_EQ(fs::current_path(), fs::path(home.file("songs/banks")));
    for (const char* name : {"VCED.DMP", "ACED.DMP", "sheet.txt"}) {
        EXPECT_TRUE(fs::exists(home.file(std::string("songs/") + name))) << name;
        EXPECT_FALSE(fs::exists(home.file(std::string("songs/banks/") + name))) << name;
    }
}

TEST_F(ShellTest, CommandsWithoutActionChangeNothing)
{
    std::vector<std::string> opened;
    HeadlessBackend::Listeners listeners;
    listeners.dialogStarted = [&](HWND, const std::string& name) { opened.push_back(name); };
    TheHeadlessBackend().setListeners(listeners);
    then([] { UserMenu(active(), 100); });   // Change Dir...
    then([] { UserMenu(active(), 110); });   // Yamaha TX81Z
    then([] { EXPECT_FALSE(UserMenu(active(), 132)) << "grayed"; });
    EXPECT_EQ(runProgram(), 0);
    TheHeadlessBackend().setListeners({});
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(TheHeadlessBackend().boxes().empty());
}

TEST_F(ShellTest, AboutBoxOpensAndClosesWithOk)
{
    std::vector<std::string> events;
    HeadlessBackend::Listeners listeners;
    listeners.dialogStarted = [&](HWND, const std::string& name) { events.push_back("open " + name); };
    listeners.dialogEnded = [&](HWND, const std::string& name, int result) {
        events.push_back("close " + name + " " + std::to_string(result));
    };
    TheHeadlessBackend().setListeners(listeners);
    then([] { UserMenu(active(), 190); });
    then([] {
        char text[64] = "";
        GetDlgItemText(active(), 104, text, sizeof text);
        EXPECT_STREQ(text, "Synth Extension: Yamaha TX81Z");
        EXPECT_FALSE(IsWindowEnabled(GetParent(active()))) << "the main window waits";
        UserClick(item(IDOK));
    });
    runProgram();
    TheHeadlessBackend().setListeners({});
    EXPECT_EQ(events, (std::vector<std::string>{"open ABOUT", "close ABOUT 1"}));
}

TEST_F(ShellTest, HelpOpensTheHelpPage)
{
    const std::size_t before = TheHeadlessBackend().helpShown().size();
    then([] { UserMenu(active(), 191); });
    runProgram();
    const std::vector<std::string>& shown = TheHeadlessBackend().helpShown();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(std::filesystem::path(shown.back()).filename(), "wexohelp.html");
    EXPECT_TRUE(std::filesystem::exists(shown.back()));
}

TEST_F(ShellTest, HelpThatCannotBeShownSaysWhyAndWhereThePageIs)
{
    // No browser; then a help directory that cannot be made (a file stands in its way).
    TheHeadlessBackend().setHelpViewer(false);
    then([] { UserMenu(active(), 191); });
    runProgram();
    TheHeadlessBackend().setHelpViewer(true);
    home.write("cache-file", "");
    setenv("XDG_CACHE_HOME", home.file("cache-file").c_str(), 1);
    then([] { UserMenu(active(), 191); });
    runProgram();

    const std::vector<RecordedBox>& boxes = TheHeadlessBackend().boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const RecordedBox& box : boxes) {
        EXPECT_EQ(box.caption, "Help");
        EXPECT_NE(box.text.find("wexohelp.html"), std::string::npos) << box.text;
    }
    EXPECT_NE(boxes[0].text.find("browser"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[1].text.find(home.file("cache-file")), std::string::npos) << boxes[1].text;
}

TEST(MainWindowDeathTest, FailedRegistrationEndsWithAFailureCodeAndAWord)
{
    EXPECT_EXIT(
        {
            MainWindow::Register();
            MainWindow::Register();   // the class exists already
        },
        ::testing::ExitedWithCode(1), "cannot register the window class");
}

namespace {

TEST_F(ShellTest, ClosingAnEditorOrTheProgramAsksFirstWhenABankHoldsChanges)
{
    std::vector<std::string> seen;
    const auto title = [] {
        char text[128] = "";
        GetWindowText(active(), text, sizeof text);
        return std::string(text).substr(0, 20);
    };
    then([] { UserMenu(active(), 130); });   // the voice editor
    then([] { UserMenu(active(), 504); });   // "&Save ": the bank holds a change now
    then([] {
        TheHeadlessBackend().queueAnswer(IDCANCEL);
        UserClose(active());
    });
    then([&] {
        seen.push_back(title());   // Cancel: still in the editor
        TheHeadlessBackend().queueAnswer(IDNO);
        UserClose(active());
    });
    then([&] {
        seen.push_back(title());   // No: the editor closed, the change is still only in memory
        TheHeadlessBackend().queueAnswer(IDCANCEL);
        UserClose(active());
    });
    then([&] {
        seen.push_back(title());   // Cancel: the program goes on
        TheHeadlessBackend().queueAnswer(IDNO);
    });
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"TX81Z - Voice Editor", "Wexo", "Wexo"}));
    std::vector<std::string> asked;
    for (const RecordedBox& box : TheHeadlessBackend().boxes())
        asked.push_back(box.text);
    EXPECT_EQ(asked, std::vector<std::string>(4, "Save changes to the voice bank Untitled?"));
}

// Each question names the bank it is about, so that the musician knows which
// of the three would be saved.
TEST_F(ShellTest, ClosingTheProgramNamesEachBankItAsksAbout)
{
    then([] { UserMenu(active(), 130); });   // the voice editor: "&Save " into the bank
    then([] { UserMenu(active(), 504); });
    then([] {
        TheHeadlessBackend().queueAnswer(IDNO);
        UserClose(active());
    });
    then([] { UserMenu(active(), 131); });   // the performance editor, the same
    then([] { UserMenu(active(), 504); });
    then([] {
        TheHeadlessBackend().queueAnswer(IDNO);
        UserClose(active());
    });
    then([] { UserMenu(active(), 134); });   // the effect editor, the same
    then([] { UserMenu(active(), 504); });
    then([] {
        TheHeadlessBackend().queueAnswer(IDNO);
        UserClose(active());
    });
    then([] {
        TheHeadlessBackend().clearBoxes();
        for (int k = 0; k < 3; ++k)
            TheHeadlessBackend().queueAnswer(IDNO);
    });
    EXPECT_EQ(runProgram(), 0);
    std::vector<std::string> asked;
    for (const RecordedBox& box : TheHeadlessBackend().boxes())
        asked.push_back(box.text);
    EXPECT_EQ(asked, (std::vector<std::string>{"Save changes to the voice bank Untitled?",
                                               "Save changes to the performance bank Untitled?",
                                               "Save changes to the effect bank Untitled?"}));
}

// File > Quit and Ctrl+Q end the program as its close box does: banks with
// changes are asked about first, and Cancel keeps it running. Ctrl+Q does
// nothing while an editor is in front.
TEST_F(ShellTest, QuitAndCtrlQEndTheProgramAskingAboutChangedBanksFirst)
{
    const std::function<void()> quits[] = {
        [] { UserMenu(active(), 604); },
        [] {
            UserDialogKey(active(), 'Q', FCONTROL, KeyMotion::Press, false);
            UserDialogKey(active(), 'Q', FCONTROL, KeyMotion::Release, false);
        },
    };
    for (const auto& quit : quits) {
        SetUp();
        bool ranOn = false, keptRunning = false;
        std::string inEditor;
        then([] { UserMenu(active(), 130); });   // the voice editor: Ctrl+Q there is no command
        then([&] {
            EXPECT_FALSE(UserDialogKey(active(), 'Q', FCONTROL, KeyMotion::Press, false));
            UserMenu(active(), 504);   // "&Save ": the bank holds a change now
        });
        then([] {
            TheHeadlessBackend().queueAnswer(IDNO);
            UserClose(active());
        });
        then([&] {
            TheHeadlessBackend().clearBoxes();
            TheHeadlessBackend().queueAnswer(IDCANCEL);
            quit();
        });
        then([&] {
            keptRunning = true;   // Cancel: the program goes on
            TheHeadlessBackend().queueAnswer(IDNO);
            quit();
        });
        then([&] { ranOn = true; });
        WindowManager::instance().reset();
        EXPECT_EQ(WexoProgramEntry(), 0);
        EXPECT_TRUE(keptRunning);
        EXPECT_FALSE(ranOn) << "the program ended at the second quit";
        EXPECT_EQ(TheHeadlessBackend().boxes().size(), 2u);
        TheHeadlessBackend().clearInput();
    }
}

TEST_F(ShellTest, TheFileMenuEndsWithQuitAndAboutNamesTheVersion)
{
    std::vector<std::string> file;
    std::string version;
    then([&] {
        const MenuRecord* bar = FindMenu(GetMenu(active()));
        ASSERT_NE(bar, nullptr);
        if (const MenuRecord* popup = FindMenu(bar->items.front().popup))
            for (const MenuItem& item : popup->items)
                file.push_back(item.text);
        UserMenu(active(), 190);
    });
    then([&] {
        char text[64] = "";
        GetDlgItemText(active(), 600, text, sizeof text);
        version = text;
    });
    runProgram();
    EXPECT_EQ(file, (std::vector<std::string>{"Change &Dir...", "&Configure...", "", "&Quit\tCtrl+Q"}));
    EXPECT_EQ(version, "Version " WEXO_VERSION);
}

} // namespace
