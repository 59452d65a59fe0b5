// The Qt backend: a widget per window and control, kept in step with the layer, and the wait for the user's input.
#include "qt_backend.h"

#include "window_manager.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QUrl>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "qt_controls.h"
#include "qt_dialog_keys.h"
#include "qt_message_box.h"
#include "qt_support.h"
#include "qt_window.h"

namespace {

using Change = WindowManager::Change;

WindowManager& Manager() { return WindowManager::instance(); }

// Pixel size of the application font: its character cell fits the 8 x 16
// pixels the layer's dialog units are measured in.
constexpr int FONT_PIXEL_SIZE = 12;

// Notes the application's quit request (the session ending, for instance).
class QuitWatcher : public QObject {
public:
    bool quitting = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Quit)
            quitting = true;
        return QObject::eventFilter(watched, event);
    }
};

bool IsWindowKind(const WindowRecord& record)
{
    return record.kind != WindowKind::Control;
}

bool AnyWindowLeft()
{
    for (HWND handle : Manager().windows()) {
        const WindowRecord* record = Manager().find(handle);
        if (record && IsWindowKind(*record))
            return true;
    }
    return false;
}

// A window that owns a running dialog is disabled by the layer; the
// dialog's modality already keeps the user out, so the window is not grayed.
bool OwnsRunningDialog(HWND window)
{
    for (HWND dialog : Manager().dialogs()) {
        const WindowRecord* record = Manager().find(dialog);
        if (record && record->parent == window)
            return true;
    }
    return false;
}

std::string ScreenshotName(const WindowRecord& window)
{
    return window.kind == WindowKind::Dialog ? window.templateName : "main";
}

int layerStateShown = 0;   // depth of ShowingLayerState

} // namespace

ShowingLayerState::ShowingLayerState() { ++layerStateShown; }
ShowingLayerState::~ShowingLayerState() { --layerStateShown; }
bool ShowingLayerState::active() { return layerStateShown > 0; }

struct QtBackend::State {
    std::map<HWND, QPointer<QWidget>> widgets;
    std::deque<std::function<void()>> idleActions;
    bool posted = false;
    std::atomic<bool> woken = false;   // set by wake, from any thread
    bool busy = false;
    QuitWatcher quitWatcher;
    std::set<std::string> screenshotsTaken;
    HWND focusShown = 0;   // the control last given the layer's focus

    QtWindow* windowOf(HWND handle) const
    {
        auto it = widgets.find(handle);
        return it == widgets.end() ? nullptr : dynamic_cast<QtWindow*>(it->second.data());
    }

    void showWindow(QtWindow& widget, const WindowRecord& window, Change what) const
    {
        switch (what) {
        case Change::Text: widget.showText(window); break;
        case Change::Menu: widget.showMenu(window); break;
        case Change::Geometry: widget.showGeometry(window, Manager().find(window.parent)); break;
        case Change::Enabled: widget.setEnabled(window.enabled || OwnsRunningDialog(window.handle)); break;
        case Change::Drawing: widget.clientArea()->update(); break;
        case Change::State: break;
        case Change::Visible:
            widget.setVisible(window.visible);
            if (window.visible) {
                widget.raise();
                widget.activateWindow();
            }
            break;
        }
    }

    void saveScreenshots()
    {
        const char* directory = std::getenv("WEXO_SCREENSHOT_DIR");
        if (!directory || !*directory)
            return;
        for (const auto& [handle, widget] : widgets) {
            const WindowRecord* record = Manager().find(handle);
            if (!record || !IsWindowKind(*record) || !record->visible || !widget || !widget->isVisible())
                continue;
            const std::string name = ScreenshotName(*record);
            if (screenshotsTaken.insert(name).second) {
                QDir().mkpath(QString::fromLocal8Bit(directory));
                SaveWindowImage(handle, std::string(directory) + "/" + name + ".png");
            }
        }
    }
};

QtBackend::QtBackend() : state_(std::make_unique<State>())
{
    QFont font = QApplication::font();
    font.setPixelSize(FONT_PIXEL_SIZE);
    QApplication::setFont(font);
    QApplication::setQuitOnLastWindowClosed(false);
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(&state_->quitWatcher);
        WatchDialogKeys(*application);
    }
}

QtBackend::~QtBackend()
{
    if (current() == this)
        SetBackend(nullptr);
    setBusy(false);
    const ShowingLayerState showing;
    for (auto& [handle, widget] : state_->widgets)
        delete widget.data();
}

QtBackend* QtBackend::current()
{
    return dynamic_cast<QtBackend*>(&CurrentBackend());
}

QWidget* QtBackend::widgetOf(HWND window) const
{
    auto it = state_->widgets.find(window);
    return it == state_->widgets.end() ? nullptr : it->second.data();
}

int QtBackend::messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    // Over the window of the owner (a control stands for its dialog), unless that is grayed.
    QWidget* parent = widgetOf(owner ? owner : Manager().active());
    if (parent)
        parent = parent->window();
    if (parent && !parent->isEnabled())
        parent = nullptr;
    try {
        return ShowMessageBox(parent, text, caption, style);
    } catch (...) {
        return IDCANCEL;
    }
}

bool QtBackend::waitForInput()
{
    try {
        state_->saveScreenshots();
        state_->posted = false;
        if (!state_->idleActions.empty()) {
            QCoreApplication::processEvents();
            const std::function<void()> action = std::move(state_->idleActions.front());
            state_->idleActions.pop_front();
            action();
            return true;
        }
        while (!state_->posted && !state_->woken.exchange(false)) {
            if (state_->quitWatcher.quitting || !AnyWindowLeft())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return true;
    } catch (...) {
        return false;
    }
}

void QtBackend::wake()
{
    state_->woken = true;
    if (QCoreApplication* application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new QEvent(QEvent::User));
}

void QtBackend::inputPosted()
{
    state_->posted = true;
}

void QtBackend::queueIdleAction(std::function<void()> action)
{
    state_->idleActions.push_back(std::move(action));
}

void QtBackend::clearIdleActions()
{
    state_->idleActions.clear();
}

void QtBackend::windowCreated(HWND window)
{
    const ShowingLayerState showing;
    const WindowRecord* record = Manager().find(window);
    if (!record)
        return;
    if (!IsWindowKind(*record)) {
        QtWindow* parent = state_->windowOf(record->parent);
        if (QWidget* control = parent ? CreateControlWidget(*record, parent->clientArea()) : nullptr)
            state_->widgets[window] = control;
        return;
    }
    QtWindow* owner = record->kind == WindowKind::Dialog ? state_->windowOf(record->parent) : nullptr;
    QtWindow* widget = new QtWindow(*record, owner);
    state_->widgets[window] = widget;
    for (Change what : {Change::Text, Change::Menu, Change::Geometry, Change::Enabled, Change::Visible})
        state_->showWindow(*widget, *record, what);
}

void QtBackend::windowDestroyed(HWND window)
{
    const ShowingLayerState showing;
    auto it = state_->widgets.find(window);
    if (it == state_->widgets.end())
        return;
    QPointer<QWidget> widget = it->second;
    state_->widgets.erase(it);
    delete widget.data();
}

void QtBackend::windowChanged(HWND window, int what)
{
    const ShowingLayerState showing;
    const WindowRecord* record = Manager().find(window);
    QWidget* widget = widgetOf(window);
    if (!record || !widget)
        return;
    const Change change = static_cast<Change>(what);
    if (QtWindow* shown = dynamic_cast<QtWindow*>(widget))
        state_->showWindow(*shown, *record, change);
    else
        ShowControl(*widget, *record, change);
}

void QtBackend::focusChanged(HWND window)
{
    const ShowingLayerState showing;
    // Controls that draw the layer's focus themselves (the sliders) show it
    // moving even while their window is not the active one.
    if (QWidget* before = widgetOf(state_->focusShown))
        before->update();
    state_->focusShown = window;
    const WindowRecord* record = Manager().find(window);
    QWidget* widget = widgetOf(window);
    if (record && widget && !IsWindowKind(*record)) {
        widget->setFocus(Qt::OtherFocusReason);
        widget->update();
    }
}

bool QtBackend::showHelp(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void QtBackend::setBusy(bool busy)
{
    if (busy == state_->busy)
        return;
    state_->busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    // The program is about to block: show the cursor (and paint) now; user input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AfterUserInput()
{
    if (QtBackend* backend = QtBackend::current())
        backend->inputPosted();
}

bool SaveWindowImage(HWND window, const std::string& pngPath)
{
    QtBackend* backend = QtBackend::current();
    QWidget* widget = backend ? backend->widgetOf(window) : nullptr;
    if (!widget)
        return false;
    return widget->grab().save(QString::fromStdString(pngPath), "PNG");
}

int RunOnQt(int argc, char** argv, int (*entry)())
{
    // QApplication keeps a reference to the argument count for its lifetime.
    static int argumentCount = 0;
    argumentCount = argc;
    Backend* previous = nullptr;
    bool installed = false;
    try {
        std::optional<QApplication> application;
        if (!QApplication::instance())
            application.emplace(argumentCount, argv);
        int result = 1;
        {
            QtBackend backend;
            previous = SetBackend(&backend);
            installed = true;
            result = entry ? entry() : 1;
        }
        SetBackend(previous);
        return result;
    } catch (...) {
        if (installed)
            SetBackend(previous);
        return 1;
    }
}
