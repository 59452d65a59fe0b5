// Controls that send every change the user makes to the synth as one parameter change.
#pragma once
#include "wcl.h"

#include "edit_session.h"
#include "tx81zmid.h"

// Building and SetValue never send; the operations below always do, also
// when the control did not move. A failed send is reported by SendParam.
// Each of them tells the editor's history what changed (ControlChanged).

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
        const WORD before = current;
        const WORD valueBefore = AskValue();
        Potentiometer::PotentiometerMove(mess, pos);
        SendParam(static_cast<char>(AskValue()));
        ControlChanged(hDlg, {.ident = ident, .kind = StepControl::Slider, .group = GroupId, .param = ParamId,
                              .before = before, .after = current, .valueBefore = valueBefore,
                              .valueAfter = AskValue(), .stepping = mess != SB_THUMBTRACK && mess != SB_THUMBPOSITION});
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
        const WORD before = current;
        CheckButton::ToggleCheckButton();
        SendParam(static_cast<char>(AskValue()));
        ControlChanged(hDlg, {.ident = ident, .kind = StepControl::CheckBox, .group = GroupId, .param = ParamId,
                              .before = before, .after = current, .valueBefore = before, .valueAfter = current});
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
        const WORD before = current;
        const WORD valueBefore = AskValue();
        RadioButton::SelectRadioButton(Init_current);
        SendParam(static_cast<char>(AskValue()));
        ControlChanged(hDlg, {.ident = ident, .kind = StepControl::RadioGroup, .group = GroupId, .param = ParamId,
                              .before = before, .after = current, .valueBefore = valueBefore,
                              .valueAfter = AskValue()});
    }
};

class MidiFixedComboBox : public FixedComboBox, public MidiParam {
public:
    MidiFixedComboBox(WORD Init_hDlg, WORD Init_ident, StringTable strings, WORD Init_index, char Init_paramid,
                      int Init_group)
        : FixedComboBox(Init_hDlg, Init_ident, strings, Init_index), MidiParam(Init_paramid, Init_group),
          line(AskValue())
    {
    }
    // Shows a line of a new record; sends nothing.
    void SetValue(WORD Init_index)
    {
        FixedComboBox::SetValue(Init_index);
        line = AskValue();
    }
    // The page corrects the musician's choice before it goes out (too many
    // notes): the change still counts from the line shown before the choice.
    void CorrectValue(WORD Init_index) { FixedComboBox::SetValue(Init_index); }
    // Sends the selected line only on a changed selection (CBN_SELCHANGE);
    // a box left without a selection sends nothing.
    void IsUpdated(WORD NotifiCode)
    {
        if (NotifiCode != CBN_SELCHANGE)
            return;
        const short v = AskValue();
        if (v >= 0)
            SendParam(static_cast<char>(v));
        Chosen(v, false);
    }

protected:
    // The history hears of the line chosen; the line before it is the one kept here.
    void Chosen(short chosen, bool split)
    {
        const short before = line;
        line = chosen;
        if (chosen < 0)
            return;
        ControlChanged(hDlg, {.ident = ident, .kind = StepControl::List, .group = GroupId, .param = ParamId,
                              .split = split, .before = static_cast<WORD>(before),
                              .after = static_cast<WORD>(chosen), .valueBefore = static_cast<WORD>(before),
                              .valueAfter = static_cast<WORD>(chosen)});
    }

private:
    short line;   // the line shown last, -1 for none: a choice's line before it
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
        if (v >= 0)
            SendParam(static_cast<char>(v >> 7), static_cast<char>(v & 0x7F));
        Chosen(v, true);
    }
};
