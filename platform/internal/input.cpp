// User input posted into the layer's queue.
#include "input.h"

#include <algorithm>
#include <set>
#include <utility>

#include "controls.h"
#include "menu_records.h"
#include "user.h"
#include "window_manager.h"

namespace {

// A disabled window takes no input, nor does any control of it: the owner
// of a running dialog stays out of reach until the dialog ends.
bool TakesInput(HWND window)
{
    WindowManager& manager = WindowManager::instance();
    const WindowRecord* record = manager.find(window);
    if (!record || !record->enabled)
        return false;
    if (record->kind != WindowKind::Control)
        return true;
    const WindowRecord* parent = manager.find(record->parent);
    return !parent || parent->enabled;
}

void Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    if (TakesInput(window))
        WindowManager::instance().postInput(MSG{window, message, wParam, lParam, 0, {0, 0}});
}

struct SliderKey {
    WPARAM key;
    SliderMove move;
};

constexpr SliderKey sliderKeys[] = {
    {VK_LEFT, SliderMove::Lower},      {VK_DOWN, SliderMove::Lower},     {VK_RIGHT, SliderMove::Raise},
    {VK_UP, SliderMove::Raise},        {VK_NEXT, SliderMove::PageLower}, {VK_PRIOR, SliderMove::PageRaise},
    {VK_HOME, SliderMove::Lowest},     {VK_END, SliderMove::Highest},
};

const SliderKey* SliderKeyOf(WPARAM key)
{
    for (const SliderKey& entry : sliderKeys) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

// The slider keys held down, each on the bar it was pressed on.
std::set<std::pair<HWND, WPARAM>>& HeldSliderKeys()
{
    static std::set<std::pair<HWND, WPARAM>> held;
    return held;
}

} // namespace

void UserClick(HWND control) { Post(control, IM_CLICK); }
void UserScroll(HWND scrollBar, WPARAM code, int position) { Post(scrollBar, IM_SCROLL, code, position); }
void UserSelect(HWND box, int line, bool doubleClick) { Post(box, IM_SELECT, static_cast<WPARAM>(line), doubleClick); }
void UserDropDown(HWND combo, bool shown) { Post(combo, IM_DROPDOWN, shown ? 1 : 0); }
void UserFocus(HWND window) { Post(window, IM_FOCUS); }
void UserKey(HWND dialog, WPARAM key) { Post(dialog, IM_KEY, key); }
void UserClose(HWND window) { Post(window, IM_CLOSE); }
void UserTab(HWND dialog, bool backward) { Post(dialog, IM_KEY, VK_TAB, backward ? 1 : 0); }

bool IsSliderKey(WPARAM key) { return SliderKeyOf(key) != nullptr; }

bool UserSliderKey(HWND bar, WPARAM key, bool pressed)
{
    const SliderKey* entry = SliderKeyOf(key);
    const WindowRecord* record = WindowManager::instance().find(bar);
    if (!entry || !record || record->control != ControlKind::ScrollBar)
        return false;
    auto& held = HeldSliderKeys();
    if (pressed) {
        held.insert({bar, key});
        UserScroll(bar, ScrollCodeOf(*record, entry->move), 0);
        return true;
    }
    // Each key ends its own run: a release lost while the focus moved on
    // leaves no other key of the bar waiting for it.
    if (held.erase({bar, key}) > 0)
        UserScroll(bar, SB_ENDSCROLL, 0);
    return true;
}

void UserWheel(HWND control, int notches)
{
    constexpr int MOST = 0x7FFF;
    if (notches != 0)
        Post(control, IM_WHEEL, static_cast<WORD>(static_cast<short>(std::clamp(notches, -MOST, MOST))));
}

void UserType(HWND edit, const std::string& text)
{
    WindowRecord* record = WindowManager::instance().find(edit);
    if (!record)
        return;
    if (!TakesInput(edit)) {
        // The box shows what it holds again.
        WindowManager::instance().changed(edit, WindowManager::Change::Text);
        return;
    }
    record->typed.push_back(text);
    Post(edit, IM_TYPED);
}

bool UserMenu(HWND window, UINT id)
{
    const WindowRecord* record = WindowManager::instance().find(window);
    if (!record || !record->menu || !TakesInput(window))
        return false;
    const MenuItem* item = FindMenuItem(record->menu, id);
    if (!item || item->grayed)
        return false;
    Post(window, WM_COMMAND, static_cast<WPARAM>(id));
    return true;
}

void UserMouse(HWND window, UINT message, int x, int y)
{
    if (message != WM_LBUTTONDOWN && message != WM_MOUSEMOVE && message != WM_LBUTTONUP)
        return;
    const WPARAM held = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
    Post(window, message, held, MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void UserRightClick(HWND window, int x, int y)
{
    Post(window, WM_RBUTTONDOWN, 0, MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}
