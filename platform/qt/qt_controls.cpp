// The control widgets: buttons, check boxes, radio buttons, group boxes, statics and edits; the kind of each control to its widget.
#include "qt_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "qt_control_view.h"
#include "qt_painter.h"

namespace {

using Change = WindowManager::Change;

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
    case ControlKind::ListBox: widget = CreateListBoxView(control, parent); break;
    case ControlKind::ComboBox: widget = CreateComboBoxView(control, parent); break;
    case ControlKind::ScrollBar: widget = CreateScrollBarView(control, parent); break;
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
