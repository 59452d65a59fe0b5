// The headless backend: no screen; message boxes are recorded and answered from a queue.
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

private:
    std::deque<int> answers_;
    std::vector<RecordedBox> boxes_;
    std::function<void(const RecordedBox&)> listener_;
};

// The process's headless backend, the default backend of the windowing layer.
HeadlessBackend& TheHeadlessBackend();
