// Message boxes on Qt: buttons and icons by the box's style, the answer as the classic button id.
#include "qt_message_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <initializer_list>

#include "qt_support.h"


namespace {

struct BoxButton {
    QMessageBox::StandardButton button;
    int id;
};

struct BoxButtons {
    UINT type;
    std::initializer_list<BoxButton> buttons;   // the first is the default
};

constexpr BoxButtons boxButtons[] = {
    {MB_OK, {{QMessageBox::Ok, IDOK}}},
    {MB_OKCANCEL, {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}},
    {MB_ABORTRETRYIGNORE, {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}}},
    {MB_YESNOCANCEL, {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}},
    {MB_YESNO, {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}},
    {MB_RETRYCANCEL, {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}},
};

struct BoxIcon {
    UINT style;
    QMessageBox::Icon icon;
};

constexpr BoxIcon boxIcons[] = {
    {MB_ICONHAND, QMessageBox::Critical},
    {MB_ICONQUESTION, QMessageBox::Question},
    {MB_ICONEXCLAMATION, QMessageBox::Warning},
    {MB_ICONASTERISK, QMessageBox::Information},
};

const BoxButtons& ButtonsOf(UINT style)
{
    for (const BoxButtons& entry : boxButtons) {
        if (entry.type == (style & MB_TYPEMASK))
            return entry;
    }
    return boxButtons[0];
}

QMessageBox::Icon IconOf(UINT style)
{
    for (const BoxIcon& entry : boxIcons) {
        if (entry.style == (style & MB_ICONMASK))
            return entry.icon;
    }
    return QMessageBox::NoIcon;
}

// The answer of a box closed without a button: Cancel where it has one, else its only button.
int ClosedAnswer(const BoxButtons& kind)
{
    for (const BoxButton& button : kind.buttons) {
        if (button.id == IDCANCEL)
            return IDCANCEL;
    }
    return kind.buttons.begin()->id;
}

} // namespace

int ShowMessageBox(QWidget* parent, LPCSTR text, LPCSTR caption, UINT style)
{
    const BoxButtons& kind = ButtonsOf(style);
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(IconOf(style));
    box.setWindowTitle(ToQString(caption ? caption : ""));
    box.setText(ToQString(text ? text : ""));
    box.setWindowModality(Qt::ApplicationModal);
    QMessageBox::StandardButtons buttons;
    for (const BoxButton& button : kind.buttons)
        buttons |= button.button;
    box.setStandardButtons(buttons);
    box.setDefaultButton(kind.buttons.begin()->button);
    box.exec();
    const QMessageBox::StandardButton chosen = box.standardButton(box.clickedButton());
    for (const BoxButton& button : kind.buttons) {
        if (button.button == chosen)
            return button.id;
    }
    return ClosedAnswer(kind);
}
