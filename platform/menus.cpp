// Menus: menu bars and popups loaded from templates, attached to windows and dialogs.
#include <algorithm>
#include <map>

#include "menu_records.h"
#include "user.h"
#include "window_manager.h"

namespace {

std::map<HMENU, MenuRecord>& Menus()
{
    static std::map<HMENU, MenuRecord> menus;
    return menus;
}

HMENU NewMenuHandle()
{
    static WORD next = 0x8000;
    do {
        ++next;
    } while (next == 0 || Menus().count(next));
    return next;
}

HMENU Build(const std::vector<MenuItemTemplate>& items)
{
    const HMENU handle = NewMenuHandle();
    MenuRecord record;
    Menus()[handle] = record;
    for (const MenuItemTemplate& item : items) {
        MenuItem built;
        built.text = item.text;
        built.id = static_cast<UINT>(item.id);
        built.separator = item.separator;
        built.grayed = item.grayed;
        built.checked = item.checked;
        built.rightAligned = item.rightAligned;
        if (item.popup)
            built.popup = Build(item.items);
        record.items.push_back(built);
    }
    Menus()[handle] = record;
    return handle;
}

MenuItem* FindItem(HMENU menu, UINT id, UINT flags)
{
    auto it = Menus().find(menu);
    if (it == Menus().end())
        return nullptr;
    auto& items = it->second.items;
    if (flags & MF_BYPOSITION)
        return id < items.size() ? &items[id] : nullptr;
    for (MenuItem& item : items) {
        if (!item.popup && !item.separator && item.id == id)
            return &item;
        if (item.popup) {
            if (MenuItem* inner = FindItem(item.popup, id, flags))
                return inner;
        }
    }
    return nullptr;
}

// The list of items holding the item with this command id, and its place there.
std::vector<MenuItem>* ListHolding(HMENU menu, UINT id, std::size_t& at)
{
    auto it = Menus().find(menu);
    if (it == Menus().end())
        return nullptr;
    std::vector<MenuItem>& items = it->second.items;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const MenuItem& item = items[k];
        if (!item.popup && !item.separator && item.id == id) {
            at = k;
            return &items;
        }
        if (item.popup) {
            if (std::vector<MenuItem>* inner = ListHolding(item.popup, id, at))
                return inner;
        }
    }
    return nullptr;
}

// Tells the backends of every window showing the menu.
void MenuChanged()
{
    WindowManager& manager = WindowManager::instance();
    for (HWND handle : manager.windows()) {
        const WindowRecord* record = manager.find(handle);
        if (record && record->menu)
            manager.changed(handle, WindowManager::Change::Menu);
    }
}

} // namespace

const MenuRecord* FindMenu(HMENU menu)
{
    auto it = Menus().find(menu);
    return it == Menus().end() ? nullptr : &it->second;
}

void ForgetMenus()
{
    Menus().clear();
}

HMENU LoadMenu(HINSTANCE, LPCSTR lpMenuName)
{
    const MenuTemplate* menu = lpMenuName ? TheResources().menu(lpMenuName) : nullptr;
    return menu ? Build(menu->items) : 0;
}

HMENU GetMenu(HWND hWnd)
{
    const WindowRecord* record = WindowManager::instance().find(hWnd);
    return record ? record->menu : 0;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu)
{
    WindowManager& manager = WindowManager::instance();
    WindowRecord* record = manager.find(hWnd);
    if (!record || record->kind == WindowKind::Control)
        return FALSE;
    const bool hadMenu = record->menu != 0;
    record->menu = hMenu;
    // Gaining or losing the menu bar changes the client area's height.
    if (hadMenu != (hMenu != 0) && (record->classStyle & (CS_HREDRAW | CS_VREDRAW)))
        manager.invalidate(hWnd, true);
    manager.changed(hWnd, WindowManager::Change::Menu);
    return TRUE;
}

BOOL DestroyMenu(HMENU hMenu)
{
    auto it = Menus().find(hMenu);
    if (it == Menus().end())
        return FALSE;
    const std::vector<MenuItem> items = it->second.items;
    Menus().erase(it);
    for (const MenuItem& item : items) {
        if (item.popup)
            DestroyMenu(item.popup);
    }
    return TRUE;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    MenuItem* item = FindItem(hMenu, uIDEnableItem, uEnable);
    if (!item)
        return -1;
    const BOOL previous = item->grayed ? MF_GRAYED : MF_ENABLED;
    item->grayed = (uEnable & (MF_GRAYED | MF_DISABLED)) != 0;
    MenuChanged();
    return previous;
}

BOOL CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    MenuItem* item = FindItem(hMenu, uIDCheckItem, uCheck);
    if (!item)
        return -1;
    const BOOL previous = item->checked ? MF_CHECKED : 0;
    item->checked = (uCheck & MF_CHECKED) != 0;
    MenuChanged();
    return previous;
}

BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem)
{
    MenuItem item;
    item.separator = (uFlags & MF_SEPARATOR) != 0;
    item.grayed = (uFlags & (MF_GRAYED | MF_DISABLED)) != 0;
    item.id = item.separator ? 0 : uIDNewItem;
    item.text = item.separator || !lpNewItem ? "" : lpNewItem;
    std::vector<MenuItem>* items = nullptr;
    std::size_t at = 0;
    if (uFlags & MF_BYPOSITION) {
        auto it = Menus().find(hMenu);
        if (it != Menus().end()) {
            items = &it->second.items;
            at = std::min<std::size_t>(uPosition, items->size());
        }
    } else {
        items = ListHolding(hMenu, uPosition, at);
    }
    if (!items)
        return FALSE;
    items->insert(items->begin() + static_cast<std::ptrdiff_t>(at), item);
    MenuChanged();
    return TRUE;
}

void DrawMenuBar(HWND hWnd)
{
    WindowManager::instance().changed(hWnd, WindowManager::Change::Menu);
}

// The menu item of a window's bar with this id, for user input; nullptr when missing.
const MenuItem* FindMenuItem(HMENU menu, UINT id)
{
    return FindItem(menu, id, MF_BYCOMMAND);
}
