// Tests of the synth-bound controls: what each user action sends to the instrument, and that building sends nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link_fixture.h"
#include "test_dialog.h"
#include "tx81zcls.h"

namespace {

class SynthControlsTest : public LinkTest {
protected:
    void run(const std::function<void(HWND)>& body)
    {
        TestDialog dialog;
        dialog.Run(body);
    }
};

} // namespace

TEST_F(SynthControlsTest, BuildingAndSettingSendNothing)
{
    static constexpr const char* table[] = {"A", "B", nullptr};
    run([](HWND hDlg) {
        MidiPotentiometer slider(hDlg, TestDialog::SLIDER, 31, 0, 31, 39, GROUP_VCED);
        MidiCheckButton box(hDlg, TestDialog::CHECK, 1, 93, GROUP_VCED);
        MidiRadioButton group(hDlg, TestDialog::RADIO_FIRST, TestDialog::RADIO_LAST, TestDialog::RADIO_FIRST, 52,
                              GROUP_VCED);
        MidiFixedComboBox combo(hDlg, TestDialog::COMBO, table, 1, 40, GROUP_VCED);
        slider.SetValue(3);
        box.SetValue(0);
        combo.SetValue(0);
    });
    EXPECT_TRUE(wire().empty());
}

TEST_F(SynthControlsTest, SliderSendsOnEveryNotification)
{
    run([](HWND hDlg) {
        MidiPotentiometer attack(hDlg, TestDialog::SLIDER, 31, 0, 31, 39, GROUP_VCED);
        attack.PotentiometerMove(SB_LINEDOWN, 0);
        attack.PotentiometerMove(SB_ENDSCROLL, 0);
        attack.PotentiometerMove(SB_THUMBTRACK, 10);
        attack.PotentiometerMove(SB_THUMBPOSITION, 10);
    });
    EXPECT_EQ(wire(), (std::vector<std::string>{"F0 43 10 12 27 1E F7", "F0 43 10 12 27 1E F7",
                                                "F0 43 10 12 27 15 F7", "F0 43 10 12 27 15 F7"}));
}

TEST_F(SynthControlsTest, ASliderKeepsItsRecordByteUntilItIsMoved)
{
    struct Case {
        const char* what;
        WORD recorded;                 // the record byte the slider is built from
        std::vector<WORD> moves;       // SB_ codes with the thumb at the end, none for a plain open and close
        WORD set = 0xFFFF;             // a SetValue after the moves, 0xFFFF for none
        unsigned char saved;           // what goes back into the record
    };
    const Case cases[] = {
        {"outside its range, not moved", 200, {}, 0xFFFF, 200},
        {"outside its range, moved", 200, {SB_LINEUP}, 0xFFFF, 98},
        {"outside its range, dropped where it stands", 200, {SB_THUMBPOSITION}, 0xFFFF, 99},
        {"outside its range, only released", 200, {SB_ENDSCROLL}, 0xFFFF, 99},   // its value went out on release
        {"inside its range", 40, {}, 0xFFFF, 40},
        {"moved, then set from a new record", 40, {SB_LINEDOWN}, 150, 150},
    };
    for (const Case& c : cases) {
        unsigned char saved = 0;
        run([&](HWND hDlg) {
            MidiPotentiometer level(hDlg, TestDialog::SLIDER, 0, 99, c.recorded, 3, GROUP_EFFBD);
            for (WORD code : c.moves)
                level.PotentiometerMove(code, 99);
            if (c.set != 0xFFFF)
                level.SetValue(static_cast<short>(c.set));
            saved = static_cast<unsigned char>(level.RecordByte());
        });
        EXPECT_EQ(saved, c.saved) << c.what;
    }
}

TEST_F(SynthControlsTest, BoxesAndGroupsSendTheirNewState)
{
    run([](HWND hDlg) {
        MidiCheckButton box(hDlg, TestDialog::CHECK, 1, 93, GROUP_VCED);
        box.ToggleCheckButton();
        MidiRadioButton group(hDlg, TestDialog::RADIO_FIRST, TestDialog::RADIO_LAST, TestDialog::RADIO_FIRST + 1, 52,
                              GROUP_VCED);
        group.SelectRadioButton(TestDialog::RADIO_FIRST + 1);   // already selected: sent again
        group.SelectRadioButton(TestDialog::RADIO_LAST);
    });
    EXPECT_EQ(wire(),
              (std::vector<std::string>{"F0 43 10 12 5D 00 F7", "F0 43 10 12 34 01 F7", "F0 43 10 12 34 02 F7"}));
}

TEST_F(SynthControlsTest, ComboSendsOnlyOnAChangedSelection)
{
    static constexpr const char* table[] = {"A", "B", "C", nullptr};
    run([](HWND hDlg) {
        MidiFixedComboBox combo(hDlg, TestDialog::COMBO, table, 2, 40, GROUP_VCED);
        for (WORD code : {CBN_SETFOCUS, CBN_DROPDOWN, CBN_KILLFOCUS})
            combo.IsUpdated(code);
        combo.IsUpdated(CBN_SELCHANGE);
    });
    EXPECT_EQ(wire(), (std::vector<std::string>{"F0 43 10 12 28 02 F7"}));
}

TEST_F(SynthControlsTest, ComboWithoutASelectionSendsNothing)
{
    static constexpr const char* table[] = {"A", "B", "C", nullptr};
    run([](HWND hDlg) {
        {
            MidiFixedComboBox combo(hDlg, TestDialog::COMBO, table, 9, 40, GROUP_PCED);   // a value off the list
            combo.IsUpdated(CBN_SELCHANGE);
        }
        Midi2FixedComboBox voice(hDlg, TestDialog::COMBO, table, 200, 1, GROUP_PCED);
        voice.IsUpdated(CBN_SELCHANGE);
        EXPECT_EQ(voice.AskValue(), -1);
    });
    EXPECT_TRUE(wire().empty());
}

TEST_F(SynthControlsTest, WideComboSendsTheIndexInTwoParts)
{
    std::vector<std::string> names;
    std::vector<const char*> table;
    for (int k = 0; k < 160; ++k)
        names.push_back("V" + std::to_string(k));
    for (const std::string& name : names)
        table.push_back(name.c_str());
    table.push_back(nullptr);
    run([&table](HWND hDlg) {
        for (WORD index : {130, 5}) {
            Midi2FixedComboBox voice(hDlg, TestDialog::COMBO, table.data(), index, 1, GROUP_PCED);
            voice.IsUpdated(CBN_SELCHANGE);
        }
    });
    EXPECT_EQ(wire(), (std::vector<std::string>{"F0 43 10 10 01 01 F7", "F0 43 10 10 02 02 F7",
                                                "F0 43 10 10 01 00 F7", "F0 43 10 10 02 05 F7"}));
}

namespace {

struct ReadoutCase {
    const char* name;
    ReadoutForm form;
    int value;
    const char* text;
};

// Each kind of slider at its ends and in its middle, as the instrument's display writes it.
const ReadoutCase readoutCases[] = {
    {"level low", PLAIN_READOUT, 0, "0"},
    {"level middle", PLAIN_READOUT, 50, "50"},
    {"level high", PLAIN_READOUT, 99, "99"},
    {"voice detune low", VOICE_DETUNE_READOUT, 0, "-3"},
    {"voice detune centre", VOICE_DETUNE_READOUT, 3, "0"},
    {"voice detune high", VOICE_DETUNE_READOUT, 6, "+3"},
    {"performance detune low", PERF_DETUNE_READOUT, 0, "-7"},
    {"performance detune centre", PERF_DETUNE_READOUT, 7, "0"},
    {"performance detune high", PERF_DETUNE_READOUT, 14, "+7"},
    {"tune low", TUNE_READOUT, 0, "-64 100/64 c."},
    {"tune centre", TUNE_READOUT, 64, "0 100/64 c."},
    {"tune high", TUNE_READOUT, 127, "63 100/64 c."},
};

class ReadoutText : public ::testing::TestWithParam<ReadoutCase> {};

} // namespace

TEST_P(ReadoutText, ShowsTheValueAsTheDisplayDoesAndReadsItBack)
{
    const ReadoutCase& c = GetParam();
    char text[READOUT_TEXT];
    FormatReadout(c.form, c.value, text);
    EXPECT_STREQ(text, c.text);
    int value = -1000;
    ASSERT_TRUE(ParseReadout(c.form, text, value));
    EXPECT_EQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(Forms, ReadoutText, ::testing::ValuesIn(readoutCases),
                         [](const auto& param) {
                             std::string name = param.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(ReadoutTyping, TakesTheLeadingNumberAndRefusesText)
{
    struct Case {
        ReadoutForm form;
        const char* typed;
        bool number;
        int value;
    };
    const Case cases[] = {
        {PLAIN_READOUT, "  42", true, 42},       {PLAIN_READOUT, "7x", true, 7},
        {PLAIN_READOUT, "+5", true, 5},          {VOICE_DETUNE_READOUT, "-2", true, 1},
        {PERF_DETUNE_READOUT, "+3", true, 10},   {TUNE_READOUT, "-5 100/64 c.", true, 59},
        {PLAIN_READOUT, "99999999999", true, 100000},   // far out of any range, clamped by the slider
        {PLAIN_READOUT, "", false, -1},          {PLAIN_READOUT, "abc", false, -1},
        {PLAIN_READOUT, "-", false, -1},         {TUNE_READOUT, " c.", false, -1},
    };
    for (const Case& c : cases) {
        int value = -1;
        EXPECT_EQ(ParseReadout(c.form, c.typed, value), c.number) << c.typed;
        EXPECT_EQ(value, c.value) << c.typed;
    }
}

TEST_F(SynthControlsTest, ReadoutFollowsEveryMoveAndSetValueWithoutSendingMore)
{
    std::vector<std::string> shown;
    run([&](HWND hDlg) {
        char text[READOUT_TEXT];
        auto readout = [&] {
            GetDlgItemText(hDlg, TestDialog::READOUT, text, sizeof text);
            shown.push_back(text);
        };
        MidiPotentiometer detune(hDlg, TestDialog::SLIDER, 6, 0, 3, 51, GROUP_VCED);   // falling, as on page 1
        detune.ShowIn(TestDialog::READOUT, VOICE_DETUNE_READOUT);
        readout();
        detune.PotentiometerMove(SB_LINEUP, 0);
        readout();
        detune.PotentiometerMove(SB_BOTTOM, 0);
        readout();
        detune.SetValue(6);
        readout();
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "+1", "-3", "+3"}));
    EXPECT_EQ(wire(), (std::vector<std::string>{"F0 43 10 12 33 04 F7", "F0 43 10 12 33 00 F7"}));
}

TEST_F(SynthControlsTest, TypedValueIsOneDroppedThumbAtTheClampedValue)
{
    struct Case {
        WORD low, high;   // the slider as built: falling 99 .. 0 or rising 0 .. 127
        const char* typed;
        UINT message;
        int position;
    };
    const Case cases[] = {
        {99, 0, "45", WM_VSCROLL, 54}, {99, 0, "150", WM_VSCROLL, 0},  {99, 0, "-4", WM_VSCROLL, 99},
        {0, 127, "45", WM_HSCROLL, 45}, {0, 127, "300", WM_HSCROLL, 127},
    };
    run([&](HWND hDlg) {
        for (const Case& c : cases) {
            MidiPotentiometer slider(hDlg, TestDialog::SLIDER, c.low, c.high, 0, 49, GROUP_VCED);
            int value = 0;
            ASSERT_TRUE(ParseReadout(PLAIN_READOUT, c.typed, value));
            UINT message = 0;
            LPARAM lParam = 0;
            slider.MoveMessage(value, message, lParam);
            EXPECT_EQ(message, c.message) << c.typed;
            EXPECT_EQ(LOWORD(lParam), c.position) << c.typed;
            EXPECT_EQ(HIWORD(lParam), slider.hScroll) << c.typed;
        }
    });
}
