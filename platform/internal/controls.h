// The built-in controls: one procedure for them all (controls.cpp) over one file per kind, and what the kinds share.
#pragma once
#include <string>

#include "window_manager.h"

// The procedure of every built-in control: the focus input, the text of a
// button or static text, and the rest to the procedure of its kind.
LRESULT ControlProc(WindowRecord& control, UINT msg, WPARAM wParam, LPARAM lParam);
// The kind a class name makes ("button", "EDIT", ...: case ignored); None for any other class.
ControlKind ControlKindOf(const std::string& className);
// Sends a control's notification to its parent (WM_COMMAND with the id and
// the code); nothing once the parent dialog has ended.
void NotifyParent(const WindowRecord& control, WORD code);

// The procedure of each kind.
LRESULT ButtonProc(WindowRecord& button, UINT msg, WPARAM wParam, LPARAM lParam);      // button.cpp
LRESULT EditProc(WindowRecord& edit, UINT msg, WPARAM wParam, LPARAM lParam);          // edit.cpp
LRESULT ListBoxProc(WindowRecord& list, UINT msg, WPARAM wParam, LPARAM lParam);       // listbox.cpp
LRESULT ComboBoxProc(WindowRecord& combo, UINT msg, WPARAM wParam, LPARAM lParam);     // combobox.cpp
LRESULT ScrollBarProc(WindowRecord& bar, UINT msg, WPARAM wParam, LPARAM lParam);      // scrollbar.cpp

// The musician's ways of moving a slider: up and right are more, on every
// slider, whichever way its scroll bar stands.
enum class SliderMove { Lower, Raise, PageLower, PageRaise, Lowest, Highest };
// The scroll code that moves the bar that way. A vertical bar has its
// smallest position at the top, so raising it is SB_LINEUP and a horizontal
// one's SB_LINEDOWN. SB_TOP and SB_BOTTOM name the high and the low end on
// both orientations, as the program's sliders take them (scrollbar.cpp).
WPARAM ScrollCodeOf(const WindowRecord& bar, SliderMove move);

// The text a message carries as a far pointer; "" for none.
const char* MessageText(LPARAM lParam);
// wParam as the signed 16-bit number it stands for (a line, -1 for none).
inline int SignedParam(WPARAM wParam)
{
    return static_cast<short>(wParam);
}

// The lines of list boxes and of the lists of combo boxes: the same rules
// under different message numbers (listbox.cpp).
struct LineMessages {
    UINT add, insert, remove, reset, setSelection, getSelection, getText, getTextLength, count, find, select;
    LRESULT error;
};
// Handles the line messages m names; false when msg is none of them.
bool LineProc(WindowRecord& box, const LineMessages& m, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Selects a line (-1 or a line that is not there: none); a combo box with an edit shows it there.
void SelectLine(WindowRecord& box, int line);

// A combo box whose text can be typed (simple or drop-down), not a drop-down list.
inline bool HasEdit(const WindowRecord& box)
{
    return box.control == ControlKind::ComboBox && (box.style & CBS_TYPEMASK) != CBS_DROPDOWNLIST;
}
