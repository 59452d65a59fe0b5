// Tests of directory lists in dialogs: matching files, the parent and subdirectory entries, walking and selecting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "headless_backend.h"
#include "scratch_dir.h"
#include "user.h"
#include "window_manager.h"

namespace {

constexpr int LIST = 200;
constexpr int PATH = 201;
constexpr UINT FILES_AND_DIRECTORIES = 0x4010;   // DDL_DRIVES | DDL_DIRECTORY, as the program asks

LRESULT PlainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

class DirListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowManager::instance().reset();
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "DirListTest";
        RegisterClass(&wc);
        window_ = CreateWindow("DirListTest", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
        CreateWindow("listbox", "", WS_CHILD | LBS_NOTIFY, 0, 0, 100, 100, window_, static_cast<HMENU>(LIST), 0,
                     nullptr);
        CreateWindow("static", "", WS_CHILD, 0, 100, 100, 10, window_, static_cast<HMENU>(PATH), 0, nullptr);
        for (const char* name : {"bank.vce", "OTHER.VCE", "notes.txt", "sub/inner.vce", "sub/deeper/x.vce"})
            Make(name);
    }

    void TearDown() override { WindowManager::instance().reset(); }

    void Make(const std::string& name) const
    {
        std::filesystem::create_directories((scratch_.path() / name).parent_path());
        scratch_.write(name, "x");
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        const LONG count = SendDlgItemMessage(window_, LIST, LB_GETCOUNT, 0, 0);
        for (LONG k = 0; k < count; ++k) {
            char line[128] = "";
            SendDlgItemMessage(window_, LIST, LB_GETTEXT, static_cast<WPARAM>(k), line);
            lines.push_back(line);
        }
        return lines;
    }

    std::string ShownPath() const
    {
        char text[512] = "";
        GetDlgItemText(window_, PATH, text, sizeof text);
        return text;
    }

    int List(const char* path)
    {
        std::string buffer = path;
        buffer.resize(128, '\0');
        const int result = DlgDirList(window_, buffer.data(), LIST, PATH, FILES_AND_DIRECTORIES);
        patternLeft_ = buffer.c_str();
        return result;
    }

    ScratchDir scratch_;
    HWND window_ = 0;
    std::string patternLeft_;
};

TEST_F(DirListTest, ListsMatchingFilesWhateverTheirCaseThenParentAndSubdirectories)
{
    EXPECT_TRUE(List("*.VCE"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"bank.vce", "OTHER.VCE", "[..]", "[sub]"}));
    EXPECT_EQ(ShownPath(), std::filesystem::current_path().string());
    EXPECT_TRUE(List("*.*"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"bank.vce", "notes.txt", "OTHER.VCE", "[..]", "[sub]"}));
}

TEST_F(DirListTest, WildcardsMatchLongNamesAndNamesTooLongToOpenAreLeftOut)
{
    const std::string many(100, 'a');
    Make(many);                        // against *a*a*a*a*a*b: a backtracking match takes seconds
    Make(many + "b");
    Make(std::string(127, 'c'));
    Make(std::string(128, 'c'));       // longer than a name the dialogs hold
    EXPECT_TRUE(List("*a*a*a*a*a*b"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{many + "b", "[..]", "[sub]"}));
    EXPECT_TRUE(List("c*"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{std::string(127, 'c'), "[..]", "[sub]"}));
    EXPECT_TRUE(List("?ank.v*e"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"bank.vce", "[..]", "[sub]"}));
}

TEST_F(DirListTest, PatternsSeparatedBySemicolonsListTheFilesOfEach)
{
    Make("factory.SYX");
    Make("mine.syx");
    EXPECT_TRUE(List("*.VCE;*.syx"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"bank.vce", "factory.SYX", "mine.syx", "OTHER.VCE", "[..]", "[sub]"}));
    EXPECT_TRUE(List("*.txt;;"));   // an empty pattern among them matches nothing
    EXPECT_EQ(Lines(), (std::vector<std::string>{"notes.txt", "[..]", "[sub]"}));
    EXPECT_TRUE(List("sub/*.txt;*.VCE"));   // the directory part is entered once, for all of them
    EXPECT_EQ(Lines(), (std::vector<std::string>{"inner.vce", "[..]", "[deeper]"}));
    EXPECT_EQ(patternLeft_, "*.txt;*.VCE");
}

std::string SeparatorCaseName(std::size_t index)
{
    static constexpr const char* names[] = {"Backslash", "Slash", "BothWithDots"};
    return index < std::size(names) ? names[index] : "Case" + std::to_string(index);
}

class DirListSeparatorTest : public DirListTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DirListSeparatorTest, DirectoryPartOfThePathBecomesCurrent)
{
    EXPECT_TRUE(List(GetParam()));
    EXPECT_EQ(patternLeft_, "*.vce");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(scratch_.path() / "sub"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"inner.vce", "[..]", "[deeper]"}));
    EXPECT_EQ(ShownPath(), std::filesystem::current_path().string());
}

INSTANTIATE_TEST_SUITE_P(Separators, DirListSeparatorTest,
                         ::testing::Values("sub\\*.vce", "sub/*.vce", ".\\sub/../sub\\*.vce"),
                         [](const auto& path) { return SeparatorCaseName(path.index); });

TEST_F(DirListTest, DirectoryThatCannotBeEnteredChangesNothing)
{
    List("*.txt");
    const std::filesystem::path before = std::filesystem::current_path();
    EXPECT_EQ(List("missing\\*.vce"), 0);
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"notes.txt", "[..]", "[sub]"}));
}

TEST_F(DirListTest, SelectTellsDirectoriesFromFiles)
{
    List("*.vce");
    struct Case {
        const char* line;
        BOOL directory;
        const char* selected;
    };
    for (const Case& c : {Case{"[sub]", TRUE, "sub/"}, Case{"[..]", TRUE, "../"}, Case{"bank.vce", FALSE, "bank.vce"}}) {
        const LONG line = SendDlgItemMessage(window_, LIST, LB_FINDSTRING, static_cast<WPARAM>(-1), c.line);
        ASSERT_GE(line, 0) << c.line;
        SendDlgItemMessage(window_, LIST, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
        char selected[128];
        EXPECT_EQ(DlgDirSelect(window_, selected, LIST), c.directory) << c.line;
        EXPECT_STREQ(selected, c.selected);
    }
    SendDlgItemMessage(window_, LIST, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    char selected[128] = "x";
    EXPECT_FALSE(DlgDirSelect(window_, selected, LIST));
    EXPECT_STREQ(selected, "");
}

} // namespace
