// The headless backend: no screen; input comes from a queue of actions, message boxes and dialogs are recorded.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "backend.h"

struct RecordedBox {
    HWND owner;
    std::string caption;
    std::string text;
    UINT style;
    int answer;   // the button the box returned
};

class HeadlessBackend : public Backend {
public:
    int messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) override;

    // The answers to the next boxes, in order. An answer the box does not
    // offer, or no answer at all, gives the box's first button (OK, Yes,
    // Retry or Abort), as pressing Enter would.
    void queueAnswer(int button);
    void clearAnswers();

    const std::vector<RecordedBox>& boxes() const;
    void clearBoxes();
    // Called with every box as it is shown.
    void setBoxListener(std::function<void(const RecordedBox&)> listener);

    // Input: each action runs when the program waits for input, one per
    // wait, in order; an action usually posts user input (input.h).
    void queueInput(std::function<void()> action);
    // Forgets the actions left and starts counting idle waits afresh (a new script).
    void clearInput();
    // What happens when the program waits and no action is left: the
    // handler returns false to say no input will ever come (the program's
    // loops then end). Without a handler: Escape to the innermost dialog,
    // or the quit message when none is open; a program that still waits
    // after many of those is stopped with a message on standard error.
    void setEndOfInput(std::function<bool()> handler);
    bool waitForInput() override;

    // Dialogs started and ended, and window texts changed, as they happen.
    struct Listeners {
        std::function<void(HWND, const std::string&)> dialogStarted;
        std::function<void(HWND, const std::string&, int)> dialogEnded;
        std::function<void(HWND)> textChanged;
        std::function<void(const std::string&)> helpShown;
        std::function<void(bool)> busy;
    };
    void setListeners(Listeners listeners);

    void dialogStarted(HWND dialog, const std::string& name) override;
    void dialogEnded(HWND dialog, const std::string& name, int result) override;
    void windowChanged(HWND window, int what) override;
    bool showHelp(const std::string& path) override;   // true unless no viewer is set
    // Whether a help viewer (a browser) is there to show help pages; there is by default.
    void setHelpViewer(bool present) { helpViewer_ = present; }
    void setBusy(bool busy) override;

    // The help pages asked for (paths), in order.
    const std::vector<std::string>& helpShown() const;

private:
    bool defaultEndOfInput();

    std::deque<int> answers_;
    std::vector<RecordedBox> boxes_;
    std::function<void(const RecordedBox&)> boxListener_;
    std::deque<std::function<void()>> input_;
    std::function<bool()> endOfInput_;
    int idleWaits_ = 0;
    Listeners listeners_;
    std::vector<std::string> helpShown_;
    bool helpViewer_ = true;
};

// The process's headless backend; wexo-script and the test suites install it (SetBackend).
HeadlessBackend& TheHeadlessBackend();
