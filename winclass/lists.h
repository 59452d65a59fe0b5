// List and drop-down boxes filled from a fixed table of texts, whose line index is the value.
#pragma once
#include "user.h"

#include "controls.h"

// Non-zero while a closing dialog destroys its control objects: the boxes
// then keep their lines, which disappear with the dialog anyway.
extern WORD FlushListBoxesAtDelete;

// A table of texts ended by a null pointer; line k shows the k-th text.
using StringTable = const char* const*;

class FixedListBox : public WinControl {
public:
    FixedListBox(WORD Init_hDlg, WORD Init_ident, StringTable strings, WORD Init_index);
    ~FixedListBox();   // empties the box unless FlushListBoxesAtDelete is set
    FixedListBox(const FixedListBox&) = delete;
    FixedListBox& operator=(const FixedListBox&) = delete;
    short AskValue() const;   // the selected line, -1 when none is
    // Selects a line; an index without a line leaves the box without selection.
    void SetValue(WORD Init_index);
};

class FixedComboBox : public WinControl {
public:
    FixedComboBox(WORD Init_hDlg, WORD Init_ident, StringTable strings, WORD Init_index);
    ~FixedComboBox();   // empties the box unless FlushListBoxesAtDelete is set
    FixedComboBox(const FixedComboBox&) = delete;
    FixedComboBox& operator=(const FixedComboBox&) = delete;
    short AskValue() const;   // the selected line, -1 when none is
    // Selects a line; an index without a line leaves the box without selection.
    void SetValue(WORD Init_index);
};
