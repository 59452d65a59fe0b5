// The backend under the windowing layer: what shows things to the user and takes the user's answers.
#pragma once
#include "win16.h"

class Backend {
public:
    virtual ~Backend() = default;
    // Shows a message box and returns the button chosen (IDOK, IDCANCEL, IDYES, ...).
    virtual int messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) = 0;
};

// The backend in use; the headless one until a program installs another.
Backend& CurrentBackend();
void SetBackend(Backend* backend);   // nullptr: back to the headless default
