// The dialogs' own keys on Qt: an application-wide event filter that hands a dialog's keys, and Tab, to the layer.
#include "qt_dialog_keys.h"

#include "window_manager.h"  // before Qt: see qt_backend.cpp

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "dialog_keys.h"
#include "qt_backend.h"
#include "qt_support.h"

namespace {

// The virtual-key code of a Qt key: letters, digits and the space bar have
// the same codes in both; 0 for any other key.
WORD VirtualKey(int key)
{
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    return letter || digit || key == Qt::Key_Space ? static_cast<WORD>(key) : 0;
}

BYTE Modifiers(Qt::KeyboardModifiers modifiers)
{
    BYTE held = 0;
    if (modifiers & Qt::ShiftModifier)
        held |= FSHIFT;
    if (modifiers & Qt::ControlModifier)
        held |= FCONTROL;
    if (modifiers & Qt::AltModifier)
        held |= FALT;
    return held;
}

// The program's dialog (running, or modeless) that shows this widget; 0 for a widget of
// any other window (a message box, the list of a combo box).
HWND DialogShowing(QObject* watched)
{
    QWidget* widget = qobject_cast<QWidget*>(watched);
    QtBackend* backend = QtBackend::current();
    if (!widget || !backend)
        return 0;
    const QWidget* window = widget->window();
    WindowManager& manager = WindowManager::instance();
    for (HWND dialog : manager.windows()) {
        const WindowRecord* record = manager.find(dialog);
        if (record && record->kind == WindowKind::Dialog && backend->widgetOf(dialog) == window)
            return dialog;
    }
    return 0;
}

// The dialog, else the program's top-level window, that shows this widget:
// the one whose keys it gets; 0 for a widget of any other window.
HWND KeysWindowShowing(QObject* watched)
{
    if (const HWND dialog = DialogShowing(watched))
        return dialog;
    QWidget* widget = qobject_cast<QWidget*>(watched);
    QtBackend* backend = QtBackend::current();
    if (!widget || !backend)
        return 0;
    const QWidget* window = widget->window();
    WindowManager& manager = WindowManager::instance();
    for (HWND top : manager.windows()) {
        const WindowRecord* record = manager.find(top);
        if (record && record->kind == WindowKind::TopLevel && backend->widgetOf(top) == window)
            return top;
    }
    return 0;
}

bool Typing()
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
}

// Tab and Shift+Tab in a dialog: the layer moves the focus, in the order of
// the dialog's template, and the widgets follow it. True when taken.
bool Tab(QObject* watched, const QKeyEvent& event)
{
    const int key = event.key();
    if ((key != Qt::Key_Tab && key != Qt::Key_Backtab) || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const HWND dialog = DialogShowing(watched);
    if (!dialog || ShowingLayerState::active())
        return false;
    if (event.type() == QEvent::KeyPress)
        SendInput(UserTab, dialog, key == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier));
    return true;
}

class DialogKeyFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (Tab(watched, *keyEvent))
            return true;
        // A held key repeats as release and press pairs on Qt: those releases are not the musician's.
        if (type == QEvent::KeyRelease && keyEvent->isAutoRepeat())
            return QObject::eventFilter(watched, event);
        const WORD key = VirtualKey(keyEvent->key());
        const HWND dialog = key ? KeysWindowShowing(watched) : 0;
        if (!dialog || ShowingLayerState::active())
            return QObject::eventFilter(watched, event);
        const KeyMotion motion = type == QEvent::KeyRelease ? KeyMotion::Release
                                 : keyEvent->isAutoRepeat() ? KeyMotion::Repeat
                                                            : KeyMotion::Press;
        if (!UserDialogKey(dialog, key, Modifiers(keyEvent->modifiers()), motion, Typing()))
            return QObject::eventFilter(watched, event);
        AfterUserInput();
        return true;
    }
};

} // namespace

void WatchDialogKeys(QCoreApplication& application)
{
    static DialogKeyFilter* filter = nullptr;
    if (filter)
        return;
    filter = new DialogKeyFilter;
    application.installEventFilter(filter);
}
