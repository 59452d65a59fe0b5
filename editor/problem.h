// The program's error box.
#pragma once

// Shows text in a message box owned by the active window, caption "Error
// Situation", stop icon, OK button; returns the box's result.
int Problem(const char* text);
