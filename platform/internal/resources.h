// The program's resources: dialog and menu templates, bitmaps and icons, read from resources/wexo.rc.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "image_file.h"
#include "win16.h"

struct ControlTemplate {
    std::string className;   // lower case: "button", "static", "edit", "listbox", "combobox", "scrollbar"
    std::string text;        // caption; for an ICON statement the icon's resource name
    int id = 0;              // control id (-1 for IDC_STATIC)
    int x = 0, y = 0, cx = 0, cy = 0;   // dialog units
    DWORD style = 0;         // WS_CHILD | WS_VISIBLE and the statement's own styles
};

struct DialogTemplate {
    std::string name;        // as written in the file
    int x = 0, y = 0, cx = 0, cy = 0;   // dialog units
    DWORD style = 0;
    std::string caption;
    std::string menu;        // menu resource name, empty for none
    std::string fontName;    // empty: the system font
    int fontSize = 0;        // points
    std::vector<ControlTemplate> controls;
};

struct MenuItemTemplate {
    std::string text;        // with "&" marking the mnemonic; empty for a separator
    int id = 0;
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    bool inactive = false;       // INACTIVE option: cannot be chosen, yet not shown grayed
    bool rightAligned = false;   // HELP option: pushed to the right end of a menu bar
    bool popup = false;
    std::vector<MenuItemTemplate> items;   // of a popup
};

struct MenuTemplate {
    std::string name;
    std::vector<MenuItemTemplate> items;
};

// Everything the resource script declares. Names are matched without regard to case.
class ResourceStore {
public:
    // Parses an RC script, replacing what the store held; files it names
    // (BITMAP, ICON) are found through fileLoader. Errors are collected as
    // "wexo.rc:LINE: message"; a resource in error is left out, the rest is kept.
    using FileLoader = std::vector<std::uint8_t> (*)(const std::string& fileName, bool& found);
    void load(const std::string& script, FileLoader fileLoader);

    // Null when the script has no resource of that kind and name.
    const DialogTemplate* dialog(const std::string& name) const;
    const MenuTemplate* menu(const std::string& name) const;
    const Image* bitmap(const std::string& name) const;
    const Image* icon(const std::string& name) const;
    const std::vector<std::string>& errors() const;

private:
    std::vector<DialogTemplate> dialogs_;
    std::vector<MenuTemplate> menus_;
    std::vector<std::pair<std::string, Image>> bitmaps_;
    std::vector<std::pair<std::string, Image>> icons_;
    std::vector<std::string> errors_;
    friend class RcParser;
};

// The program's own resources, parsed once from the copy of resources/wexo.rc
// and its files built into the program.
const ResourceStore& TheResources();
// Puts another store in place of the program's own (tests); nullptr puts the program's own back.
void UseResources(const ResourceStore* store);

// The built-in copy of a file of resources/ (wexohelp.html, for instance); found = false when absent.
std::vector<std::uint8_t> BuiltInResourceFile(const std::string& fileName, bool& found);
