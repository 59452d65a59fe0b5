// The slider, on/off box and radio group: value rules and what they show in their controls.
#include "controls.h"

#include <algorithm>

Potentiometer::Potentiometer(WORD Init_hDlg, WORD Init_ident, WORD Init_low, WORD Init_high, WORD Init_value)
{
    hDlg = Init_hDlg;
    ident = Init_ident;
    min_value = Init_low;
    max_value = Init_high;
    const short difference = static_cast<short>(max_value - min_value);
    highest = static_cast<WORD>(difference < 0 ? -difference : difference);
    hScroll = GetDlgItem(hDlg, ident);
    SetScrollRange(hScroll, SB_CTL, 0, highest, FALSE);
    SetValue(static_cast<short>(Init_value));
}

void Potentiometer::ShowPosition(int position)
{
    current = static_cast<WORD>(std::clamp(position, 0, static_cast<int>(highest)));
    SetScrollPos(hScroll, SB_CTL, current, TRUE);
}

void Potentiometer::SetValue(short Init_value)
{
    const bool rising = max_value > min_value;
    const int position = rising ? Init_value - static_cast<short>(min_value) : static_cast<short>(min_value) - Init_value;
    ShowPosition(position);
}

WORD Potentiometer::AskValue() const
{
    if (max_value > min_value)
        return static_cast<WORD>(min_value + current);
    return static_cast<WORD>(min_value - current);
}

WORD Potentiometer::PotentiometerPosPageUp() const
{
    const WORD page = highest / 10;
    const WORD position = static_cast<WORD>(current - page);
    return position == current ? static_cast<WORD>(current - 1) : position;
}

WORD Potentiometer::PotentiometerPosPageDown() const
{
    const WORD page = highest / 10;
    const WORD position = static_cast<WORD>(current + page);
    return position == current ? static_cast<WORD>(current + 1) : position;
}

void Potentiometer::PotentiometerMove(WORD sb_message, WORD pos)
{
    switch (sb_message) {
    case SB_LINEUP: ShowPosition(current - 1); break;
    case SB_LINEDOWN: ShowPosition(current + 1); break;
    case SB_PAGEUP: ShowPosition(static_cast<short>(PotentiometerPosPageUp())); break;
    case SB_PAGEDOWN: ShowPosition(static_cast<short>(PotentiometerPosPageDown())); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ShowPosition(static_cast<short>(pos)); break;
    case SB_TOP: SetValue(static_cast<short>(highest)); break;
    case SB_BOTTOM: SetValue(0); break;
    default: break;
    }
}

CheckButton::CheckButton(WORD Init_hDlg, WORD Init_ident, WORD Init_value)
{
    hDlg = Init_hDlg;
    ident = Init_ident;
    SetValue(Init_value);
}

void CheckButton::SetValue(WORD Init_value)
{
    current = Init_value;
    SendDlgItemMessage(hDlg, ident, BM_SETCHECK, Init_value, 0);
}

void CheckButton::ToggleCheckButton() { SetValue(current == 0 ? 1 : 0); }

WORD CheckButton::AskValue() const { return current; }

RadioButton::RadioButton(WORD Init_hDlg, WORD Init_from, WORD Init_to, WORD Init_current)
{
    hDlg = Init_hDlg;
    ident = Init_from;
    ident_to = Init_to;
    RadioButton::SelectRadioButton(Init_current);
}

void RadioButton::SelectRadioButton(WORD Init_current)
{
    current = Init_current;
    CheckRadioButton(hDlg, ident, ident_to, current);
}

WORD RadioButton::AskValue() const { return static_cast<WORD>(current - ident); }
