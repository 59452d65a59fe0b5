// The control widgets: buttons, check boxes, radio buttons, group boxes, statics, edits, list and combo boxes, scroll bars.
#include "qt_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "qt_painter.h"
#include "qt_support.h"
#include "user.h"

namespace {

using Change = WindowManager::Change;

QRect FrameOf(const WindowRecord& control)
{
    const RECT& frame = control.frame;
    return QRect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
}

Qt::FocusPolicy FocusPolicyOf(const WindowRecord& control)
{
    return (control.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
}

// What every control widget does: show its record.
class ControlView {
public:
    virtual ~ControlView() = default;
    virtual void showState(const WindowRecord& control, Change what) = 0;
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

//
// Buttons.
//
class PushButtonView : public ControlWidget<QPushButton> {
public:
    PushButtonView(const WindowRecord& control, QWidget* parent) : ControlWidget(control.handle, parent)
    {
        setAutoDefault(false);
        setFocusPolicy(FocusPolicyOf(control));
        connect(this, &QAbstractButton::clicked, this, [this] { SendInput(UserClick, handle_); });
    }

    void showState(const WindowRecord& control, Change) override
    {
        setText(ToQString(control.text));
        setDefault((control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    }
};

void ShowCheck(QCheckBox& box, int check)
{
    box.setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
}

void ShowCheck(QRadioButton& button, int check)
{
    button.setChecked(check != 0);
}

// Check boxes and radio buttons: a click is reported, and the box shows the
// layer's check again at once; only the program (or an automatic style in
// the layer) changes it.
template <typename Box>
class CheckView : public ControlWidget<Box> {
public:
    CheckView(const WindowRecord& control, QWidget* parent) : ControlWidget<Box>(control.handle, parent)
    {
        this->setFocusPolicy(FocusPolicyOf(control));
        QObject::connect(this, &QAbstractButton::clicked, this, [this] {
            SendInput(UserClick, this->handle_);
            if (const WindowRecord* self = this->record()) {
                const QSignalBlocker blocker(this);
                ShowCheck(*this, self->check);
            }
        });
    }

    void showState(const WindowRecord& control, Change) override
    {
        this->setText(ToQString(control.text));
        ShowCheck(*this, control.check);
    }
};

class CheckBoxView : public CheckView<QCheckBox> {
public:
    CheckBoxView(const WindowRecord& control, QWidget* parent) : CheckView(control, parent)
    {
        const DWORD type = control.style & BS_TYPEMASK;
        setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
    }
};

class RadioButtonView : public CheckView<QRadioButton> {
public:
    RadioButtonView(const WindowRecord& control, QWidget* parent) : CheckView(control, parent)
    {
        setAutoExclusive(false);   // the layer checks and clears the buttons of a group
    }
};

class GroupBoxView : public ControlWidget<QGroupBox> {
public:
    GroupBoxView(const WindowRecord& control, QWidget* parent) : ControlWidget(control.handle, parent)
    {
        // A frame around other controls: it lies beneath them and takes no clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        lower();
    }

    void showState(const WindowRecord& control, Change) override { setTitle(ToQString(control.text)); }
};

//
// Static controls.
//
// "&&" shows one "&"; a single "&" marks the mnemonic and does not show.
std::string WithoutPrefix(const std::string& text)
{
    std::string shown;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '&' && k + 1 < text.size())
            ++k;
        shown += text[k];
    }
    return shown;
}

struct StaticShape {
    DWORD type;
    QRgb color;
    bool filled;   // a rectangle; else a frame
};

constexpr StaticShape staticShapes[] = {
    {SS_BLACKRECT, 0xFF000000, true},   {SS_GRAYRECT, 0xFF808080, true},   {SS_WHITERECT, 0xFFFFFFFF, true},
    {SS_BLACKFRAME, 0xFF000000, false}, {SS_GRAYFRAME, 0xFF808080, false}, {SS_WHITEFRAME, 0xFFFFFFFF, false},
};

class StaticView : public ControlWidget<QLabel> {
public:
    StaticView(const WindowRecord& control, QWidget* parent) : ControlWidget(control.handle, parent)
    {
        setTextFormat(Qt::PlainText);
        const DWORD type = control.style & SS_TYPEMASK;
        setAlignment((type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
        for (const StaticShape& shape : staticShapes) {
            if (shape.type != type)
                continue;
            QPalette colors = palette();
            colors.setColor(shape.filled ? QPalette::Window : QPalette::WindowText, QColor::fromRgb(shape.color));
            setPalette(colors);
            setAutoFillBackground(shape.filled);
            if (!shape.filled)
                setFrameStyle(QFrame::Box | QFrame::Plain);
        }
    }

    void showState(const WindowRecord& control, Change) override
    {
        const DWORD type = control.style & SS_TYPEMASK;
        if (type == SS_ICON) {
            if (const Image* icon = TheResources().icon(control.text))
                setPixmap(QPixmap::fromImage(ToQImage(*icon)));
            return;
        }
        for (const StaticShape& shape : staticShapes) {
            if (shape.type == type)
                return;
        }
        setText(ToQString((control.style & SS_NOPREFIX) ? control.text : WithoutPrefix(control.text)));
    }
};

//
// Edit boxes: each change the user makes goes to the layer with the whole text.
//
class EditView : public ControlWidget<QLineEdit> {
public:
    EditView(const WindowRecord& control, QWidget* parent) : ControlWidget(control.handle, parent)
    {
        setFrame((control.style & WS_BORDER) != 0);
        setFocusPolicy(FocusPolicyOf(control));
        if (control.style & ES_PASSWORD)
            setEchoMode(QLineEdit::Password);
        const DWORD align = control.style & (ES_CENTER | ES_RIGHT);
        setAlignment((align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        connect(this, &QLineEdit::textEdited, this,
                [this](const QString& text) { SendInput(UserType, handle_, FromQString(text)); });
    }

    void showState(const WindowRecord& control, Change what) override
    {
        // While typed texts wait for the program, the box already shows the newest.
        if (what == Change::Text && control.typed.empty() && text() != ToQString(control.text))
            setText(ToQString(control.text));
        if (what == Change::State)
            setSelection(control.selectionStart, control.selectionEnd - control.selectionStart);
    }
};

//
// List boxes and combo boxes.
//
// Shows the lines in a list or combo box: lines added at the end are appended, any other change rebuilds the box.
template <typename Box, typename TextAt>
void ShowLines(Box& box, const std::vector<std::string>& lines, TextAt textAt)
{
    const int shown = box.count();
    const int wanted = static_cast<int>(lines.size());
    int same = 0;
    while (same < shown && same < wanted && textAt(same) == ToQString(lines[static_cast<std::size_t>(same)]))
        ++same;
    if (same == shown && same == wanted)
        return;
    if (same < shown) {
        box.clear();
        same = 0;
    }
    QStringList added;
    for (int k = same; k < wanted; ++k)
        added << ToQString(lines[static_cast<std::size_t>(k)]);
    box.addItems(added);
}

class ListBoxView : public ControlWidget<QListWidget> {
public:
    ListBoxView(const WindowRecord& control, QWidget* parent) : ControlWidget(control.handle, parent)
    {
        setSelectionMode(QAbstractItemView::SingleSelection);
        setFocusPolicy(FocusPolicyOf(control));
        connect(this, &QListWidget::currentRowChanged, this, [this](int line) {
            if (line >= 0)
                SendInput(UserSelect, handle_, line, false);
        });
        connect(this, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { SendInput(UserSelect, handle_, row(item), true); });
    }

    void showState(const WindowRecord& control, Change) override
    {
        ShowLines(*this, control.list.lines, [this](int line) { return item(line)->text(); });
        if (currentRow() != control.list.selection || control.list.selection < 0) {
            setCurrentRow(control.list.selection);
            if (control.list.selection < 0)
                clearSelection();
        }
    }
};

bool HasEdit(const WindowRecord& combo)
{
    return (combo.style & CBS_TYPEMASK) != CBS_DROPDOWNLIST;
}

constexpr int COMBO_HEIGHT = DialogUnitsToPixelsY(12);   // the box itself; the rest of the frame is its list
constexpr int LIST_LINE_HEIGHT = DIALOG_BASE_Y;

class ComboBoxView : public ControlWidget<QComboBox> {
public:
    ComboBoxView(const WindowRecord& control, QWidget* parent) : ControlWidget(control.handle, parent)
    {
        setEditable(HasEdit(control));
        setInsertPolicy(QComboBox::NoInsert);
        setFocusPolicy(FocusPolicyOf(control));
        setMaxVisibleItems(std::max(1, (FrameOf(control).height() - COMBO_HEIGHT) / LIST_LINE_HEIGHT));
        connect(this, &QComboBox::activated, this, [this](int line) { SendInput(UserSelect, handle_, line, false); });
        if (QLineEdit* edit = lineEdit()) {
            connect(edit, &QLineEdit::textEdited, this,
                    [this](const QString& text) { SendInput(UserType, handle_, FromQString(text)); });
        }
        view()->window()->installEventFilter(this);
    }

    ~ComboBoxView() override { view()->window()->removeEventFilter(this); }

    QRect placeOf(const WindowRecord& control) const override
    {
        QRect place = FrameOf(control);
        place.setHeight(std::min(place.height(), COMBO_HEIGHT));
        return place;
    }

    void showState(const WindowRecord& control, Change) override
    {
        ShowLines(*this, control.list.lines, [this](int line) { return itemText(line); });
        if (currentIndex() != control.list.selection)
            setCurrentIndex(control.list.selection);
        if (isEditable() && currentText() != ToQString(control.text))
            setEditText(ToQString(control.text));
        if (control.dropped != droppedShown_) {
            droppedShown_ = control.dropped;
            showDropped(control.dropped);
        }
    }

protected:
    // The list's window shown or hidden, whatever the user did for it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool shown = event->type() == QEvent::Show;
        if (watched == view()->window() && (shown || event->type() == QEvent::Hide))
            SendInput(UserDropDown, handle_, shown);
        return QComboBox::eventFilter(watched, event);
    }

private:
    void showDropped(bool dropped)
    {
        if (view()->window()->isVisible() == dropped)
            return;
        if (dropped)
            showPopup();
        else
            hidePopup();
    }

    bool droppedShown_ = false;
};

// A simple combo box (CBS_SIMPLE): an edit line above a list that is always shown.
class SimpleComboBoxView : public ControlWidget<QWidget> {
public:
    SimpleComboBoxView(const WindowRecord& control, QWidget* parent)
        : ControlWidget(control.handle, parent), edit_(new QLineEdit(this)), list_(new QListWidget(this))
    {
        setFocusPolicy(FocusPolicyOf(control));
        setFocusProxy(list_);
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        connect(list_, &QListWidget::currentRowChanged, this, [this](int line) {
            if (line >= 0)
                SendInput(UserSelect, handle_, line, false);
        });
        connect(edit_, &QLineEdit::textEdited, this,
                [this](const QString& text) { SendInput(UserType, handle_, FromQString(text)); });
        for (QWidget* part : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(list_)})
            part->installEventFilter(this);
    }

    void showState(const WindowRecord& control, Change) override
    {
        const QSignalBlocker listBlocker(list_);
        const QSignalBlocker editBlocker(edit_);
        ShowLines(*list_, control.list.lines, [this](int line) { return list_->item(line)->text(); });
        if (list_->currentRow() != control.list.selection || control.list.selection < 0) {
            list_->setCurrentRow(control.list.selection);
            if (control.list.selection < 0)
                list_->clearSelection();
        }
        if (edit_->text() != ToQString(control.text))
            edit_->setText(ToQString(control.text));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        edit_->setGeometry(0, 0, width(), COMBO_HEIGHT);
        list_->setGeometry(0, COMBO_HEIGHT, width(), std::max(0, height() - COMBO_HEIGHT));
    }

    // The focus the user gives the edit line or the list is the box's.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && GetFocus() != handle_)
            SendInput(UserFocus, handle_);
        return QWidget::eventFilter(watched, event);
    }

private:
    QLineEdit* edit_;
    QListWidget* list_;
};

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

QWidget* CreateButton(const WindowRecord& control, QWidget* parent)
{
    switch (control.style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return new CheckBoxView(control, parent);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return new RadioButtonView(control, parent);
    case BS_GROUPBOX:
        return new GroupBoxView(control, parent);
    default:
        return new PushButtonView(control, parent);
    }
}

} // namespace

QWidget* CreateControlWidget(const WindowRecord& control, QWidget* parent)
{
    QWidget* widget = nullptr;
    switch (control.control) {
    case ControlKind::Button: widget = CreateButton(control, parent); break;
    case ControlKind::Static: widget = new StaticView(control, parent); break;
    case ControlKind::Edit: widget = new EditView(control, parent); break;
    case ControlKind::ListBox: widget = new ListBoxView(control, parent); break;
    case ControlKind::ComboBox:
        if ((control.style & CBS_TYPEMASK) == CBS_SIMPLE)
            widget = new SimpleComboBoxView(control, parent);
        else
            widget = new ComboBoxView(control, parent);
        break;
    case ControlKind::ScrollBar: widget = new ScrollBarView(control, parent); break;
    case ControlKind::None: return nullptr;
    }
    for (Change what : {Change::Geometry, Change::Enabled, Change::Text, Change::State, Change::Visible})
        ShowControl(*widget, control, what);
    return widget;
}

void ShowControl(QWidget& widget, const WindowRecord& control, WindowManager::Change what)
{
    ControlView* view = dynamic_cast<ControlView*>(&widget);
    if (!view)
        return;
    const QSignalBlocker blocker(&widget);
    switch (what) {
    case Change::Geometry: widget.setGeometry(view->placeOf(control)); break;
    case Change::Enabled: widget.setEnabled(control.enabled); break;
    case Change::Visible: widget.setVisible(control.visible); break;
    case Change::Text:
    case Change::State: view->showState(control, what); break;
    case Change::Menu:
    case Change::Drawing: break;
    }
}
