// The widget of a scroll bar: the user's actions reported as scroll codes.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "qt_control_view.h"

namespace {

using Change = WindowManager::Change;

//
// Scroll bars: every action is reported, and the thumb goes back to where
// the layer has it; the program moves it with SetScrollPos.
//
class ScrollBarView : public ControlWidget<QScrollBar> {
public:
    ScrollBarView(const WindowRecord& control, QWidget* parent) : ControlWidget(control.handle, parent)
    {
        setOrientation((control.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal);
        setFocusPolicy((control.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
        setContextMenuPolicy(Qt::PreventContextMenu);
        setPageStep(1);   // a small thumb of its own size, as the classic one
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { report(action); });
        connect(this, &QAbstractSlider::sliderPressed, this, [this] { tracked_ = value(); });
        connect(this, &QAbstractSlider::sliderReleased, this, [this] {
            post(SB_THUMBPOSITION, tracked_);
            post(SB_ENDSCROLL, 0);
        });
    }

    void showState(const WindowRecord& control, Change) override
    {
        setRange(control.scroll.minimum, control.scroll.maximum);
        setValue(control.scroll.position);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QScrollBar::mouseReleaseEvent(event);
        endSteps();
    }

    // The slider's keys go to the layer, which moves it the musician's way
    // (QScrollBar's own would lower a horizontal slider with Up); any other
    // key goes on to the dialog.
    void keyPressEvent(QKeyEvent* event) override
    {
        const WPARAM key = SliderKey(*event);
        if (key == 0)
            return QWidget::keyPressEvent(event);
        SendInput(UserSliderKey, handle_, key, true);
        event->accept();
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        const WPARAM key = SliderKey(*event);
        if (key == 0)
            return QWidget::keyReleaseEvent(event);
        // A held key repeats as release and press pairs on Qt: only the last release is the musician's.
        if (!event->isAutoRepeat())
            SendInput(UserSliderKey, handle_, key, false);
        event->accept();
    }

    // The style draws no focus on a scroll bar: a frame in the highlight
    // colour shows the musician which slider the keys move (the layer's
    // focus, which the backend repaints as it moves).
    void paintEvent(QPaintEvent* event) override
    {
        QScrollBar::paintEvent(event);
        if (GetFocus() != handle_)
            return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), FOCUS_FRAME));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }

    void wheelEvent(QWheelEvent* event) override
    {
        if (const int notches = WheelNotches(*event, wheelRest_); notches != 0 && isEnabled())
            SendInput(UserWheel, handle_, notches);
        event->accept();
    }

private:
    struct ActionCode {
        int action;
        WPARAM code;
    };
    static constexpr ActionCode actionCodes[] = {
        {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN}, {QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
        {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},   {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
        {QAbstractSlider::SliderToMinimum, SB_TOP},          {QAbstractSlider::SliderToMaximum, SB_BOTTOM},
    };

    void post(WPARAM code, int position) { SendInput(UserScroll, handle_, code, position); }

    void report(int action)
    {
        if (action == QAbstractSlider::SliderMove) {
            tracked_ = sliderPosition();
            post(SB_THUMBTRACK, tracked_);
        }
        for (const ActionCode& entry : actionCodes) {
            if (entry.action == action) {
                post(entry.code, 0);
                stepping_ = true;
            }
        }
        // The action has moved the slider but not yet its value: undo that.
        if (const WindowRecord* self = record()) {
            const QSignalBlocker blocker(this);
            setSliderPosition(self->scroll.position);
        }
    }

    // The release of the mouse button that ends line and page steps.
    void endSteps()
    {
        if (!stepping_)
            return;
        stepping_ = false;
        post(SB_ENDSCROLL, 0);
    }

    struct KeyCode {
        int qtKey;
        WPARAM key;
    };
    static constexpr KeyCode keyCodes[] = {
        {Qt::Key_Left, VK_LEFT}, {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Up, VK_UP},      {Qt::Key_Down, VK_DOWN},
        {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_Home, VK_HOME}, {Qt::Key_End, VK_END},
    };

    // The slider key of a key pressed without Ctrl or Alt; 0 for any other.
    static WPARAM SliderKey(const QKeyEvent& event)
    {
        if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return 0;
        for (const KeyCode& entry : keyCodes) {
            if (entry.qtKey == event.key())
                return entry.key;
        }
        return 0;
    }

    static constexpr int FOCUS_FRAME = 2;   // pixels

    int tracked_ = 0;
    bool stepping_ = false;   // a click on an arrow or in the trough, until the button goes up
    int wheelRest_ = 0;
};

} // namespace

QWidget* CreateScrollBarView(const WindowRecord& control, QWidget* parent)
{
    return new ScrollBarView(control, parent);
}
