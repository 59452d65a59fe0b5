// Tests of the synth-bound controls: what each user action sends to the instrument, and that building sends nothing.
#include <gtest/gtest.h>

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
