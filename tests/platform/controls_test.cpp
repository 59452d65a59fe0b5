// Tests of the built-in controls of a dialog: what the program's messages do and which notifications user input gives.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "headless_backend.h"
#include "input.h"
#include "resources.h"
#include "user.h"
#include "window_manager.h"

namespace {

constexpr int PLAIN_CHECK = 101, AUTO_CHECK = 102, RADIO_ONE = 103, RADIO_TWO = 104, RADIO_THREE = 105, PUSH = 106;
constexpr int EDIT_A = 110, EDIT_B = 111;
constexpr int LIST = 120, SORTED_LIST = 121, QUIET_LIST = 122, COLUMNS_LIST = 123;
constexpr int COMBO = 130, SORTED_COMBO = 131;
constexpr int HORIZONTAL_BAR = 140, VERTICAL_BAR = 141;

constexpr const char* SCRIPT = R"rc(
CONTROLS DIALOG 0, 0, 200, 170
BEGIN
    CHECKBOX "Plain", 101, 5, 5, 50, 10
    AUTOCHECKBOX "Auto", 102, 5, 15, 50, 10
    RADIOBUTTON "One", 103, 5, 25, 50, 10
    RADIOBUTTON "Two", 104, 5, 35, 50, 10
    RADIOBUTTON "Three", 105, 5, 45, 50, 10
    PUSHBUTTON "Push", 106, 5, 55, 50, 14
    EDITTEXT 110, 60, 5, 60, 12
    EDITTEXT 111, 60, 20, 60, 12
    LISTBOX 120, 60, 40, 60, 40
    LISTBOX 121, 60, 80, 60, 40, LBS_SORT
    LISTBOX 122, 60, 120, 60, 40, NOT LBS_NOTIFY
    LISTBOX 123, 5, 80, 50, 40, LBS_USETABSTOPS
    COMBOBOX 130, 130, 5, 60, 60, CBS_DROPDOWNLIST
    COMBOBOX 131, 130, 20, 60, 60, CBS_DROPDOWNLIST | CBS_SORT
    SCROLLBAR 140, 130, 40, 60, 10
    SCROLLBAR 141, 130, 50, 10, 60, SBS_VERT | WS_TABSTOP
END
)rc";

// A message the dialog procedure got from its controls.
struct Note {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Note&) const = default;
};

void PrintTo(const Note& note, std::ostream* out)
{
    *out << "{message 0x" << std::hex << note.message << ", wParam 0x" << note.wParam << ", low 0x"
         << LOWORD(note.lParam) << ", high 0x" << HIWORD(note.lParam) << std::dec << "}";
}

std::vector<Note> notes;
HWND dialog = 0;

BOOL ControlsProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        dialog = hDlg;
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDCANCEL) {
            EndDialog(hDlg, IDCANCEL);
            return TRUE;
        }
        notes.push_back({msg, wParam, lParam});
        return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
        notes.push_back({msg, wParam, lParam});
        return TRUE;
    default:
        return FALSE;
    }
}

HWND Item(int id) { return GetDlgItem(dialog, id); }

// WM_COMMAND as a control of the dialog sends it.
Note Command(int id, WORD code)
{
    return {WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(Item(id), code)};
}

std::vector<Note> TakeNotes()
{
    std::vector<Note> taken;
    taken.swap(notes);
    return taken;
}

std::string LineOf(int id, UINT getText, int line)
{
    char buffer[64] = "";
    SendDlgItemMessage(dialog, id, getText, static_cast<WPARAM>(line), buffer);
    return buffer;
}

std::string TextOf(int id)
{
    char buffer[64] = "";
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WindowManager::instance().reset();
        TheHeadlessBackend().clearInput();
        notes.clear();
        dialog = 0;
        store_.load(SCRIPT, nullptr);
        ASSERT_TRUE(store_.errors().empty()) << store_.errors().front();
        UseResources(&store_);
    }

    void TearDown() override
    {
        UseResources(nullptr);
        TheHeadlessBackend().clearInput();
        WindowManager::instance().reset();
    }

    // Runs the dialog; each step runs inside its loop once the input of the step before has been dispatched.
    static void Run(std::vector<std::function<void()>> steps)
    {
        steps.insert(steps.begin(), [] { TakeNotes(); });   // what the dialog's start gave
        std::size_t ran = 0;
        for (auto& step : steps)
            TheHeadlessBackend().queueInput([&ran, step = std::move(step)] {
                step();
                ++ran;
            });
        EXPECT_EQ(DialogBox(0, "CONTROLS", 0, ControlsProc), IDCANCEL);
        EXPECT_EQ(ran, steps.size()) << "the dialog ended before its last step";
    }

    ResourceStore store_;
};

//
// Buttons.
//
struct ClickCase {
    const char* name;
    int id;
    int checkAfterOneClick;
    int checkAfterTwoClicks;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class ButtonClickTest : public ControlsTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickTest, ClickNotifiesAndTogglesOnlyAnAutomaticBox)
{
    const ClickCase& c = GetParam();
    Run({
        [&] { UserClick(Item(c.id)); },
        [&] {
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(c.id, BN_CLICKED)}));
            EXPECT_EQ(IsDlgButtonChecked(dialog, c.id), static_cast<UINT>(c.checkAfterOneClick));
            EXPECT_EQ(GetFocus(), Item(c.id));
            UserClick(Item(c.id));
        },
        [&] {
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(c.id, BN_CLICKED)}));
            EXPECT_EQ(IsDlgButtonChecked(dialog, c.id), static_cast<UINT>(c.checkAfterTwoClicks));
        },
    });
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonClickTest,
                         ::testing::Values(ClickCase{"PlainCheckBox", PLAIN_CHECK, 0, 0},
                                           ClickCase{"AutomaticCheckBox", AUTO_CHECK, 1, 0},
                                           ClickCase{"RadioButton", RADIO_ONE, 0, 0},
                                           ClickCase{"PushButton", PUSH, 0, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ControlsTest, ProgramSetsChecksWithoutNotifications)
{
    Run({[] {
        SendDlgItemMessage(dialog, PLAIN_CHECK, BM_SETCHECK, 1, 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, PLAIN_CHECK, BM_GETCHECK, 0, 0), 1);
        CheckRadioButton(dialog, RADIO_ONE, RADIO_THREE, RADIO_TWO);
        EXPECT_EQ(IsDlgButtonChecked(dialog, RADIO_ONE), 0u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, RADIO_TWO), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, RADIO_THREE), 0u);
        CheckRadioButton(dialog, RADIO_ONE, RADIO_THREE, RADIO_THREE);
        EXPECT_EQ(IsDlgButtonChecked(dialog, RADIO_TWO), 0u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, RADIO_THREE), 1u);
        EXPECT_TRUE(TakeNotes().empty());
    }});
}

TEST_F(ControlsTest, DisabledButtonIgnoresClicks)
{
    Run({
        [] {
            EnableWindow(Item(AUTO_CHECK), FALSE);
            UserClick(Item(AUTO_CHECK));
        },
        [] {
            EXPECT_TRUE(TakeNotes().empty());
            EXPECT_EQ(IsDlgButtonChecked(dialog, AUTO_CHECK), 0u);
        },
    });
}

//
// Scroll bars.
//
struct ScrollCase {
    const char* name;
    int id;
    UINT message;
    WPARAM code;
};

void PrintTo(const ScrollCase& c, std::ostream* out) { *out << c.name; }

class ScrollBarTest : public ControlsTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollBarTest, UserActionIsReportedAndTheThumbStays)
{
    const ScrollCase& c = GetParam();
    Run({
        [&] {
            SetScrollRange(Item(c.id), SB_CTL, 0, 99, FALSE);
            SetScrollPos(Item(c.id), SB_CTL, 10, TRUE);
            UserScroll(Item(c.id), c.code, 37);
        },
        [&] {
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{{c.message, c.code, MAKELONG(37, Item(c.id))}}));
            EXPECT_EQ(GetScrollPos(Item(c.id), SB_CTL), 10);
        },
    });
}

INSTANTIATE_TEST_SUITE_P(Bars, ScrollBarTest,
                         ::testing::Values(ScrollCase{"HorizontalThumbTrack", HORIZONTAL_BAR, WM_HSCROLL, SB_THUMBTRACK},
                                           ScrollCase{"HorizontalLineDown", HORIZONTAL_BAR, WM_HSCROLL, SB_LINEDOWN},
                                           ScrollCase{"VerticalThumbPosition", VERTICAL_BAR, WM_VSCROLL, SB_THUMBPOSITION},
                                           ScrollCase{"VerticalEndScroll", VERTICAL_BAR, WM_VSCROLL, SB_ENDSCROLL}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ControlsTest, ScrollPositionIsKeptInItsRange)
{
    Run({[] {
        const HWND bar = Item(HORIZONTAL_BAR);
        SetScrollRange(bar, SB_CTL, 1, 8, FALSE);
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, 5, TRUE), 1);   // the previous position, moved into the range
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, 20, TRUE), 5);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 8);
        SetScrollRange(bar, SB_CTL, 0, 4, FALSE);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4);
        int low = -1, high = -1;
        GetScrollRange(bar, SB_CTL, &low, &high);
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 4);
        EXPECT_TRUE(TakeNotes().empty());
    }});
}

// The keys of a slider and the wheel, each as the scroll codes a click on
// an arrow gives: up and right are more on either orientation.
struct SliderInputCase {
    const char* name;
    int id;
    std::function<void(HWND)> input;
    std::vector<WPARAM> codes;   // to the dialog, in order
};

void PrintTo(const SliderInputCase& c, std::ostream* out) { *out << c.name; }

// A key pressed count times (held: the later ones are its repeats), then let go.
std::function<void(HWND)> Key(WPARAM key, int count = 1)
{
    return [key, count](HWND bar) {
        for (int k = 0; k < count; ++k)
            EXPECT_TRUE(UserSliderKey(bar, key, true));
        EXPECT_TRUE(UserSliderKey(bar, key, false));
    };
}

std::function<void(HWND)> Wheel(int notches)
{
    return [notches](HWND bar) { UserWheel(bar, notches); };
}

class SliderInputTest : public ControlsTest, public ::testing::WithParamInterface<SliderInputCase> {};

TEST_P(SliderInputTest, MovesTheSliderAsTheMouseWouldAndTheThumbStays)
{
    const SliderInputCase& c = GetParam();
    Run({
        [&] {
            SetScrollRange(Item(c.id), SB_CTL, 0, 99, FALSE);
            SetScrollPos(Item(c.id), SB_CTL, 10, TRUE);
            c.input(Item(c.id));
        },
        [&] {
            const UINT message = c.id == VERTICAL_BAR ? WM_VSCROLL : WM_HSCROLL;
            std::vector<Note> expected;
            for (WPARAM code : c.codes)
                expected.push_back({message, code, MAKELONG(0, Item(c.id))});
            EXPECT_EQ(TakeNotes(), expected);
            EXPECT_EQ(GetScrollPos(Item(c.id), SB_CTL), 10);
        },
    });
}

INSTANTIATE_TEST_SUITE_P(
    Bars, SliderInputTest,
    ::testing::Values(
        SliderInputCase{"HorizontalRightRaises", HORIZONTAL_BAR, Key(VK_RIGHT), {SB_LINEDOWN, SB_ENDSCROLL}},
        SliderInputCase{"HorizontalUpRaises", HORIZONTAL_BAR, Key(VK_UP), {SB_LINEDOWN, SB_ENDSCROLL}},
        SliderInputCase{"HorizontalDownLowers", HORIZONTAL_BAR, Key(VK_DOWN), {SB_LINEUP, SB_ENDSCROLL}},
        SliderInputCase{"HorizontalPageUpRaises", HORIZONTAL_BAR, Key(VK_PRIOR), {SB_PAGEDOWN, SB_ENDSCROLL}},
        SliderInputCase{"HorizontalHomeIsTheLowEnd", HORIZONTAL_BAR, Key(VK_HOME), {SB_BOTTOM, SB_ENDSCROLL}},
        SliderInputCase{"VerticalUpRaises", VERTICAL_BAR, Key(VK_UP), {SB_LINEUP, SB_ENDSCROLL}},
        SliderInputCase{"VerticalLeftLowers", VERTICAL_BAR, Key(VK_LEFT), {SB_LINEDOWN, SB_ENDSCROLL}},
        SliderInputCase{"VerticalPageDownLowers", VERTICAL_BAR, Key(VK_NEXT), {SB_PAGEDOWN, SB_ENDSCROLL}},
        SliderInputCase{"VerticalEndIsTheHighEnd", VERTICAL_BAR, Key(VK_END), {SB_TOP, SB_ENDSCROLL}},
        SliderInputCase{"HeldKeyStepsAtEachRepeatAndEndsOnce", VERTICAL_BAR, Key(VK_DOWN, 3),
                        {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}},
        SliderInputCase{"HorizontalWheelUpRaises", HORIZONTAL_BAR, Wheel(1), {SB_LINEDOWN, SB_ENDSCROLL}},
        SliderInputCase{"VerticalWheelUpRaises", VERTICAL_BAR, Wheel(1), {SB_LINEUP, SB_ENDSCROLL}},
        SliderInputCase{"WheelDownTwoNotchesIsOneRun", HORIZONTAL_BAR, Wheel(-2), {SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ControlsTest, OnlySliderKeysOnScrollBarsAreTaken)
{
    Run({[] {
        EXPECT_FALSE(UserSliderKey(Item(HORIZONTAL_BAR), VK_TAB, true));
        EXPECT_FALSE(UserSliderKey(Item(COMBO), VK_UP, true));
        EXPECT_TRUE(UserSliderKey(Item(HORIZONTAL_BAR), VK_UP, false));   // a release never pressed: nothing
    }, [] { EXPECT_TRUE(TakeNotes().empty()); }});
}

TEST_F(ControlsTest, ClickOnASliderTabReachesGivesItTheFocus)
{
    Run({
        [] { UserScroll(Item(HORIZONTAL_BAR), SB_LINEDOWN, 0); },
        [] {
            EXPECT_NE(GetFocus(), Item(HORIZONTAL_BAR)) << "not a tab stop";
            UserScroll(Item(VERTICAL_BAR), SB_LINEDOWN, 0);
        },
        [] { EXPECT_EQ(GetFocus(), Item(VERTICAL_BAR)); },
    });
}

//
// Edit boxes.
//
TEST_F(ControlsTest, EditNotifiesEveryChangeOfItsTextAlsoFromTheProgram)
{
    Run({
        [] {
            SetDlgItemText(dialog, EDIT_A, "abc");
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(EDIT_A, EN_CHANGE)}));
            EXPECT_EQ(TextOf(EDIT_A), "abc");
            SetFocus(Item(EDIT_A));
            TakeNotes();
            UserType(Item(EDIT_A), "hello");
        },
        [] {
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(EDIT_A, EN_CHANGE)}));
            EXPECT_EQ(TextOf(EDIT_A), "hello");
            char small[3];
            EXPECT_EQ(GetDlgItemText(dialog, EDIT_A, small, sizeof small), 2);
            EXPECT_STREQ(small, "he");
        },
    });
}

TEST_F(ControlsTest, EditReportsFocusComingAndGoing)
{
    Run({
        [] { UserFocus(Item(EDIT_A)); },
        [] {
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(EDIT_A, EN_SETFOCUS)}));
            EXPECT_EQ(GetFocus(), Item(EDIT_A));
            UserFocus(Item(EDIT_B));
        },
        [] {
            EXPECT_EQ(TakeNotes(),
                      (std::vector<Note>{Command(EDIT_A, EN_KILLFOCUS), Command(EDIT_B, EN_SETFOCUS)}));
            EXPECT_EQ(SetFocus(Item(PUSH)), Item(EDIT_B));   // the window that had the focus
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(EDIT_B, EN_KILLFOCUS)}));
        },
    });
}

TEST_F(ControlsTest, EditRefusesTypingBeyondItsLimit)
{
    Run({
        [] {
            SendDlgItemMessage(dialog, EDIT_A, EM_LIMITTEXT, 3, 0);
            UserType(Item(EDIT_A), "abcd");
        },
        [] {
            EXPECT_TRUE(TakeNotes().empty());
            EXPECT_EQ(TextOf(EDIT_A), "");
            UserType(Item(EDIT_A), "abc");
        },
        [] {
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(EDIT_A, EN_CHANGE)}));
            EXPECT_EQ(TextOf(EDIT_A), "abc");
        },
    });
}

TEST_F(ControlsTest, EditNumbersReadBackOnlyWhenTheWholeTextIsOne)
{
    Run({[] {
        SetDlgItemInt(dialog, EDIT_A, static_cast<UINT>(-12), TRUE);
        EXPECT_EQ(TextOf(EDIT_A), "-12");
        EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(EDIT_A, EN_CHANGE)}));
        struct Case {
            const char* text;
            BOOL isSigned;
            BOOL translated;
            int value;
        };
        for (const Case& c : {Case{"-12", TRUE, TRUE, -12}, Case{"330", FALSE, TRUE, 330}, Case{"-1", FALSE, FALSE, 0},
                              Case{"12a", TRUE, FALSE, 0}, Case{"", TRUE, FALSE, 0}}) {
            SetDlgItemText(dialog, EDIT_A, c.text);
            BOOL translated = -1;
            const UINT value = GetDlgItemInt(dialog, EDIT_A, &translated, c.isSigned);
            EXPECT_EQ(translated, c.translated) << c.text;
            EXPECT_EQ(static_cast<int>(static_cast<short>(value)), c.value) << c.text;
        }
    }});
}

//
// List and combo boxes: the same rules under different message numbers.
//
struct LineBox {
    const char* kind;
    int id;
    int sortedId;
    UINT add, remove, reset, setSelection, getSelection, getText, count;
    LONG error;
};

constexpr LineBox listBox{"list", LIST, SORTED_LIST, LB_ADDSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                          LB_SETCURSEL, LB_GETCURSEL, LB_GETTEXT, LB_GETCOUNT, LB_ERR};
constexpr LineBox comboBox{"combo", COMBO, SORTED_COMBO, CB_ADDSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                           CB_SETCURSEL, CB_GETCURSEL, CB_GETLBTEXT, CB_GETCOUNT, CB_ERR};

void PrintTo(const LineBox& box, std::ostream* out) { *out << box.kind << " box"; }

class LineBoxTest : public ControlsTest, public ::testing::WithParamInterface<LineBox> {
protected:
    static LONG Send(int id, UINT msg, WPARAM wParam = 0, const char* text = nullptr)
    {
        return SendDlgItemMessage(dialog, id, msg, wParam, text);
    }
};

TEST_P(LineBoxTest, LinesAreAppendedSelectedAndDeletedWithoutNotifications)
{
    const LineBox& b = GetParam();
    Run({[&] {
        EXPECT_EQ(Send(b.id, b.add, 0, "b"), 0);
        EXPECT_EQ(Send(b.id, b.add, 0, "a"), 1);   // appended: no sorting asked for
        EXPECT_EQ(Send(b.id, b.add, 0, "c"), 2);
        EXPECT_EQ(Send(b.id, b.count), 3);
        EXPECT_EQ(LineOf(b.id, b.getText, 1), "a");
        EXPECT_EQ(Send(b.id, b.getText, 3), b.error);
        EXPECT_EQ(Send(b.id, b.getSelection), -1);

        EXPECT_EQ(Send(b.id, b.setSelection, 2), 2);
        EXPECT_EQ(Send(b.id, b.getSelection), 2);
        EXPECT_EQ(Send(b.id, b.setSelection, 7), b.error);
        EXPECT_EQ(Send(b.id, b.getSelection), -1);

        EXPECT_EQ(Send(b.id, b.remove, 0), 2);   // the count left
        EXPECT_EQ(Send(b.id, b.remove, 5), -1);
        EXPECT_EQ(LineOf(b.id, b.getText, 0), "a");
        Send(b.id, b.reset);
        EXPECT_EQ(Send(b.id, b.count), 0);
        EXPECT_TRUE(TakeNotes().empty());
    }});
}

TEST_P(LineBoxTest, SortedBoxKeepsItsLinesInOrder)
{
    const LineBox& b = GetParam();
    Run({[&] {
        EXPECT_EQ(Send(b.sortedId, b.add, 0, "b"), 0);
        EXPECT_EQ(Send(b.sortedId, b.add, 0, "a"), 0);
        EXPECT_EQ(Send(b.sortedId, b.add, 0, "C"), 2);
        EXPECT_EQ(LineOf(b.sortedId, b.getText, 0), "a");
        EXPECT_EQ(LineOf(b.sortedId, b.getText, 1), "b");
        EXPECT_EQ(LineOf(b.sortedId, b.getText, 2), "C");
    }});
}

TEST_P(LineBoxTest, SelectionFollowsDeletionOfTheLinesBefore)
{
    const LineBox& b = GetParam();
    Run({[&] {
        for (const char* line : {"a", "b", "c"})
            Send(b.id, b.add, 0, line);
        Send(b.id, b.setSelection, 2);
        Send(b.id, b.remove, 0);
        EXPECT_EQ(Send(b.id, b.getSelection), 1);
        Send(b.id, b.remove, 1);
        EXPECT_EQ(Send(b.id, b.getSelection), -1);
    }});
}

INSTANTIATE_TEST_SUITE_P(Boxes, LineBoxTest, ::testing::Values(listBox, comboBox),
                         [](const auto& box) { return std::string(box.param.kind); });

void AddLines(int id, UINT add)
{
    for (const char* line : {"zero", "one", "two"})
        SendDlgItemMessage(dialog, id, add, 0, line);
}

TEST_F(ControlsTest, ListBoxReportsTheUsersChoiceAndDoubleClick)
{
    Run({
        [] {
            AddLines(LIST, LB_ADDSTRING);
            AddLines(QUIET_LIST, LB_ADDSTRING);
            UserSelect(Item(LIST), 1, false);
        },
        [] {
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(LIST, LBN_SETFOCUS), Command(LIST, LBN_SELCHANGE)}));
            EXPECT_EQ(SendDlgItemMessage(dialog, LIST, LB_GETCURSEL, 0, 0), 1);
            UserSelect(Item(LIST), 2, true);
        },
        [] {
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(LIST, LBN_SELCHANGE), Command(LIST, LBN_DBLCLK)}));
            EXPECT_EQ(SendDlgItemMessage(dialog, LIST, LB_GETCURSEL, 0, 0), 2);
            UserSelect(Item(QUIET_LIST), 0, true);
        },
        [] {
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(LIST, LBN_KILLFOCUS)}));   // no LBS_NOTIFY
            EXPECT_EQ(SendDlgItemMessage(dialog, QUIET_LIST, LB_GETCURSEL, 0, 0), 0);
        },
    });
}

TEST_F(ControlsTest, OnlyAListWithTabStopsTakesThem)
{
    Run({[] {
        const int stops[] = {40, 72, 100};
        EXPECT_EQ(SendDlgItemMessage(dialog, COLUMNS_LIST, LB_SETTABSTOPS, 3, FarPointer(stops)), TRUE);
        EXPECT_EQ(WindowManager::instance().find(Item(COLUMNS_LIST))->list.tabStops, (std::vector<int>{40, 72, 100}));
        EXPECT_EQ(SendDlgItemMessage(dialog, COLUMNS_LIST, LB_SETTABSTOPS, 0, 0), TRUE);
        EXPECT_TRUE(WindowManager::instance().find(Item(COLUMNS_LIST))->list.tabStops.empty()) << "none: the default stops";
        EXPECT_EQ(SendDlgItemMessage(dialog, LIST, LB_SETTABSTOPS, 3, FarPointer(stops)), FALSE);
        EXPECT_TRUE(WindowManager::instance().find(Item(LIST))->list.tabStops.empty());
        SendDlgItemMessage(dialog, COLUMNS_LIST, LB_ADDSTRING, 0, "name\tALG 5");
        EXPECT_EQ(LineOf(COLUMNS_LIST, LB_GETTEXT, 0), "name\tALG 5") << "the line keeps its tabs";
    }});
}

TEST_F(ControlsTest, ComboBoxReportsFocusListAndTheUsersChoiceOnly)
{
    Run({
        [] {
            AddLines(COMBO, CB_ADDSTRING);
            SendDlgItemMessage(dialog, COMBO, CB_SETCURSEL, 0, 0);
            EXPECT_TRUE(TakeNotes().empty());
            UserDropDown(Item(COMBO), true);
        },
        [] {
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(COMBO, CBN_SETFOCUS), Command(COMBO, CBN_DROPDOWN)}));
            UserSelect(Item(COMBO), 2, false);
            UserDropDown(Item(COMBO), false);
        },
        [] {
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(COMBO, CBN_SELCHANGE), Command(COMBO, CBN_CLOSEUP)}));
            EXPECT_EQ(SendDlgItemMessage(dialog, COMBO, CB_GETCURSEL, 0, 0), 2);
            EXPECT_EQ(TextOf(COMBO), "two");   // a drop-down list shows its selected line
            UserFocus(Item(EDIT_A));
        },
        [] {
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(COMBO, CBN_KILLFOCUS), Command(EDIT_A, EN_SETFOCUS)}));
        },
    });
}

TEST_F(ControlsTest, WheelTurnsOnlyTheComboBoxWithTheFocus)
{
    Run({
        [] {
            AddLines(COMBO, CB_ADDSTRING);
            SendDlgItemMessage(dialog, COMBO, CB_SETCURSEL, 1, 0);
            UserWheel(Item(COMBO), 1);
        },
        [] {
            EXPECT_TRUE(TakeNotes().empty());
            EXPECT_EQ(SendDlgItemMessage(dialog, COMBO, CB_GETCURSEL, 0, 0), 1);
            UserFocus(Item(COMBO));
        },
        [] {
            TakeNotes();
            UserWheel(Item(COMBO), -1);   // down: the line below
        },
        [] {
            EXPECT_EQ(TakeNotes(), (std::vector<Note>{Command(COMBO, CBN_SELCHANGE)}));
            EXPECT_EQ(SendDlgItemMessage(dialog, COMBO, CB_GETCURSEL, 0, 0), 2);
            UserWheel(Item(COMBO), -5);   // held at the last line
        },
        [] {
            EXPECT_TRUE(TakeNotes().empty());
            EXPECT_EQ(SendDlgItemMessage(dialog, COMBO, CB_GETCURSEL, 0, 0), 2);
        },
    });
}

} // namespace
