// The widgets of list boxes and combo boxes (simple, drop-down, drop-down list).
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include "qt_control_view.h"

namespace {

using Change = WindowManager::Change;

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

// The lines of a list box with LBS_USETABSTOPS: each part after a tab starts
// at the next tab stop past the part before it, as the classic list box draws them.
class TabStopDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The stops in dialog units from the list's left edge: none, every 32; one, every so many.
    void setStops(const std::vector<int>& stops) { stops_ = stops; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QStringList parts = item.text.split(QLatin1Char('\t'));
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                                   : QPalette::Inactive;
        const QPalette::ColorRole role = (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        painter->save();
        painter->setPen(option.palette.color(group, role));
        painter->setFont(item.font);
        const QFontMetrics metrics(item.font);
        int x = 0;   // from the left of the text area
        for (int k = 0; k < parts.size(); ++k) {
            if (k > 0)
                x = NextStop(x);
            painter->drawText(QRect(area.left() + x, area.top(), std::max(0, area.width() - x), area.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parts[k]);
            x += metrics.horizontalAdvance(parts[k]);
        }
        painter->restore();
    }

private:
    // The first stop past x, in pixels.
    int NextStop(int x) const
    {
        constexpr int DEFAULT_STOP = 32;   // dialog units between the classic list box's default stops
        if (stops_.size() >= 2) {
            for (int stop : stops_)
                if (DialogUnitsToPixelsX(stop) > x)
                    return DialogUnitsToPixelsX(stop);
        }
        const int every = DialogUnitsToPixelsX(stops_.size() == 1 && stops_[0] > 0 ? stops_[0] : DEFAULT_STOP);
        const int last = stops_.size() >= 2 ? DialogUnitsToPixelsX(stops_.back()) : 0;
        return last + ((x - last) / every + 1) * every;
    }

    std::vector<int> stops_;
};

class ListBoxView : public ControlWidget<QListWidget> {
public:
    ListBoxView(const WindowRecord& control, QWidget* parent) : ControlWidget(control.handle, parent)
    {
        if (control.style & LBS_USETABSTOPS) {
            tabs_ = new TabStopDelegate(this);
            setItemDelegate(tabs_);
        }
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
        if (tabs_ && control.list.tabStops != stops_) {
            stops_ = control.list.tabStops;
            tabs_->setStops(stops_);
            viewport()->update();
        }
        ShowLines(*this, control.list.lines, [this](int line) { return item(line)->text(); });
        if (currentRow() != control.list.selection || control.list.selection < 0) {
            setCurrentRow(control.list.selection);
            if (control.list.selection < 0)
                clearSelection();
        }
    }

private:
    TabStopDelegate* tabs_ = nullptr;
    std::vector<int> stops_;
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
    // The layer decides what the wheel does: a box without the focus stays as it is.
    void wheelEvent(QWheelEvent* event) override
    {
        if (const int notches = WheelNotches(*event, wheelRest_); notches != 0)
            SendInput(UserWheel, handle_, notches);
        event->accept();
    }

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
    int wheelRest_ = 0;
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

} // namespace

QWidget* CreateListBoxView(const WindowRecord& control, QWidget* parent)
{
    return new ListBoxView(control, parent);
}

QWidget* CreateComboBoxView(const WindowRecord& control, QWidget* parent)
{
    if ((control.style & CBS_TYPEMASK) == CBS_SIMPLE)
        return new SimpleComboBoxView(control, parent);
    return new ComboBoxView(control, parent);
}
