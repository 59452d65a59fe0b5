// Controls that send every change the user makes to the synth as one parameter change.
#pragma once
#include "wcl.h"

#include "edit_session.h"
#include "tx81zmid.h"

// Building and SetValue never send; the operations below always do, also
// when the control did not move. A failed send is reported by SendParam.
// Each of them tells the editor's history what changed (ControlChanged).

//
// How a slider's value reads on the instrument's display: the value plus an
// offset (the display centres a detune or the master tune on 0), a "+" before
// a value above the centre where the display writes one, and a unit after it.
//
struct ReadoutForm {
    short offset;       // shown = value + offset
    bool plusSign;      // "+3" above the centre, else "3"
    const char* unit;   // after the number; "" for none
};

// Levels, rates, depths and sensitivities: the value itself, 0..99, 0..31, 0..7 ...
constexpr ReadoutForm PLAIN_READOUT{0, false, ""};
// A voice operator's detune, 0..6, as -3 .. +3.
constexpr ReadoutForm VOICE_DETUNE_READOUT{-3, true, ""};
// A performance instrument's detune, 0..14, as -7 .. +7.
constexpr ReadoutForm PERF_DETUNE_READOUT{-7, true, ""};
// The master tune, 0..127 in steps of 100/64 cent, as -64 .. 63 around 64.
constexpr ReadoutForm TUNE_READOUT{-64, false, " 100/64 c."};

constexpr int READOUT_TEXT = 24;   // room for any readout's text and its terminator

// The text a readout shows for a slider value: "99", "+3", "0", "-64 100/64 c.".
void FormatReadout(const ReadoutForm& form, int value, char (&text)[READOUT_TEXT]);
// The slider value a typed text names: its leading whole number (blanks
// before it and anything after it, such as the unit, are let go) less the
// offset. False, with value untouched, when the text starts with no number.
bool ParseReadout(const ReadoutForm& form, const char* text, int& value);

//
// A slider keeps the record byte it was built or last set from: a byte
// outside its range (a damaged or foreign record) shows at the nearer end but
// goes back into the record as it was (RecordByte) until the musician moves
// the slider, the same rule in every editor.
//
class MidiPotentiometer : public Potentiometer, public MidiParam {
public:
    MidiPotentiometer(WORD Init_hDlg, WORD Init_ident, WORD Init_low, WORD Init_high, WORD Init_value,
                      char Init_paramid, int Init_group)
        : Potentiometer(Init_hDlg, Init_ident, Init_low, Init_high, Init_value), MidiParam(Init_paramid, Init_group),
          recorded(Init_value)
    {
    }
    ~MidiPotentiometer();   // its readout, if any, is let go
    MidiPotentiometer(const MidiPotentiometer&) = delete;
    MidiPotentiometer& operator=(const MidiPotentiometer&) = delete;

    // From now on the edit box readoutId of the slider's dialog shows the
    // slider's value in form, after every move and SetValue, and what the
    // musician types there moves the slider (see ReadoutCommand). Shows the
    // value at once; sends nothing.
    void ShowIn(WORD readoutId, const ReadoutForm& form);
    // Moves the thumb to a value, clamped, and shows it in the readout; sends
    // nothing. The value is the record byte kept from now on.
    void SetValue(short Init_value);
    // What goes back into the record: the byte kept while the slider has not
    // been moved since, the slider's value once it has.
    char RecordByte() const { return moved ? static_cast<char>(AskValue()) : static_cast<char>(recorded); }
    // Every scroll notification shows the value in the readout and sends the
    // slider's value after the move; from then on that value is the record's.
    void PotentiometerMove(WORD mess, WORD pos)
    {
        const WORD before = current;
        const WORD valueBefore = AskValue();
        moved = true;
        Potentiometer::PotentiometerMove(mess, pos);
        ShowReadout();
        SendParam(static_cast<char>(AskValue()));
        ControlChanged(hDlg, {.ident = ident, .kind = StepControl::Slider, .group = GroupId, .param = ParamId,
                              .before = before, .after = current, .valueBefore = valueBefore,
                              .valueAfter = AskValue(), .stepping = mess != SB_THUMBTRACK && mess != SB_THUMBPOSITION});
    }

    // The scroll-bar message that moves this slider to a value as a thumb
    // dropped there would: WM_VSCROLL for a falling (vertical) slider, else
    // WM_HSCROLL, SB_THUMBPOSITION, the value's position and the bar.
    void MoveMessage(int value, UINT& message, LPARAM& lParam);

    // Shows the slider's value in its readout (nothing without one).
    void ShowReadout();

    WORD readout = 0;                      // the readout's control id, 0 for none
    ReadoutForm readoutForm = PLAIN_READOUT;
    char shown[READOUT_TEXT] = "";         // the text the readout was last given

private:
    WORD recorded;        // the record byte the slider was built or set from
    bool moved = false;   // moved by the musician (or the history) since
};

//
// What every dialog with readouts calls first for a WM_COMMAND, with its
// wParam and lParam. A readout's own notifications are its business: when
// it gets the focus its text is selected, so that what is typed replaces
// it; when it loses the focus, a text typed there moves its slider as one dropped
// thumb (one SB_THUMBPOSITION to the dialog, so one parameter change) and
// the readout shows the value as the instrument would; a text that names no
// number is replaced by the value again. While a readout holds typed text
// and the focus, Enter (the command IDOK, or a push button's click, which
// with the focus on the readout came from the keyboard) takes the text in
// the same way and goes no further, and a menu command takes it first and
// then goes on. TRUE when the command was the readout's alone.
//
BOOL ReadoutCommand(HWND hDlg, WPARAM id, LPARAM lParam);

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
