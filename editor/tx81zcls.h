// Controls that send every change the user makes to the synth as one parameter change.
#pragma once
#include "wcl.h"

#include "tx81zmid.h"

// Building and SetValue never send; the operations below always do, also
// when the control did not move. A failed send is reported by SendParam.

class MidiPotentiometer : public Potentiometer, public MidiParam {
public:
    MidiPotentiometer(WORD Init_hDlg, WORD Init_ident, WORD Init_low, WORD Init_high, WORD Init_value,
                      char Init_paramid, int Init_group)
        : Potentiometer(Init_hDlg, Init_ident, Init_low, Init_high, Init_value), MidiParam(Init_paramid, Init_group)
    {
    }
    // Every scroll notification sends the slider's value after the move.
    void PotentiometerMove(WORD mess, WORD pos)
    {
        Potentiometer::PotentiometerMove(mess, pos);
        SendParam(static_cast<char>(AskValue()));
    }
};

class MidiCheckButton : public CheckButton, public MidiParam {
public:
    MidiCheckButton(WORD Init_hDlg, WORD Init_ident, WORD Init_value, char Init_paramid, int Init_group)
        : CheckButton(Init_hDlg, Init_ident, Init_value), MidiParam(Init_paramid, Init_group)
    {
    }
    void ToggleCheckButton()
    {
        CheckButton::ToggleCheckButton();
        SendParam(static_cast<char>(AskValue()));
    }
};

class MidiRadioButton : public RadioButton, public MidiParam {
public:
    MidiRadioButton(WORD Init_hDlg, WORD Init_from, WORD Init_to, WORD Init_current, char Init_paramid, int Init_group)
        : RadioButton(Init_hDlg, Init_from, Init_to, Init_current), MidiParam(Init_paramid, Init_group)
    {
    }
    // Sends the group index, also when the button was already selected.
    void SelectRadioButton(WORD Init_current)
    {
        RadioButton::SelectRadioButton(Init_current);
        SendParam(static_cast<char>(AskValue()));
    }
};

class MidiFixedComboBox : public FixedComboBox, public MidiParam {
public:
    MidiFixedComboBox(WORD Init_hDlg, WORD Init_ident, StringTable strings, WORD Init_index, char Init_paramid,
                      int Init_group)
        : FixedComboBox(Init_hDlg, Init_ident, strings, Init_index), MidiParam(Init_paramid, Init_group)
    {
    }
    // Sends the selected line only on a changed selection (CBN_SELCHANGE);
    // a box left without a selection sends nothing.
    void IsUpdated(WORD NotifiCode)
    {
        if (NotifiCode != CBN_SELCHANGE)
            return;
        const short v = AskValue();
        if (v >= 0)
            SendParam(static_cast<char>(v));
    }
};

// A choice of more lines than one 7-bit value holds: the index goes out as
// its high part to ParamId and its low seven bits to ParamId + 1.
class Midi2FixedComboBox : public MidiFixedComboBox {
public:
    using MidiFixedComboBox::MidiFixedComboBox;
    void IsUpdated(WORD NotifiCode)
    {
        if (NotifiCode != CBN_SELCHANGE)
            return;
        const short v = AskValue();
        if (v < 0)
            return;
        SendParam(static_cast<char>(v >> 7), static_cast<char>(v & 0x7F));
    }
};
