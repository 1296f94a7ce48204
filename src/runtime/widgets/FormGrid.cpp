// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/widgets/FormGrid.h"

#include "runtime/widgets/FormLabel.h"

#include <QKeyEvent>
#include <QPainter>

namespace vuklan {

namespace {
// "К", the letter a Russian layout puts on the key of R.
constexpr int kCyrillicKa = 0x041A;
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
    if (!hasFocus() || cells_[std::size_t(mark_)]->isVisible())
        return;
    QPainter painter(this);
    FormLabel::paintFocusMark(painter, cells_[std::size_t(mark_)]->geometry().translated(-pos()));
}

QString FormGrid::cellName(int cell) const {
    return cellText ? cellText(cell) : cells_[std::size_t(cell)]->caption();
}

void FormGrid::showMark(bool shown) {
    FormLabel* cell = cells_[std::size_t(mark_)];
    cell->setFocusMark(shown);
    update(cell->geometry().translated(-pos()));
    // A screen reader follows the mark from cell to cell.
    if (shown && QAccessible::isActive()) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void FormGrid::moveMark(int cell) {
    showMark(false);
    mark_ = cell;
    showMark(true);
    if (onMarkMoved)
        onMarkMoved(mark_);
}

void FormGrid::keyPressEvent(QKeyEvent* event) {
    const int row = mark_ / columns_;
    const int column = mark_ % columns_;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    if (plain && key == Qt::Key_Left && column > 0)
        moveMark(mark_ - 1);
    else if (plain && key == Qt::Key_Right && column < columns_ - 1)
        moveMark(mark_ + 1);
    else if (plain && key == Qt::Key_Up && row > 0)
        moveMark(mark_ - columns_);
    else if (plain && key == Qt::Key_Down && row < rows() - 1)
        moveMark(mark_ + columns_);
    else if (plain && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
                       key == Qt::Key_Down))
        ; // at the edge: the mark stays
    else if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter))
        onKeyPress ? onKeyPress(Qt::LeftButton) : void();
    else if ((plain && (key == Qt::Key_Menu || key == Qt::Key_R || key == kCyrillicKa)) ||
             (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier))
        onKeyPress ? onKeyPress(Qt::RightButton) : void();
    else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void FormGrid::contextMenuEvent(QContextMenuEvent* event) {
    event->accept(); // the key that asks for it has done its work already
}

void FormGrid::focusInEvent(QFocusEvent* event) {
    showMark(true);
    // Arriving by the keyboard is the pointer arriving at the marked cell.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        if (onMarkMoved)
            onMarkMoved(mark_);
    }
    QWidget::focusInEvent(event);
}

void FormGrid::focusOutEvent(QFocusEvent* event) {
    showMark(false);
    QWidget::focusOutEvent(event);
}

} // namespace vuklan
