// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/widgets/FormGrid.h"

#include "forms/widgets/FormLabel.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace vuklan {

namespace {
// "К" and "Т", the letters a Russian layout puts on the keys of R and N.
constexpr int kCyrillicKa = 0x041A;
constexpr int kCyrillicTe = 0x0422;
} // namespace

FormGrid::FormGrid(QWidget* parent, std::vector<FormLabel*> cells, int columns)
    : QWidget(parent), cells_(std::move(cells)), columns_(columns) {
    QRect area;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        area |= cells_[i]->geometry();
        cells_[i]->setGrid(this, int(i));
        cells_[i]->setAccessibleRole(QAccessible::Cell);
    }
    setGeometry(area);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    lower(); // beneath the cells, above the window's own background
}

void FormGrid::paintEvent(QPaintEvent*) {
    // The cells draw the mark themselves; the grid draws it only where the cell is hidden (an
    // open square), over the window's background.
    FormLabel* marked = cells_[std::size_t(markedCell())];
    if (!hasFocus() || marked->isVisible())
        return;
    QPainter painter(this);
    FormLabel::paintCellMark(painter, marked->geometry().translated(-pos()));
}

QString FormGrid::cellName(int cell) const {
    return cellText ? cellText(cell) : cells_[std::size_t(cell)]->caption();
}

void FormGrid::showMarkAt(int cell, bool shown) {
    if (markByRows_) {
        const int first = cell - cell % columns_;
        for (int at = first; at < first + columns_; ++at)
            cells_[std::size_t(at)]->setFocusMark(shown);
        return;
    }
    FormLabel* label = cells_[std::size_t(cell)];
    label->setFocusMark(shown);
    if (!label->isVisible())
        update(label->geometry().translated(-pos()));
}

void FormGrid::notifyMarkFocus() {
    // A screen reader follows the mark from cell to cell.
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent event(cells_[std::size_t(markedCell())], QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void FormGrid::focusTold() {
    if (hasFocus() && onFocusTold)
        onFocusTold();
}

void FormGrid::markMoved(int from) {
    if (from == markedCell())
        return;
    showMarkAt(from, false);
    showMarkAt(markedCell(), hasFocus());
    notifyMarkFocus();
}

void FormGrid::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if ((event->key() == Qt::Key_N || event->key() == kCyrillicTe) &&
        (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        event->accept();
        if (onNextPlace)
            onNextPlace(modifiers == Qt::ShiftModifier);
        return;
    }
    const int mark = markedCell();
    int row = mark / columns_;
    int column = mark % columns_;
    std::optional<Qt::MouseButton> button;
    switch (plain ? event->key() : shiftF10 ? int(Qt::Key_Menu) : 0) {
    case Qt::Key_Left: // at an edge the mark stays
        column = std::max(column - 1, 0);
        break;
    case Qt::Key_Right:
        column = std::min(column + 1, columns_ - 1);
        break;
    case Qt::Key_Up:
        row = std::max(row - 1, 0);
        break;
    case Qt::Key_Down:
        row = std::min(row + 1, rows() - 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        button = Qt::LeftButton;
        break;
    case Qt::Key_Menu:
    case Qt::Key_R:
    case kCyrillicKa:
        button = Qt::RightButton;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (button) {
        if (onKeyPress)
            onKeyPress(*button);
    } else if (row * columns_ + column != mark && onMarkMoved) {
        onMarkMoved(row * columns_ + column);
    }
}

void FormGrid::contextMenuEvent(QContextMenuEvent* event) {
    event->accept(); // the key that asks for it has done its work already
}

void FormGrid::focusInEvent(QFocusEvent* event) {
    showMarkAt(markedCell(), true);
    // Arriving by the keyboard is the pointer arriving at the marked cell.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        if (onMarkMoved)
            onMarkMoved(markedCell());
    }
    QWidget::focusInEvent(event);
    // Qt tells assistive technology of the grid's focus after this event; the cell's focus must
    // come after it, or a screen reader stays on the grid and never says the cell.
    QMetaObject::invokeMethod(this, "notifyMarkFocus", Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, "focusTold", Qt::QueuedConnection);
}

void FormGrid::focusOutEvent(QFocusEvent* event) {
    showMarkAt(markedCell(), false);
    QWidget::focusOutEvent(event);
}

} // namespace vuklan
