// The sliders' readouts: their texts as the instrument's display writes them, and what the musician types there.
#include "tx81zcls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Every slider that has a readout now, whatever its dialog.
std::vector<MidiPotentiometer*>& SlidersWithReadouts()
{
    static std::vector<MidiPotentiometer*> sliders;
    return sliders;
}

MidiPotentiometer* ReadoutOf(HWND hDlg, int id)
{
    for (MidiPotentiometer* slider : SlidersWithReadouts())
        if (slider->hDlg == hDlg && slider->readout == id)
            return slider;
    return nullptr;
}

MidiPotentiometer* FocusedReadout(HWND hDlg)
{
    const HWND focus = GetFocus();
    return focus && GetParent(focus) == hDlg ? ReadoutOf(hDlg, GetDlgCtrlID(focus)) : nullptr;
}

// True when the readout holds a text other than the one it was given.
bool HoldsTypedText(MidiPotentiometer& slider, char (&typed)[READOUT_TEXT])
{
    GetDlgItemText(slider.hDlg, slider.readout, typed, READOUT_TEXT);
    return std::strcmp(typed, slider.shown) != 0;
}

// The typed text moves the slider through its dialog, as a thumb dropped at
// the value would, so that the dialog does for it all it does for a move.
void TakeTypedText(MidiPotentiometer& slider)
{
    char typed[READOUT_TEXT];
    if (!HoldsTypedText(slider, typed))
        return;
    int value = 0;
    if (!ParseReadout(slider.readoutForm, typed, value)) {
        slider.ShowReadout();
        return;
    }
    const HWND hDlg = slider.hDlg;
    const WORD id = slider.readout;
    UINT message = 0;
    LPARAM lParam = 0;
    slider.MoveMessage(value, message, lParam);
    SendMessage(hDlg, message, SB_THUMBPOSITION, lParam);
    // A dialog that did not take the move still shows the slider's value.
    if (MidiPotentiometer* still = ReadoutOf(hDlg, id))
        still->ShowReadout();
}

} // namespace

void FormatReadout(const ReadoutForm& form, int value, char (&text)[READOUT_TEXT])
{
    const int shown = value + form.offset;
    std::snprintf(text, READOUT_TEXT, form.plusSign && shown > 0 ? "+%d%s" : "%d%s", shown, form.unit);
}

bool ParseReadout(const ReadoutForm& form, const char* text, int& value)
{
    const char* at = text;
    while (*at == ' ' || *at == '\t')
        ++at;
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+')
        ++at;
    if (*at < '0' || *at > '9')
        return false;
    int number = 0;
    for (; *at >= '0' && *at <= '9'; ++at)
        number = std::min(number * 10 + (*at - '0'), 100000);   // far beyond any slider's range
    value = (negative ? -number : number) - form.offset;
    return true;
}

MidiPotentiometer::~MidiPotentiometer() { std::erase(SlidersWithReadouts(), this); }

void MidiPotentiometer::ShowIn(WORD readoutId, const ReadoutForm& form)
{
    if (readout == 0 && readoutId != 0)
        SlidersWithReadouts().push_back(this);
    readout = readoutId;
    readoutForm = form;
    ShowReadout();
}

void MidiPotentiometer::SetValue(short Init_value)
{
    recorded = static_cast<WORD>(Init_value);
    moved = false;
    Potentiometer::SetValue(Init_value);
    ShowReadout();
}

void MidiPotentiometer::ShowReadout()
{
    if (readout == 0)
        return;
    FormatReadout(readoutForm, AskValue(), shown);
    SetDlgItemText(hDlg, readout, shown);
}

void MidiPotentiometer::MoveMessage(int value, UINT& message, LPARAM& lParam)
{
    const bool rising = max_value > min_value;
    const int low = std::min(min_value, max_value);
    const int high = std::max(min_value, max_value);
    const int clamped = std::clamp(value, low, high);
    const int position = rising ? clamped - min_value : min_value - clamped;
    message = rising ? WM_HSCROLL : WM_VSCROLL;
    lParam = MAKELONG(static_cast<WORD>(position), hScroll);
}

BOOL ReadoutCommand(HWND hDlg, WPARAM id, LPARAM lParam)
{
    if (MidiPotentiometer* slider = ReadoutOf(hDlg, static_cast<int>(id))) {
        // A readout taken by a click or Tab has its text selected, so what is typed replaces it.
        if (HIWORD(lParam) == EN_SETFOCUS)
            SendDlgItemMessage(hDlg, slider->readout, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        else if (HIWORD(lParam) == EN_KILLFOCUS)
            TakeTypedText(*slider);
        return TRUE;
    }
    MidiPotentiometer* focused = FocusedReadout(hDlg);
    char typed[READOUT_TEXT];
    if (!focused || id == IDCANCEL || !HoldsTypedText(*focused, typed))
        return FALSE;
    const bool enter = id == IDOK || (LOWORD(lParam) != 0 && HIWORD(lParam) == BN_CLICKED);
    const bool menu = lParam == 0;
    if (!enter && !menu)
        return FALSE;
    TakeTypedText(*focused);
    return enter ? TRUE : FALSE;
}
