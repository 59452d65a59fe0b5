// What the control widgets share: the control's place, its focus policy, and the widget base that shows a record and reports the focus.
#pragma once
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRect>
#include <QWheelEvent>
#include <QWidget>
#include <cstdlib>

#include "qt_support.h"
#include "user.h"
#include "window_manager.h"

inline QRect FrameOf(const WindowRecord& control)
{
    const RECT& frame = control.frame;
    return QRect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
}

inline Qt::FocusPolicy FocusPolicyOf(const WindowRecord& control)
{
    return (control.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
}

// What every control widget does: show its record.
class ControlView {
public:
    virtual ~ControlView() = default;
    virtual void showState(const WindowRecord& control, WindowManager::Change what) = 0;
    virtual QRect placeOf(const WindowRecord& control) const { return FrameOf(control); }
};

// A Qt widget showing one control; the focus the user gives it goes to the layer.
template <typename Widget>
class ControlWidget : public Widget, public ControlView {
public:
    ControlWidget(HWND control, QWidget* parent) : Widget(parent), handle_(control) {}

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        Widget::focusInEvent(event);
        const Qt::FocusReason reason = event->reason();
        // Activation gives back the focus the layer already knows of.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && GetFocus() != handle_)
            SendInput(UserFocus, handle_);
    }

    const WindowRecord* record() const { return WindowManager::instance().find(handle_); }

    const HWND handle_;
};

// Whole notches the wheel turned in this event, up (away from the hand) > 0,
// whatever way the system has set scrolling to go; the part of a notch left
// waits in rest for the next event, as a fine-grained wheel or a touchpad
// sends a notch in pieces.
inline int WheelNotches(const QWheelEvent& event, int& rest)
{
    constexpr int NOTCH = 120;   // eighths of a degree
    const QPoint angle = event.angleDelta();
    int delta = std::abs(angle.y()) >= std::abs(angle.x()) ? angle.y() : angle.x();
    if (event.inverted())
        delta = -delta;
    rest += delta;
    const int notches = rest / NOTCH;
    rest -= notches * NOTCH;
    return notches;
}

// The widgets of the list and combo boxes (qt_list_views.cpp) and of the scroll bars (qt_scroll_bar.cpp).
QWidget* CreateListBoxView(const WindowRecord& control, QWidget* parent);
QWidget* CreateComboBoxView(const WindowRecord& control, QWidget* parent);   // simple or with a drop-down list
QWidget* CreateScrollBarView(const WindowRecord& control, QWidget* parent);
