// The Qt 6 Widgets backend: shows the layer's windows and controls and turns the user's actions into the layer's input.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "backend.h"

class QWidget;

class QtBackend : public Backend {
public:
    // Needs a QApplication; sets the application font to the one the layer's
    // dialog units are measured in.
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    int messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) override;
    // Processes Qt events until the user did something that reached the
    // layer's queue; false once the application quits or no window is left.
    bool waitForInput() override;
    // Ends the wait from any thread: posts an event that wakes Qt's loop.
    void wake() override;

    void windowCreated(HWND window) override;
    void windowDestroyed(HWND window) override;
    void windowChanged(HWND window, int what) override;
    void focusChanged(HWND window) override;
    bool showHelp(const std::string& path) override;
    void setBusy(bool busy) override;

    // The widget showing a window or control; nullptr when there is none.
    QWidget* widgetOf(HWND window) const;

    // Runs one action each time the program waits for input, before any Qt
    // event is waited for (tests and tools that drive the widgets).
    void queueIdleAction(std::function<void()> action);
    void clearIdleActions();

    // Called by the widgets whenever they posted user input.
    void inputPosted();

    // The installed Qt backend, nullptr when none is.
    static QtBackend* current();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Creates the QApplication (or uses the one there is), installs a QtBackend,
// runs entry (the program with its own message loop) and puts the backend
// installed before back; entry's result, or 1 when Qt failed.
int RunOnQt(int argc, char** argv, int (*entry)());

// Saves what a window shows (without the system's frame) as a PNG file;
// false when there is no such window on the Qt backend or the file cannot be written.
bool SaveWindowImage(HWND window, const std::string& pngPath);
