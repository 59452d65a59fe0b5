// Tests of the resource-script reader: dialogs and their controls, menus, #define names, image files and errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "image_bytes.h"
#include "rc_parser.h"
#include "resources.h"

namespace {

std::vector<std::string> requestedFiles;

// Serves logo.bmp and app.ico; junk.bmp is there but no bitmap; anything else is missing.
std::vector<std::uint8_t> FakeFiles(const std::string& name, bool& found)
{
    requestedFiles.push_back(name);
    found = true;
    if (name == "logo.bmp")
        return BmpFile({1, 24, {}, {{0x10, 0x20, 0x30}}});
    if (name == "app.ico")
        return IcoFile({1, 1, {0x000000, 0xFFFFFF}, {{0x80}}}, {{0x00}});
    if (name == "junk.bmp")
        return {'n', 'o', 't'};
    found = false;
    return {};
}

ResourceStore Parsed(const std::string& script)
{
    requestedFiles.clear();
    ResourceStore store;
    RcParser::Parse(script, FakeFiles, store);
    return store;
}

constexpr const char* DIALOG_SCRIPT = R"rc(// A dialog with every kind of statement.
#include "wexo.h"
#define IDC_NAME 101
#define IDC_LIST (IDC_NAME + 1)
#define IDC_ALIAS IDC_LIST
EDIT DIALOG DISCARDABLE 10, 20, 200, 100
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Edit ""Voice"""
MENU Menu1
FONT 8, "Helv"
BEGIN
    LTEXT "Name:", -1, 5, 5, 40, 8
    EDITTEXT IDC_NAME, 50, 5, 80, 12, ES_AUTOHSCROLL
    LISTBOX IDC_ALIAS, 5, 20, 80, 40, LBS_SORT | NOT LBS_NOTIFY
    COMBOBOX 103, 5, 70, 80, 40, CBS_DROPDOWNLIST | WS_VSCROLL
    COMBOBOX 104, 90, 70, 80, 40
    CONTROL "Check", 105, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 100, 20, 50, 10
    ICON "APP_ICON", 106, 150, 5
    SCROLLBAR 107, 5, 90, 100, 8, SBS_VERT
    /* the default button */
    DEFPUSHBUTTON "OK", IDOK, 100, 80, 40, 14
END
)rc";

TEST(RcParserDialog, KeepsTheOptionsOfTheTemplate)
{
    const ResourceStore store = Parsed(DIALOG_SCRIPT);
    ASSERT_TRUE(store.errors().empty()) << store.errors().front();
    const DialogTemplate* dialog = store.dialog("edit");   // names are matched without regard to case
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->name, "EDIT");
    EXPECT_EQ(dialog->x, 10);
    EXPECT_EQ(dialog->y, 20);
    EXPECT_EQ(dialog->cx, 200);
    EXPECT_EQ(dialog->cy, 100);
    EXPECT_EQ(dialog->style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(dialog->caption, "Edit \"Voice\"");
    EXPECT_EQ(dialog->menu, "Menu1");
    EXPECT_EQ(dialog->fontName, "Helv");
    EXPECT_EQ(dialog->fontSize, 8);
}

struct ControlCase {
    std::string className;
    std::string text;
    int id;
    int x, y, cx, cy;
    DWORD style;
};

TEST(RcParserDialog, ControlStatementsGiveTheirClassesAndStyles)
{
    constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
    const std::vector<ControlCase> expected = {
        {"static", "Name:", -1, 5, 5, 40, 8, CHILD | SS_LEFT | WS_GROUP},
        {"edit", "", 101, 50, 5, 80, 12, CHILD | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {"listbox", "", 102, 5, 20, 80, 40, CHILD | WS_BORDER | WS_VSCROLL | LBS_SORT},
        {"combobox", "", 103, 5, 70, 80, 40, CHILD | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL},
        {"combobox", "", 104, 90, 70, 80, 40, CHILD | WS_TABSTOP | CBS_SIMPLE},
        {"button", "Check", 105, 100, 20, 50, 10, CHILD | BS_AUTOCHECKBOX | WS_TABSTOP},
        {"static", "APP_ICON", 106, 150, 5, 0, 0, CHILD | SS_ICON},
        {"scrollbar", "", 107, 5, 90, 100, 8, CHILD | SBS_VERT},
        {"button", "OK", IDOK, 100, 80, 40, 14, CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP},
    };
    const ResourceStore store = Parsed(DIALOG_SCRIPT);
    const DialogTemplate* dialog = store.dialog("EDIT");
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->controls.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const ControlTemplate& got = dialog->controls[k];
        const ControlCase& want = expected[k];
        SCOPED_TRACE("control " + std::to_string(k) + " " + want.className);
        EXPECT_EQ(got.className, want.className);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
        EXPECT_EQ(got.style, want.style);
    }
}

TEST(RcParserDialog, TemplateWithoutStyleGetsThePopupStyle)
{
    const ResourceStore store = Parsed("PLAIN DIALOG 0, 0, 10, 10\nCAPTION \"T\"\nBEGIN\nEND\n"
                                       "BARE DIALOG 0, 0, 10, 10\n{\n}\n");
    ASSERT_TRUE(store.errors().empty()) << store.errors().front();
    ASSERT_NE(store.dialog("plain"), nullptr);
    EXPECT_EQ(store.dialog("plain")->style, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION);
    ASSERT_NE(store.dialog("bare"), nullptr);
    EXPECT_EQ(store.dialog("bare")->style, WS_POPUP | WS_BORDER | WS_SYSMENU);
    EXPECT_TRUE(store.dialog("bare")->controls.empty());
}

TEST(RcParserMenu, KeepsPopupsSeparatorsAndOptions)
{
    const ResourceStore store = Parsed(R"rc(
#define CMD_OPEN 100
Main MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Open...", CMD_OPEN
        MENUITEM SEPARATOR
        MENUITEM "&Print", 101, GRAYED
        POPUP "&Recent", GRAYED
        BEGIN
            MENUITEM "One", 110, CHECKED
        END
    END
    MENUITEM "&Diagram", 190, HELP, GRAYED
    MENUITEM "\a&Help", 191
END
)rc");
    ASSERT_TRUE(store.errors().empty()) << store.errors().front();
    const MenuTemplate* menu = store.menu("MAIN");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 3u);
    const MenuItemTemplate& file = menu->items[0];
    EXPECT_TRUE(file.popup);
    EXPECT_EQ(file.text, "&File");
    ASSERT_EQ(file.items.size(), 4u);
    EXPECT_EQ(file.items[0].id, 100);
    EXPECT_FALSE(file.items[0].grayed);
    EXPECT_TRUE(file.items[1].separator);
    EXPECT_TRUE(file.items[2].grayed);
    EXPECT_TRUE(file.items[3].popup);
    EXPECT_TRUE(file.items[3].grayed);
    ASSERT_EQ(file.items[3].items.size(), 1u);
    EXPECT_TRUE(file.items[3].items[0].checked);
    EXPECT_EQ(menu->items[1].id, 190);
    EXPECT_TRUE(menu->items[1].rightAligned);
    EXPECT_TRUE(menu->items[1].grayed);
    EXPECT_EQ(menu->items[2].text, "&Help");
    EXPECT_TRUE(menu->items[2].rightAligned);
}

TEST(RcParserImages, FilesComeThroughTheLoader)
{
    const ResourceStore store = Parsed("Logo BITMAP \"logo.bmp\"\nApp_Icon ICON MOVEABLE app.ico\n");
    ASSERT_TRUE(store.errors().empty()) << store.errors().front();
    EXPECT_EQ(requestedFiles, (std::vector<std::string>{"logo.bmp", "app.ico"}));
    const Image* logo = store.bitmap("LOGO");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pixels, (std::vector<std::uint32_t>{0x302010}));
    const Image* icon = store.icon("app_icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixels, (std::vector<std::uint32_t>{0xFFFFFF}));
    EXPECT_EQ(store.bitmap("app_icon"), nullptr);   // bitmaps and icons are looked up apart
    EXPECT_EQ(store.dialog("logo"), nullptr);
}

// A broken resource between two good ones: one error at its line, the good ones kept.
struct BrokenCase {
    const char* what;
    const char* resource;   // starts on the script's line 4
    int line;
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.what; }

class RcParserErrorTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(RcParserErrorTest, ErrorNamesItsLineAndTheOtherResourcesStay)
{
    const BrokenCase& c = GetParam();
    const std::string script = std::string("BEFORE DIALOG 0, 0, 10, 10\nBEGIN\nEND\n") + c.resource
        + "\nAFTER MENU\nBEGIN\n    MENUITEM \"x\", 1\nEND\n";
    const ResourceStore store = Parsed(script);
    ASSERT_EQ(store.errors().size(), 1u) << (store.errors().empty() ? "" : store.errors()[1]);
    const std::string prefix = "wexo.rc:" + std::to_string(c.line) + ": ";
    EXPECT_EQ(store.errors()[0].substr(0, prefix.size()), prefix) << store.errors()[0];
    EXPECT_GT(store.errors()[0].size(), prefix.size());
    EXPECT_NE(store.dialog("BEFORE"), nullptr);
    EXPECT_NE(store.menu("AFTER"), nullptr);
    EXPECT_EQ(store.dialog("BROKEN"), nullptr);
    EXPECT_EQ(store.menu("BROKEN"), nullptr);
    EXPECT_EQ(store.bitmap("BROKEN"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Broken, RcParserErrorTest,
    ::testing::Values(
        BrokenCase{"unknown_style", "BROKEN DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | WS_BOGUS\nBEGIN\nEND", 5},
        BrokenCase{"unknown_control", "BROKEN DIALOG 0, 0, 10, 10\nBEGIN\n    WIDGET 1, 2, 3, 4, 5\nEND", 6},
        BrokenCase{"missing_comma", "BROKEN DIALOG 0, 0, 10, 10\nBEGIN\n    EDITTEXT 1, 2 3, 4, 5\nEND", 6},
        BrokenCase{"open_string", "BROKEN DIALOG 0, 0, 10, 10\nBEGIN\n    LTEXT \"open, 1, 2, 3, 4, 5\nEND", 6},
        BrokenCase{"bad_number", "BROKEN DIALOG 0, 0, 10, 10\nBEGIN\n    EDITTEXT 12x, 2, 3, 4, 5\nEND", 6},
        BrokenCase{"twice", "before DIALOG 0, 0, 10, 10\nBEGIN\nEND", 4},
        BrokenCase{"menu_option", "BROKEN MENU\nBEGIN\n    MENUITEM \"a\", 1, BOLD\nEND", 6},
        BrokenCase{"trailing_comma",
                   "BROKEN MENU\nBEGIN\n    POPUP \"a\"\n    BEGIN\n        MENUITEM \"b\", 2,\n    END\nEND", 9},
        BrokenCase{"missing_file", "BROKEN BITMAP \"missing.bmp\"", 4},
        BrokenCase{"not_a_bitmap", "\n\nBROKEN BITMAP junk.bmp", 6},
        BrokenCase{"unknown_type", "BROKEN FONT \"x.fon\"", 4}),
    [](const auto& broken) { return std::string(broken.param.what); });

TEST(RcParserErrors, LinesCountThroughCommentsAndDirectives)
{
    const ResourceStore store = Parsed("/* one\ntwo\nthree */\n#define X 1\n// five\nA DIALOG 0, 0, 1, 1\nBEGIN\n"
                                       "    EDITTEXT Y, 1, 1, 1, 1\nEND\n");
    ASSERT_EQ(store.errors().size(), 1u);
    EXPECT_EQ(store.errors()[0].substr(0, 10), "wexo.rc:8:") << store.errors()[0];
}

TEST(RcParserErrors, UnterminatedCommentIsReported)
{
    const ResourceStore store = Parsed("A DIALOG 0, 0, 1, 1\nBEGIN\nEND\n/* never\nclosed\n");
    ASSERT_EQ(store.errors().size(), 1u);
    EXPECT_EQ(store.errors()[0].substr(0, 10), "wexo.rc:4:") << store.errors()[0];
    EXPECT_NE(store.dialog("A"), nullptr);
}

TEST(RcParserErrors, ParsingAgainReplacesWhatTheStoreHeld)
{
    ResourceStore store;
    store.load("OLD DIALOG 0, 0, 1, 1\nBEGIN\nEND\nX Y\n", FakeFiles);
    EXPECT_FALSE(store.errors().empty());
    store.load("NEW DIALOG 0, 0, 1, 1\nBEGIN\nEND\n", FakeFiles);
    EXPECT_TRUE(store.errors().empty());
    EXPECT_EQ(store.dialog("OLD"), nullptr);
    EXPECT_NE(store.dialog("NEW"), nullptr);
}

} // namespace
