// Tests of menus: loading from templates, attaching to windows and dialogs, graying and checking, the user's choice.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "headless_backend.h"
#include "input.h"
#include "menu_records.h"
#include "resources.h"
#include "user.h"
#include "window_manager.h"

namespace {

constexpr UINT OPEN = 100, PRINT = 101, HELP = 190;

constexpr const char* SCRIPT = R"rc(
MAIN MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Open...", 100
        MENUITEM SEPARATOR
        MENUITEM "&Print", 101, GRAYED
    END
    MENUITEM "&Help", 190, HELP
END

WITHMENU DIALOG 0, 0, 100, 60
MENU main
BEGIN
END
)rc";

struct Command {
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Command&) const = default;
};
std::vector<Command> commands;

LRESULT MenuWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND)
        commands.push_back({wParam, lParam});
    return DefWindowProc(hWnd, msg, wParam, lParam);
}

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowManager::instance().reset();
        TheHeadlessBackend().clearInput();
        commands.clear();
        store_.load(SCRIPT, nullptr);
        ASSERT_TRUE(store_.errors().empty()) << store_.errors().front();
        UseResources(&store_);
        WNDCLASS wc{};
        wc.lpfnWndProc = MenuWindowProc;
        wc.lpszClassName = "MenuTest";
        RegisterClass(&wc);
        menu_ = LoadMenu(0, "Main");
        ASSERT_NE(menu_, 0);
        window_ = CreateWindow("MenuTest", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, menu_, 0, nullptr);
    }

    void TearDown() override
    {
        UseResources(nullptr);
        TheHeadlessBackend().clearInput();
        WindowManager::instance().reset();   // forgets the menus too
    }

    // Runs the main loop until the end of input quits it.
    static void RunLoop()
    {
        MSG message;
        while (GetMessage(&message, 0, 0, 0))
            DispatchMessage(&message);
    }

    ResourceStore store_;
    HMENU menu_ = 0;
    HWND window_ = 0;
};

TEST_F(MenusTest, LoadedMenuHasTheItemsOfItsTemplate)
{
    EXPECT_EQ(LoadMenu(0, "NOSUCHMENU"), 0);
    const MenuRecord* bar = FindMenu(menu_);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->items.size(), 2u);
    EXPECT_EQ(bar->items[0].text, "&File");
    EXPECT_EQ(bar->items[1].id, HELP);
    EXPECT_TRUE(bar->items[1].rightAligned);
    const MenuRecord* file = FindMenu(bar->items[0].popup);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->items.size(), 3u);
    EXPECT_EQ(file->items[0].id, OPEN);
    EXPECT_FALSE(file->items[0].grayed);
    EXPECT_TRUE(file->items[1].separator);
    EXPECT_TRUE(file->items[2].grayed);
}

struct ChoiceCase {
    const char* name;
    UINT id;
    bool taken;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name << " (id " << c.id << ")"; }

class MenuChoiceTest : public MenusTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MenuChoiceTest, ChoicePostsTheCommandUnlessTheItemIsGrayedOrMissing)
{
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(UserMenu(window_, c.id), c.taken);
    RunLoop();
    const std::vector<Command> expected = c.taken ? std::vector<Command>{{c.id, 0}} : std::vector<Command>{};
    EXPECT_EQ(commands, expected);
}

INSTANTIATE_TEST_SUITE_P(Items, MenuChoiceTest,
                         ::testing::Values(ChoiceCase{"Open", OPEN, true}, ChoiceCase{"Help", HELP, true},
                                           ChoiceCase{"GrayedPrint", PRINT, false}, ChoiceCase{"Missing", 999, false},
                                           ChoiceCase{"Zero", 0, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(MenusTest, GrayingAndCheckingChangeWhatCanBeChosen)
{
    EXPECT_EQ(EnableMenuItem(menu_, PRINT, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_TRUE(UserMenu(window_, PRINT));
    EXPECT_EQ(EnableMenuItem(menu_, OPEN, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_FALSE(UserMenu(window_, OPEN));
    EXPECT_EQ(EnableMenuItem(menu_, 999, MF_GRAYED), -1);

    EXPECT_EQ(CheckMenuItem(menu_, OPEN, MF_CHECKED), 0);
    EXPECT_EQ(CheckMenuItem(menu_, OPEN, MF_UNCHECKED), static_cast<BOOL>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu_, 999, MF_CHECKED), -1);
}

TEST_F(MenusTest, DisabledWindowTakesNoMenuChoice)
{
    EnableWindow(window_, FALSE);
    EXPECT_FALSE(UserMenu(window_, OPEN));
}

TEST_F(MenusTest, MenuBarComesOutOfTheClientArea)
{
    EXPECT_EQ(GetMenu(window_), menu_);
    RECT client{};
    GetClientRect(window_, &client);
    EXPECT_EQ(client.bottom, 200 - MENU_BAR_HEIGHT);
    EXPECT_TRUE(SetMenu(window_, 0));
    EXPECT_EQ(GetMenu(window_), 0);
    GetClientRect(window_, &client);
    EXPECT_EQ(client.bottom, 200);
    EXPECT_FALSE(UserMenu(window_, OPEN));
}

TEST_F(MenusTest, DestroyMenuTakesItsPopupsWithIt)
{
    const HMENU popup = FindMenu(menu_)->items[0].popup;
    SetMenu(window_, 0);
    EXPECT_TRUE(DestroyMenu(menu_));
    EXPECT_EQ(FindMenu(menu_), nullptr);
    EXPECT_EQ(FindMenu(popup), nullptr);
    EXPECT_FALSE(DestroyMenu(menu_));
}

// The texts and ids of a menu's items, "-" for a separator.
std::vector<std::string> ItemsOf(HMENU menu)
{
    std::vector<std::string> items;
    for (const MenuItem& item : FindMenu(menu)->items)
        items.push_back(item.separator ? "-" : item.text + " " + std::to_string(item.id));
    return items;
}

TEST_F(MenusTest, InsertedItemsStandBeforeTheNamedItemOrAtTheirPlace)
{
    const HMENU file = FindMenu(menu_)->items[0].popup;
    EXPECT_TRUE(InsertMenu(menu_, PRINT, MF_BYCOMMAND | MF_STRING, 150, "&Mix"));   // found in the popup
    EXPECT_TRUE(InsertMenu(menu_, PRINT, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(InsertMenu(file, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED, 151, "&New"));
    EXPECT_TRUE(InsertMenu(file, 99, MF_BYPOSITION | MF_STRING, 152, "&Last"));   // past the end: at the end
    EXPECT_FALSE(InsertMenu(menu_, 999, MF_BYCOMMAND | MF_STRING, 153, "&Lost"));
    EXPECT_FALSE(InsertMenu(0x1234, 0, MF_BYPOSITION | MF_STRING, 154, "&Nowhere"));
    EXPECT_EQ(ItemsOf(file), (std::vector<std::string>{"&New 151", "&Open... 100", "-", "&Mix 150", "-",
                                                       "&Print 101", "&Last 152"}));
    EXPECT_TRUE(UserMenu(window_, 150));
    EXPECT_FALSE(UserMenu(window_, 151)) << "inserted grayed";
    RunLoop();
    EXPECT_EQ(commands, (std::vector<Command>{{150, 0}}));
}

TEST_F(MenusTest, DialogGetsTheMenuOfItsTemplateForItsLifetime)
{
    HMENU dialogMenu = 0;
    static HMENU* seen = nullptr;
    seen = &dialogMenu;
    const DialogProc proc = [](HWND d, UINT msg, WPARAM, LPARAM) -> BOOL {
        if (msg != WM_INITDIALOG)
            return FALSE;
        *seen = GetMenu(d);
        EndDialog(d, 1);
        return TRUE;
    };
    EXPECT_EQ(DialogBox(0, "WITHMENU", window_, proc), 1);
    ASSERT_NE(dialogMenu, 0);
    EXPECT_NE(dialogMenu, menu_);   // a menu of its own
    EXPECT_EQ(FindMenu(dialogMenu), nullptr);
    EXPECT_NE(FindMenu(menu_), nullptr);
}

} // namespace
