// Top-level windows and dialogs: caption, menu bar, client area painting, close box, Enter and Escape, the mouse buttons.
#include "qt_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

#include "gdi.h"
#include "qt_menus.h"
#include "qt_painter.h"
#include "qt_support.h"

namespace {

struct StockBrush {
    int stock;
    QRgb color;
};

constexpr StockBrush stockBrushes[] = {
    {WHITE_BRUSH, 0xFFFFFFFF}, {LTGRAY_BRUSH, 0xFFC0C0C0}, {GRAY_BRUSH, 0xFF808080},
    {DKGRAY_BRUSH, 0xFF404040}, {BLACK_BRUSH, 0xFF000000},
};

// A window's class brush when it is a stock one; white otherwise, and for
// dialogs, which the classic dialog manager paints in the window colour.
QColor BackgroundOf(const WindowRecord& window)
{
    const WindowManager::ClassRecord* windowClass = WindowManager::instance().findClass(window.className);
    if (window.kind == WindowKind::TopLevel && windowClass) {
        for (const StockBrush& brush : stockBrushes) {
            if (windowClass->wc.hbrBackground == GetStockObject(brush.stock))
                return QColor::fromRgb(brush.color);
        }
    }
    return Qt::white;
}

Qt::WindowFlags FlagsOf(const WindowRecord& window)
{
    if (window.kind == WindowKind::Dialog)
        return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    return Qt::Window;
}

} // namespace

QtClientArea::QtClientArea(HWND window, QColor background, QWidget* parent)
    : QWidget(parent), window_(window), background_(background)
{
}

void QtClientArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    if (const WindowRecord* record = WindowManager::instance().find(window_))
        PaintDisplay(painter, record->display);
}

void QtClientArea::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::RightButton)
        SendInput(UserRightClick, window_, at.x(), at.y());
    else if (event->button() == Qt::LeftButton)
        SendInput(UserMouse, window_, WM_LBUTTONDOWN, at.x(), at.y());
    else
        QWidget::mousePressEvent(event);
}

// Without mouse tracking Qt reports moves only while a button is held: a drag.
void QtClientArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    SendInput(UserMouse, window_, WM_MOUSEMOVE, at.x(), at.y());
}

void QtClientArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    SendInput(UserMouse, window_, WM_LBUTTONUP, at.x(), at.y());
}

QtWindow::QtWindow(const WindowRecord& window, QWidget* parent)
    : QWidget(parent, FlagsOf(window)),
      window_(window.handle),
      dialog_(window.kind == WindowKind::Dialog),
      leftBar_(new QMenuBar(this)),
      rightBar_(new QMenuBar(this)),
      client_(new QtClientArea(window.handle, BackgroundOf(window), this))
{
    leftBar_->setNativeMenuBar(false);
    rightBar_->setNativeMenuBar(false);
    // A modal dialog keeps the user out of the windows it was opened from,
    // not out of a modeless one beside them (the on-screen keyboard).
    if (dialog_ && !window.modeless)
        setWindowModality(Qt::WindowModal);
}

QWidget* QtWindow::clientArea() const
{
    return client_;
}

void QtWindow::showText(const WindowRecord& window)
{
    setWindowTitle(ToQString(window.text));
}

void QtWindow::showMenu(const WindowRecord& window)
{
    ShowMenuBar(window_, window.menu, *leftBar_, *rightBar_);
    hasMenu_ = window.menu != 0;
    layOut();
}

void QtWindow::showGeometry(const WindowRecord& window, const WindowRecord* owner)
{
    const RECT& frame = window.frame;
    const int layerMenuBar = window.menu ? MENU_BAR_HEIGHT : 0;
    clientSize_ = QSize(frame.right - frame.left, std::max(0, frame.bottom - frame.top - layerMenuBar));
    QPoint position(frame.left, frame.top);
    if (owner && parentWidget())
        position = parentWidget()->pos() + QPoint(frame.left - owner->frame.left, frame.top - owner->frame.top);
    move(position);
    layOut();
}

void QtWindow::layOut()
{
    const int barHeight = hasMenu_ ? std::max(leftBar_->sizeHint().height(), rightBar_->sizeHint().height()) : 0;
    const int width = clientSize_.width();
    const int rightWidth = hasMenu_ && !rightBar_->actions().isEmpty() ? rightBar_->sizeHint().width() : 0;
    leftBar_->setGeometry(0, 0, width - rightWidth, barHeight);
    rightBar_->setGeometry(width - rightWidth, 0, rightWidth, barHeight);
    leftBar_->setVisible(hasMenu_);
    rightBar_->setVisible(rightWidth > 0);
    client_->setGeometry(0, barHeight, width, clientSize_.height());
    setFixedSize(width, clientSize_.height() + barHeight);
}

void QtWindow::closeEvent(QCloseEvent* event)
{
    // The program decides whether its window goes away.
    event->ignore();
    SendInput(UserClose, window_);
}

void QtWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (!dialog_ || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape))
        return QWidget::keyPressEvent(event);
    SendInput(UserKey, window_, key == Qt::Key_Escape ? VK_ESCAPE : VK_RETURN);
}
