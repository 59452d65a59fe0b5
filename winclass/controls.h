// Value controls of the dialogs: the common base, the slider, the on/off box and the radio group.
#pragma once
#include "user.h"

// One dialog control and the state the object keeps for it.
class WinControl {
public:
    HWND hDlg = 0;      // the dialog that holds the control
    WORD current = 0;   // slider position, on/off state or selected button id
    WORD ident = 0;     // the control id; of a radio group its first button
};

//
// A scroll bar used as a value slider. Position 0 stands for min_value and
// position highest for max_value: a rising slider (max_value > min_value)
// has value = min_value + position, a falling one value = min_value -
// position. Positions outside 0..highest are clamped to the nearer end.
//
class Potentiometer : public WinControl {
public:
    Potentiometer(WORD Init_hDlg, WORD Init_ident, WORD Init_low, WORD Init_high, WORD Init_value);
    // Moves the thumb to the position of a parameter value, clamped.
    void SetValue(short Init_value);
    WORD AskValue() const;
    // One scroll notification: SB_LINEUP .. SB_BOTTOM move the slider, any
    // other code (SB_ENDSCROLL) leaves it where it is.
    void PotentiometerMove(WORD sb_message, WORD pos);
    // The position one page (a tenth of the range, at least 1) up or down.
    WORD PotentiometerPosPageUp() const;
    WORD PotentiometerPosPageDown() const;

    HWND hScroll = 0;
    WORD max_value = 0;   // the value at position highest
    WORD min_value = 0;   // the value at position 0
    WORD highest = 0;     // the largest position, |max_value - min_value|

private:
    void ShowPosition(int position);
};

// An on/off box: the object, not the control, holds the state (0 or 1).
class CheckButton : public WinControl {
public:
    CheckButton(WORD Init_hDlg, WORD Init_ident, WORD Init_value);
    void SetValue(WORD Init_value);
    void ToggleCheckButton();
    WORD AskValue() const;
};

// A group of radio buttons with the consecutive ids ident .. ident_to;
// current holds the selected button's id.
class RadioButton : public WinControl {
public:
    RadioButton(WORD Init_hDlg, WORD Init_from, WORD Init_to, WORD Init_current);
    // Checks button id and clears the rest of the group; the id is kept as given.
    void SelectRadioButton(WORD Init_current);
    WORD AskValue() const;   // the 0-based index of the selected button

    WORD ident_to = 0;
};
