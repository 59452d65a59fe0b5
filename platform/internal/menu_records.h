// The menus the program loaded (menus.cpp): the tree of each, for the backends that show it and for user input.
#pragma once
#include <string>
#include <vector>

#include "win16.h"

struct MenuItem {
    std::string text;
    UINT id = 0;
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    bool rightAligned = false;
    HMENU popup = 0;
};

struct MenuRecord {
    std::vector<MenuItem> items;
};

// The menu behind a handle; nullptr when there is none.
const MenuRecord* FindMenu(HMENU menu);
// The item with this command id in a menu or its popups; nullptr when missing.
const MenuItem* FindMenuItem(HMENU menu, UINT id);
void ForgetMenus();   // tests
