// Tests of the value controls: slider arithmetic in both orientations, on/off boxes, radio groups and fixed lists.
#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.h"
#include "wcl.h"

namespace {

struct SliderCase {
    const char* what;
    WORD low, high, initial;    // construction
    WORD code, thumb;           // one move
    int position, value;        // afterwards
};

// Rising sliders run low..high left to right; falling ones have their largest value at position 0.
const SliderCase SLIDER_CASES[] = {
    {"rising built at its value", 0, 127, 64, SB_ENDSCROLL, 0, 64, 64},
    {"falling built at its top", 31, 0, 31, SB_ENDSCROLL, 0, 0, 31},
    {"falling line down", 31, 0, 31, SB_LINEDOWN, 0, 1, 30},
    {"falling thumb dropped", 31, 0, 31, SB_THUMBPOSITION, 10, 10, 21},
    {"rising thumb tracked", 0, 99, 0, SB_THUMBTRACK, 42, 42, 42},
    {"rising line up at the top end stays", 0, 127, 0, SB_LINEUP, 0, 0, 0},
    {"falling line up at the top end stays", 31, 0, 31, SB_LINEUP, 0, 0, 31},
    {"line down at the far end stays", 0, 7, 7, SB_LINEDOWN, 0, 7, 7},
    {"page down by a tenth", 0, 127, 10, SB_PAGEDOWN, 0, 22, 22},
    {"page up below zero stops at zero", 0, 127, 5, SB_PAGEUP, 0, 0, 0},
    {"small range pages by one", 0, 7, 6, SB_PAGEDOWN, 0, 7, 7},
    {"small range page up from zero stays", 0, 7, 0, SB_PAGEUP, 0, 0, 0},
    {"thumb beyond the end stops there", 0, 99, 0, SB_THUMBPOSITION, 300, 99, 99},
    {"rising top goes to the far end", 0, 127, 3, SB_TOP, 0, 127, 127},
    {"falling top goes to position 0", 31, 0, 3, SB_TOP, 0, 0, 31},
    {"rising bottom goes to position 0", 0, 127, 90, SB_BOTTOM, 0, 0, 0},
    {"falling bottom goes to the far end", 31, 0, 20, SB_BOTTOM, 0, 31, 0},
    {"end of scrolling changes nothing", 0, 127, 77, SB_ENDSCROLL, 5, 77, 77},
};

} // namespace

TEST_F(DialogTest, Slider_MovesAsEachScrollCodeSays)
{
    WithDialog([](HWND hDlg) {
        for (const SliderCase& c : SLIDER_CASES) {
            Potentiometer slider(hDlg, SLIDER, c.low, c.high, c.initial);
            slider.PotentiometerMove(c.code, c.thumb);
            EXPECT_EQ(slider.current, c.position) << c.what;
            EXPECT_EQ(slider.AskValue(), c.value) << c.what;
            EXPECT_EQ(GetScrollPos(GetDlgItem(hDlg, SLIDER), SB_CTL), c.position) << c.what;
        }
    });
}

TEST_F(DialogTest, Slider_SetValueClampsToItsRange)
{
    WithDialog([](HWND hDlg) {
        Potentiometer rising(hDlg, SLIDER, 0, 127, 0);
        int minimum = -1, maximum = -1;
        GetScrollRange(rising.hScroll, SB_CTL, &minimum, &maximum);
        EXPECT_EQ(minimum, 0);
        EXPECT_EQ(maximum, 127);
        rising.SetValue(200);
        EXPECT_EQ(rising.current, 127);
        EXPECT_EQ(rising.AskValue(), 127);
        rising.SetValue(-3);
        EXPECT_EQ(rising.current, 0);
        EXPECT_EQ(rising.AskValue(), 0);

        Potentiometer falling(hDlg, SLIDER, 31, 0, 31);
        falling.SetValue(21);
        EXPECT_EQ(falling.current, 10);
        falling.SetValue(40);
        EXPECT_EQ(falling.current, 0);
    });
}

TEST_F(DialogTest, Slider_PageStepIsATenthOfTheRange)
{
    WithDialog([](HWND hDlg) {
        const struct {
            WORD high, page;
        } ranges[] = {{127, 12}, {99, 9}, {7, 1}};
        for (const auto& range : ranges) {
            Potentiometer slider(hDlg, SLIDER, 0, range.high, 50 % range.high);
            EXPECT_EQ(slider.PotentiometerPosPageDown() - slider.current, range.page) << range.high;
            EXPECT_EQ(slider.current - slider.PotentiometerPosPageUp(), range.page) << range.high;
        }
    });
}

TEST_F(DialogTest, CheckButton_ObjectStateWinsOverTheControl)
{
    WithDialog([](HWND hDlg) {
        CheckButton box(hDlg, CHECK, 1);
        EXPECT_EQ(Send(hDlg, CHECK, BM_GETCHECK), 1);
        Send(hDlg, CHECK, BM_SETCHECK, 0);   // changed behind the object's back
        box.ToggleCheckButton();
        EXPECT_EQ(box.AskValue(), 0);
        EXPECT_EQ(Send(hDlg, CHECK, BM_GETCHECK), 0);
        box.ToggleCheckButton();
        EXPECT_EQ(box.AskValue(), 1);
        EXPECT_EQ(Send(hDlg, CHECK, BM_GETCHECK), 1);
    });
}

TEST_F(DialogTest, RadioButton_ReportsTheIndexAndChecksOneButton)
{
    WithDialog([](HWND hDlg) {
        RadioButton group(hDlg, RADIO_FIRST, RADIO_LAST, RADIO_FIRST + 2);
        EXPECT_EQ(group.AskValue(), 2);
        group.SelectRadioButton(RADIO_FIRST + 1);
        EXPECT_EQ(group.AskValue(), 1);
        std::vector<LONG> checks;
        for (int id = RADIO_FIRST; id <= RADIO_LAST; ++id)
            checks.push_back(Send(hDlg, id, BM_GETCHECK));
        EXPECT_EQ(checks, (std::vector<LONG>{0, 1, 0}));
    });
}

TEST_F(DialogTest, FixedLists_ShowTheTableInOrderAndSelectByIndex)
{
    static constexpr const char* table[] = {"ZERO", "ONE", "A-TWO", nullptr};
    WithDialog([](HWND hDlg) {
        FixedComboBox combo(hDlg, COMBO, table, 1);
        EXPECT_EQ(Send(hDlg, COMBO, CB_GETCOUNT), 3);
        EXPECT_EQ(combo.AskValue(), 1);
        char text[16] = "";
        Send(hDlg, COMBO, CB_GETLBTEXT, 2, FarPointer(text));
        EXPECT_STREQ(text, "A-TWO");   // no sorting
        combo.SetValue(7);
        EXPECT_EQ(combo.AskValue(), -1);

        FixedListBox list(hDlg, LIST, table, 2);
        EXPECT_EQ(list.AskValue(), 2);
        list.SetValue(0);
        EXPECT_EQ(list.AskValue(), 0);
    });
}

TEST_F(DialogTest, FixedLists_EmptyTheirBoxUnlessTheDialogIsClosing)
{
    static constexpr const char* table[] = {"A", "B", "C", nullptr};
    WithDialog([](HWND hDlg) {
        delete new FixedComboBox(hDlg, COMBO, table, 0);
        delete new FixedListBox(hDlg, LIST, table, 0);
        EXPECT_EQ(Send(hDlg, COMBO, CB_GETCOUNT), 0);
        EXPECT_EQ(Send(hDlg, LIST, LB_GETCOUNT), 0);

        FlushListBoxesAtDelete = 1;
        delete new FixedComboBox(hDlg, COMBO, table, 0);
        delete new FixedListBox(hDlg, LIST, table, 0);
        FlushListBoxesAtDelete = 0;
        EXPECT_EQ(Send(hDlg, COMBO, CB_GETCOUNT), 3);
        EXPECT_EQ(Send(hDlg, LIST, LB_GETCOUNT), 3);
    });
}
