// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/widgets/FormAccessible.h"

#include "forms/widgets/FormGrid.h"
#include "forms/widgets/FormLabel.h"
#include "forms/widgets/FormWindow.h"
#include "forms/widgets/ScreenReaderAnnouncer.h"

#include <QAccessibleWidget>

namespace vuklan {

namespace {
// Gives Qt's accessibility a tree of window, grids and cells built over the form's widgets.
// formInterface, installed as a factory, picks the interface class by the object's type, and the
// interfaces reach their neighbours through interfaceOf, which asks Qt for the one belonging to a
// widget. They keep no state of their own: roles, names, focus and positions are read from the
// widgets at each request. The way down (child) and the way up (parent) have to agree, so a label
// in a grid names the grid as its parent and the window leaves it out.
QAccessibleInterface* interfaceOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// A label: a text, a button or a cell of its grid.
class LabelInterface final : public QAccessibleWidget, public QAccessibleTableCellInterface {
public:
    explicit LabelInterface(FormLabel* label) : QAccessibleWidget(label, label->accessibleRole()) {}

    // The cast holds because the constructor accepts nothing but a FormLabel.
    FormLabel* label() const { return static_cast<FormLabel*>(widget()); }

    // Read from the label at each request, since the role can be set after the interface was made;
    // FormGrid's constructor, for one, turns its labels into cells.
    QAccessible::Role role() const override { return label()->accessibleRole(); }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return label()->accessibleText();
        case QAccessible::Value:
            // A plain text gives its caption as its value as well, beside the accessible text that
            // is its name; buttons and cells have an empty value.
            return role() == QAccessible::StaticText ? label()->caption() : QString();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (FormGrid* grid = label()->grid()) {
            s.invisible = false; // an open square is still a cell of the field
            // The keyboard focus is on the grid widget, not on its cells, so the marked cell
            // reports itself focused while the grid has it.
            s.focused = grid->hasFocus() && grid->markedCell() == label()->cellIndex();
            s.focusable = grid->focusPolicy() != Qt::NoFocus;
        }
        return s;
    }
    QAccessibleInterface* parent() const override {
        // Qt's own answer would be the parent widget, but the window does not list this label
        // among its children; the grid does.
        if (FormGrid* grid = label()->grid())
            return interfaceOf(grid);
        return QAccessibleWidget::parent();
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Offered only to a label in a grid: the row and column methods below use grid() without a
        // null check.
        if (type == QAccessible::TableCellInterface && label()->grid())
            return static_cast<QAccessibleTableCellInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // A button's one action is its press.
    QStringList actionNames() const override {
        return role() == QAccessible::Button ? QStringList{pressAction()} : QStringList{};
    }
    // The key comes as the accelerator: AT-SPI joins the bindings with ";" and reads them as
    // mnemonic, path through the menus and accelerator, and a screen reader says the last.
    QStringList keyBindingsForAction(const QString& action) const override {
        if (role() == QAccessible::Button && action == pressAction() &&
            !label()->accessibleKeyBinding().isEmpty())
            return {QString(), QString(), label()->accessibleKeyBinding()};
        return {};
    }
    void doAction(const QString& action) override {
        // The Click runs once the request is answered, as a button's animated click does: its
        // command may open a modal box, and the screen reader must not wait for that to close.
        if (role() == QAccessible::Button && action == pressAction())
            QMetaObject::invokeMethod(label(), "click", Qt::QueuedConnection);
    }

    // As a cell.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Cells are numbered row by row: in a grid of 9 columns, cell 21 is at column 21 % 9 = 3 and
    // row 21 / 9 = 2, both counted from 0.
    int columnIndex() const override { return label()->cellIndex() % label()->grid()->columns(); }
    int rowIndex() const override { return label()->cellIndex() / label()->grid()->columns(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }
};

// A grid: a table of its cells.
class GridInterface final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridInterface(FormGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

    FormGrid* grid() const { return static_cast<FormGrid*>(widget()); }

    // Counts the whole table whether or not its cells are shown, so a cell keeps its index when
    // its label is hidden.
    int childCount() const override { return grid()->rows() * grid()->columns(); }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount() ? interfaceOf(grid()->cell(index)) : nullptr;
    }
    // Compares the widgets behind the interfaces, not the interface pointers; a null child or one
    // from elsewhere gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (child && child->object() == grid()->cell(i))
                return i;
        return -1;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // Row and column are checked separately because the index alone would not reveal a column
        // that is too large: with 9 columns, row 0 and column 9 would give index 9, the first cell
        // of row 1.
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return child(row * grid()->columns() + column);
    }
    // The grid has a mark, told as focus, but no selection: the selection queries answer none and
    // the requests to change it report failure.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        // columnText is an optional callback; without it a column has no description.
        return grid()->columnText ? grid()->columnText(column) : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid()->columns(); }
    int rowCount() const override { return grid()->rows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}
};

// A notice for the screen reader: a notification whose name is its text.
class NoticeInterface final : public QAccessibleWidget {
public:
    explicit NoticeInterface(NoticeWidget* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<NoticeWidget*>(widget())->text() : QString();
    }
};

// A window: its controls, a grid's cells only within their grid.
class WindowInterface final : public QAccessibleWidget {
public:
    explicit WindowInterface(FormWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override {
        // One list serves both the range check and the access, as each call to children() builds a
        // new one.
        const QList<QWidget*> all = children();
        return index >= 0 && index < all.size() ? interfaceOf(all[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // An object that is not a widget casts to null, which the list never holds, so the result
        // is -1.
        return child ? int(children().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    // Built afresh at each request from the widget's direct children, so indices follow what is
    // shown at the moment: when a control is hidden, those after it move down by one.
    QList<QWidget*> children() const {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // Objects that are not widgets are passed over, and so are child widgets that are
            // windows themselves, such as dialogs.
            if (!child || child->isWindow())
                continue;
            // A cell is reached through its grid; listed here too, it would appear twice in the
            // tree.
            if (auto* label = qobject_cast<FormLabel*>(child); label && label->grid())
                continue;
            if (child->isHidden())
                continue; // a notice while it is not shown, a label that only names a box
            shown << child;
        }
        return shown;
    }
};

// Qt calls this for objects of other kinds as well; null means that this factory has nothing for
// them and lets Qt go on looking. A returned interface belongs to Qt, which keeps and deletes it.
QAccessibleInterface* formInterface(const QString&, QObject* object) {
    if (auto* label = qobject_cast<FormLabel*>(object))
        return new LabelInterface(label);
    if (auto* grid = qobject_cast<FormGrid*>(object))
        return new GridInterface(grid);
    if (auto* notice = qobject_cast<NoticeWidget*>(object))
        return new NoticeInterface(notice);
    if (auto* window = qobject_cast<FormWindow*>(object))
        return new WindowInterface(window);
    return nullptr;
}
} // namespace

void installFormAccessibility() {
    // The initialiser of a local static runs once, even if first calls coincide, so the factory is
    // installed a single time however many windows call this.
    static const bool installed = [] {
        QAccessible::installFactory(formInterface);
        return true;
    }();
    (void)installed;
}

} // namespace vuklan
