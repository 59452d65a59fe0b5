// The headless backend's message boxes.
#include "headless_backend.h"

#include <algorithm>
#include <initializer_list>

namespace {

struct BoxButtons {
    UINT type;
    std::initializer_list<int> buttons;   // first = the default button
};

constexpr BoxButtons boxButtons[] = {
    {MB_OK, {IDOK}},
    {MB_OKCANCEL, {IDOK, IDCANCEL}},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
    {MB_YESNO, {IDYES, IDNO}},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
};

int Choose(UINT style, int wanted)
{
    const UINT type = style & MB_TYPEMASK;
    for (const BoxButtons& box : boxButtons) {
        if (box.type != type)
            continue;
        if (std::find(box.buttons.begin(), box.buttons.end(), wanted) != box.buttons.end())
            return wanted;
        return *box.buttons.begin();
    }
    return IDOK;
}

} // namespace

int HeadlessBackend::messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    int wanted = 0;
    if (!answers_.empty()) {
        wanted = answers_.front();
        answers_.pop_front();
    }
    RecordedBox box{owner, caption ? caption : "", text ? text : "", style, Choose(style, wanted)};
    boxes_.push_back(box);
    if (listener_)
        listener_(box);
    return box.answer;
}

void HeadlessBackend::queueAnswer(int button) { answers_.push_back(button); }
void HeadlessBackend::clearAnswers() { answers_.clear(); }
const std::vector<RecordedBox>& HeadlessBackend::boxes() const { return boxes_; }
void HeadlessBackend::clearBoxes() { boxes_.clear(); }

void HeadlessBackend::setBoxListener(std::function<void(const RecordedBox&)> listener)
{
    listener_ = std::move(listener);
}

HeadlessBackend& TheHeadlessBackend()
{
    static HeadlessBackend backend;
    return backend;
}
