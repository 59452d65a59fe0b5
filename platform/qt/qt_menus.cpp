// Menu bars built from the layer's menu records; a chosen command goes to the layer as UserMenu.
#include "qt_menus.h"

#include "menu_records.h"  // before Qt: see qt_backend.cpp
#include "window_manager.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "qt_support.h"

namespace {

void Clear(QMenuBar& bar)
{
    const QList<QAction*> actions = bar.actions();
    bar.clear();
    for (QAction* action : actions) {
        if (QMenu* popup = action->menu(); popup && popup->parent() == &bar)
            delete popup;
    }
}

void ShowItemState(QAction& action, const MenuItem& item)
{
    action.setEnabled(!item.grayed);
    action.setCheckable(item.checked);
    action.setChecked(item.checked);
}

template <typename Menu>
void AddItem(Menu& target, QWidget& owner, HWND window, const MenuItem& item);

template <typename Menu>
void AddItems(Menu& target, QWidget& owner, HWND window, HMENU menu)
{
    if (const MenuRecord* record = FindMenu(menu)) {
        for (const MenuItem& item : record->items)
            AddItem(target, owner, window, item);
    }
}

template <typename Menu>
void AddItem(Menu& target, QWidget& owner, HWND window, const MenuItem& item)
{
    if (item.separator) {
        target.addSeparator();
        return;
    }
    if (item.popup) {
        QMenu* popup = new QMenu(ToQString(item.text), &owner);
        AddItems(*popup, *popup, window, item.popup);
        ShowItemState(*target.addMenu(popup), item);
        return;
    }
    QAction* action = target.addAction(ToQString(item.text));
    ShowItemState(*action, item);
    const UINT id = item.id;
    QObject::connect(action, &QAction::triggered, action, [window, id] { SendInput(UserMenu, window, id); });
}

} // namespace

void ShowMenuBar(HWND window, HMENU menu, QMenuBar& left, QMenuBar& right)
{
    Clear(left);
    Clear(right);
    const MenuRecord* record = FindMenu(menu);
    if (!record)
        return;
    bool atRight = false;
    for (const MenuItem& item : record->items) {
        atRight = atRight || item.rightAligned;
        QMenuBar& bar = atRight ? right : left;
        if (!item.separator)
            AddItem(bar, bar, window, item);
    }
}
