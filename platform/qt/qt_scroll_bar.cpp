// The widget of a scroll bar: the user's actions reported as scroll codes.
#include <QKeyEvent>
#include <QMouseEvent>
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

    void keyReleaseEvent(QKeyEvent* event) override
    {
        QScrollBar::keyReleaseEvent(event);
        if (!event->isAutoRepeat())
            endSteps();
    }

    void wheelEvent(QWheelEvent* event) override
    {
        const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
        if (delta != 0 && isEnabled()) {
            post(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
            post(SB_ENDSCROLL, 0);
        }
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

    // The release that ends line and page steps.
    void endSteps()
    {
        if (!stepping_)
            return;
        stepping_ = false;
        post(SB_ENDSCROLL, 0);
    }

    int tracked_ = 0;
    bool stepping_ = false;
};

} // namespace

QWidget* CreateScrollBarView(const WindowRecord& control, QWidget* parent)
{
    return new ScrollBarView(control, parent);
}
