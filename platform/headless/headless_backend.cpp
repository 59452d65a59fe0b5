// The headless backend: scripted input, recorded message boxes, dialogs and help.
#include "headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "input.h"
#include "user.h"
#include "window_manager.h"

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

constexpr int IDLE_WAIT_LIMIT = 1000;   // waits without input before the program is stopped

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
    if (boxListener_)
        boxListener_(box);
    return box.answer;
}

void HeadlessBackend::queueAnswer(int button) { answers_.push_back(button); }
void HeadlessBackend::clearAnswers() { answers_.clear(); }
const std::vector<RecordedBox>& HeadlessBackend::boxes() const { return boxes_; }
void HeadlessBackend::clearBoxes() { boxes_.clear(); }

void HeadlessBackend::setBoxListener(std::function<void(const RecordedBox&)> listener)
{
    boxListener_ = std::move(listener);
}

void HeadlessBackend::queueInput(std::function<void()> action) { input_.push_back(std::move(action)); }
void HeadlessBackend::clearInput()
{
    input_.clear();
    idleWaits_ = 0;
}
void HeadlessBackend::setEndOfInput(std::function<bool()> handler) { endOfInput_ = std::move(handler); }

bool HeadlessBackend::waitForInput()
{
    if (!input_.empty()) {
        idleWaits_ = 0;
        auto action = std::move(input_.front());
        input_.pop_front();
        action();
        return true;
    }
    return endOfInput_ ? endOfInput_() : defaultEndOfInput();
}

bool HeadlessBackend::defaultEndOfInput()
{
    if (++idleWaits_ > IDLE_WAIT_LIMIT) {
        std::fprintf(stderr, "headless backend: the program keeps waiting for input that will not come\n");
        std::abort();
    }
    const auto& dialogs = WindowManager::instance().dialogs();
    if (!dialogs.empty())
        UserKey(dialogs.back(), VK_ESCAPE);
    else
        PostQuitMessage(0);
    return true;
}

void HeadlessBackend::setListeners(Listeners listeners) { listeners_ = std::move(listeners); }

void HeadlessBackend::dialogStarted(HWND dialog, const std::string& name)
{
    if (listeners_.dialogStarted)
        listeners_.dialogStarted(dialog, name);
}

void HeadlessBackend::dialogEnded(HWND dialog, const std::string& name, int result)
{
    if (listeners_.dialogEnded)
        listeners_.dialogEnded(dialog, name, result);
}

void HeadlessBackend::windowChanged(HWND window, int what)
{
    if (what == static_cast<int>(WindowManager::Change::Text) && listeners_.textChanged)
        listeners_.textChanged(window);
}

bool HeadlessBackend::showHelp(const std::string& path)
{
    helpShown_.push_back(path);
    if (listeners_.helpShown)
        listeners_.helpShown(path);
    return helpViewer_;
}

void HeadlessBackend::setBusy(bool busy)
{
    if (listeners_.busy)
        listeners_.busy(busy);
}

const std::vector<std::string>& HeadlessBackend::helpShown() const { return helpShown_; }

HeadlessBackend& TheHeadlessBackend()
{
    static HeadlessBackend backend;
    return backend;
}
