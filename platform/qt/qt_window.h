// The widgets of top-level windows and dialogs: a menu bar over the client area that shows what the program drew and takes the mouse.
#pragma once
#include "window_manager.h"  // before Qt: see qt_backend.cpp

#include <QColor>
#include <QWidget>

class QMenuBar;

// The client area: paints the window's display list and holds its controls.
class QtClientArea : public QWidget {
public:
    QtClientArea(HWND window, QColor background, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const HWND window_;
    const QColor background_;
};

class QtWindow : public QWidget {
public:
    // parent: the widget of a dialog's owner, else nullptr.
    QtWindow(const WindowRecord& window, QWidget* parent);

    QWidget* clientArea() const;
    void showText(const WindowRecord& window);
    void showMenu(const WindowRecord& window);
    // The client area as large as the layer's (its frame less the layer's
    // menu bar) under a menu bar as high as Qt draws it; a dialog keeps its
    // offset from its owner (owner: the owner's record, or nullptr).
    void showGeometry(const WindowRecord& window, const WindowRecord* owner);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOut();

    const HWND window_;
    const bool dialog_;
    QMenuBar* leftBar_;
    QMenuBar* rightBar_;
    QtClientArea* client_;
    QSize clientSize_{0, 0};
    bool hasMenu_ = false;
};
