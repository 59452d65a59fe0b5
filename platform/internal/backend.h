// The backend under the windowing layer: what shows the layer's windows to the user and brings the user's input back.
#pragma once
#include <string>

#include "win16.h"

class Backend {
public:
    virtual ~Backend() = default;

    // Shows a message box and returns the button chosen (IDOK, IDCANCEL, IDYES, ...).
    virtual int messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) = 0;

    // Blocks until the user did something that may have put a message into
    // the layer's queue. False when no input will ever come again.
    virtual bool waitForInput() = 0;
    // Ends a wait for input early, from any thread: input from outside the
    // windows came in (a MIDI keyboard's notes). A backend whose waits end
    // by themselves does nothing.
    virtual void wake() {}

    // The layer's state changed; a backend that shows it follows.
    virtual void windowCreated(HWND) {}
    virtual void windowDestroyed(HWND) {}
    virtual void windowChanged(HWND, int /* WindowManager::Change */) {}
    virtual void focusChanged(HWND) {}
    virtual void dialogStarted(HWND, const std::string& /* template name */) {}
    virtual void dialogEnded(HWND, const std::string& /* template name */, int /* result */) {}

    // Opens a help page (an HTML file on disk) in the user's browser.
    virtual bool showHelp(const std::string& /* path */) { return false; }
    // The busy cursor while the program is blocked in a long transfer.
    virtual void setBusy(bool) {}
};

// The backend in use. Until a program installs its own (Qt's, or the
// headless one of wexo-script and the tests), a null backend that shows
// nothing: every box answers 0 and no input ever comes.
Backend& CurrentBackend();
// Installs a backend (nullptr: back to the null one); the one installed before, nullptr for none.
Backend* SetBackend(Backend* backend);
// Wakes the backend in use (see Backend::wake); safe from any thread.
void WakeBackend();
