// Reading of resource scripts: the dialogs, menus, bitmaps and icons an RC text declares.
#pragma once
#include <string>

#include "resources.h"

// The part of the resource-script language the program's wexo.rc is written
// in: comments, #define (names usable as numbers later on; other directives
// are ignored), DIALOG with its options and control statements, MENU with
// POPUP and MENUITEM, BITMAP and ICON naming a file.
class RcParser {
public:
    // Replaces what store holds by the resources script declares; the files
    // named by BITMAP and ICON come from fileLoader (null: none can be found).
    // A resource with an error is left out and adds one message
    // "wexo.rc:LINE: message" to store.errors(); every other resource is kept.
    static void Parse(const std::string& script, ResourceStore::FileLoader fileLoader, ResourceStore& store);
};
