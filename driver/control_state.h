// A window's or control's state as the one line of text a script's show and dump print.
#pragma once
#include <string>

#include "window_manager.h"

// Text with every byte outside the printable ASCII range written as \xHH
// (upper case), as a script writes bytes.
std::string Escaped(const std::string& text);

// One control: its id, its kind and what it shows, then "disabled" when not
// enabled and "hidden" when not visible:
//   101 edit "C:\WEXO"
//   102 combobox sel=1 "1" (17 lines)      the text shown, the lines it holds
//   104 listbox sel=-1 "" (0 lines)
//   108 scrollbar 0..31 pos=0
//   201 checkbox checked                   unchecked, checked, indeterminate
//   202 radiobutton unchecked
//   1 button "OK"                          push buttons, also the default one
//   300 groupbox "Operators"
//   103 static "Wexo" disabled
std::string DescribeControl(const WindowRecord& control);

// The window that holds the controls:  dialog CONF "Configure"  or  window "Wexo".
std::string DescribeWindow(const WindowRecord& window);
