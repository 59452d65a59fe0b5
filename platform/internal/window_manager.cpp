// The windowing layer's state: window records, classes, the queue, painting state, focus and the dialog stack.
#include "window_manager.h"

#include <algorithm>

#include "backend.h"
#include "letter_case.h"
#include "menu_records.h"
#include "transfer_watch.h"

WindowManager& WindowManager::instance()
{
    static WindowManager manager;
    return manager;
}

WindowRecord* WindowManager::find(HWND handle)
{
    auto it = records_.find(handle);
    return it == records_.end() ? nullptr : &it->second;
}

HWND WindowManager::allocateHandle()
{
    // Handles are 16 bits; skip 0 and any still in use.
    do {
        ++nextHandle_;
    } while (nextHandle_ == 0 || records_.count(nextHandle_));
    return nextHandle_;
}

WindowRecord& WindowManager::add(WindowRecord record)
{
    const HWND handle = record.handle;
    order_.push_back(handle);
    if (WindowRecord* parent = find(record.parent); parent && record.kind == WindowKind::Control)
        parent->children.push_back(handle);
    return records_[handle] = std::move(record);
}

void WindowManager::remove(HWND handle)
{
    WindowRecord* record = find(handle);
    if (!record)
        return;
    if (WindowRecord* parent = find(record->parent))
        std::erase(parent->children, handle);
    std::erase(order_, handle);
    std::erase(dialogStack_, handle);
    if (focus_ == handle)
        focus_ = 0;
    records_.erase(handle);
}

std::vector<HWND> WindowManager::windows() const
{
    return order_;
}

bool WindowManager::registerClass(const WNDCLASS& wc)
{
    if (!wc.lpszClassName || !wc.lpfnWndProc || findClass(wc.lpszClassName))
        return false;
    classes_.push_back({wc, wc.lpszClassName});
    return true;
}

const WindowManager::ClassRecord* WindowManager::findClass(const std::string& name) const
{
    for (const ClassRecord& c : classes_) {
        if (SameTextIgnoringCase(c.name, name))
            return &c;
    }
    return nullptr;
}

void WindowManager::post(const MSG& message)
{
    queue_.push_back({message, false});
}

void WindowManager::postInput(const MSG& message)
{
    queue_.push_back({message, true});
}

DWORD WindowManager::numberAction(const MSG& message)
{
    // A scroll bar's actions up to its SB_ENDSCROLL are one move of the slider.
    const bool scroll = message.message == IM_SCROLL;
    if (!(scroll && scrolling_ && scrolled_ == message.hwnd))
        ++actions_;
    scrolling_ = scroll && message.wParam != SB_ENDSCROLL;
    scrolled_ = message.hwnd;
    return actions_;
}

DWORD WindowManager::takeActionOf(const MSG& message)
{
    const bool same = takenAction_ != 0 && message.hwnd == taken_.hwnd && message.message == taken_.message
        && message.wParam == taken_.wParam && message.lParam == taken_.lParam;
    const DWORD action = same ? takenAction_ : 0;
    takenAction_ = 0;
    return action;
}

void WindowManager::postQuit(int code)
{
    quit_ = true;
    quitCode_ = code;
}

bool WindowManager::next(MSG& message)
{
    if (actionDoneHook_ && !scrolling_)
        actionDoneHook_();
    takenAction_ = 0;
    for (;;) {
        if (!queue_.empty()) {
            const Queued queued = queue_.front();
            queue_.pop_front();
            message = queued.message;
            if (queued.input) {
                takenAction_ = numberAction(message);
                taken_ = message;
            }
            return true;
        }
        for (HWND handle : order_) {
            WindowRecord& record = records_[handle];
            if (record.needsPaint && record.kind != WindowKind::Control) {
                message = MSG{handle, WM_PAINT, 0, 0, 0, {0, 0}};
                return true;
            }
        }
        if (quit_) {
            quit_ = false;
            message = MSG{0, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, 0, {0, 0}};
            return false;
        }
        if (waitHook_) {
            waitHook_();
            if (!queue_.empty())
                continue;
        }
        TheTransferWatch().idle();   // a transfer's busy cursor ends when the program waits again
        if (!CurrentBackend().waitForInput()) {
            message = MSG{0, WM_QUIT, 0, 0, 0, {0, 0}};
            return false;
        }
    }
}

void WindowManager::invalidate(HWND handle, bool erase)
{
    if (WindowRecord* record = find(handle)) {
        record->needsPaint = true;
        record->needsErase = record->needsErase || erase;
    }
}

void WindowManager::validate(HWND handle)
{
    if (WindowRecord* record = find(handle))
        record->needsPaint = false;
}

void WindowManager::erase(HWND handle)
{
    WindowRecord* record = find(handle);
    if (!record || !record->needsErase)
        return;
    record->needsErase = false;
    record->display.clear();
    changed(handle, Change::Drawing);
}

void WindowManager::draw(HWND handle, Primitive primitive)
{
    if (WindowRecord* record = find(handle)) {
        record->display.push_back(std::move(primitive));
        changed(handle, Change::Drawing);
    }
}

HWND WindowManager::focus() const
{
    return focus_;
}

HWND WindowManager::setFocus(HWND handle)
{
    const HWND previous = focus_;
    if (handle == previous)
        return previous;
    if (handle && !find(handle))
        return previous;
    focus_ = handle;
    if (WindowRecord* old = find(previous))
        SendMessage(old->handle, WM_KILLFOCUS, handle, 0);
    if (WindowRecord* now = find(handle); now && focus_ == handle)
        SendMessage(now->handle, WM_SETFOCUS, previous, 0);
    CurrentBackend().focusChanged(focus_);
    return previous;
}

HWND WindowManager::active() const
{
    for (auto it = dialogStack_.rbegin(); it != dialogStack_.rend(); ++it) {
        auto record = records_.find(*it);
        if (record != records_.end() && record->second.visible)
            return *it;
    }
    for (HWND handle : order_) {
        auto record = records_.find(handle);
        if (record != records_.end() && record->second.kind == WindowKind::TopLevel)
            return handle;
    }
    return 0;
}

void WindowManager::pushDialog(HWND dialog)
{
    dialogStack_.push_back(dialog);
}

void WindowManager::popDialog(HWND dialog)
{
    std::erase(dialogStack_, dialog);
}

const std::vector<HWND>& WindowManager::dialogs() const
{
    return dialogStack_;
}

void WindowManager::changed(HWND handle, Change what)
{
    CurrentBackend().windowChanged(handle, static_cast<int>(what));
}

void WindowManager::reset()
{
    records_.clear();
    order_.clear();
    classes_.clear();
    queue_.clear();
    actions_ = 0;
    action_ = 0;
    takenAction_ = 0;
    scrolling_ = false;
    scrolled_ = 0;
    quit_ = false;
    quitCode_ = 0;
    focus_ = 0;
    dialogStack_.clear();
    ForgetMenus();
}
